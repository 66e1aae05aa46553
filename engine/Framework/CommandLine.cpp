/*
 * Holds the option table and matches arguments against it: parse takes each option name, with the
 * run of non-option arguments after it as its values, and stores them in mGiven, which has and
 * values read back. Options must be added before parse to be recognised. usageLine and helpText
 * format the same table in the order the options were added.
 */
#include "Framework/CommandLine.h"

#include <algorithm>

namespace framework {
namespace {

// A bare "--" is too short to be a name, so it is treated as a value or a stray argument.
bool isOptionName(const std::wstring& argument) { return argument.size() > 2 && argument.compare(0, 2, L"--") == 0; }

std::wstring optionWithValues(const CommandLineOption& option)
{
    return option.valueText.empty() ? option.name : option.name + L" " + option.valueText;
}

} // namespace

void CommandLine::add(CommandLineOption option)
{
    auto same = std::find_if(mOptions.begin(), mOptions.end(),
                             [&option](const CommandLineOption& o) { return o.name == option.name; });
    // A replaced option keeps its first position in the usage and help order.
    if (same != mOptions.end())
        *same = std::move(option);
    else
        mOptions.push_back(std::move(option));
}

const CommandLineOption* CommandLine::find(const std::wstring& name) const
{
    for (const CommandLineOption& option : mOptions)
    {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

bool CommandLine::parse(const std::vector<std::wstring>& arguments, std::wstring& error, int& exitCode)
{
    // A second parse forgets what the first found.
    mGiven.clear();
    for (std::size_t at = 0; at < arguments.size();)
    {
        const std::wstring& name = arguments[at];
        const CommandLineOption* option = isOptionName(name) ? find(name) : nullptr;
        if (!option)
        {
            error = isOptionName(name) ? L"unknown option '" + name + L"'" : L"unexpected argument '" + name + L"'";
            exitCode = kUsageExitCode;
            return false;
        }
        // Values run to the next option name: for "--level 3 7 --help", end stops at index 3 and
        // given is 2.
        std::size_t end = at + 1;
        while (end < arguments.size() && !isOptionName(arguments[end]))
            ++end;
        const std::size_t given = end - at - 1;
        if (given != static_cast<std::size_t>(option->valueCount))
        {
            error = L"'" + name + L"' takes " + std::to_wstring(option->valueCount) + L" value(s) (" +
                    std::to_wstring(given) + L" given)";
            // A wrong value count ends with the option's own exit code, unlike the other errors.
            exitCode = option->misuseExitCode;
            return false;
        }
        // The count is checked before repetition, so a repeated option with the wrong count
        // reports the count.
        if (mGiven.count(name))
        {
            error = L"'" + name + L"' is given twice";
            exitCode = kUsageExitCode;
            return false;
        }
        mGiven[name].assign(arguments.begin() + static_cast<std::ptrdiff_t>(at + 1),
                            arguments.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    return true;
}

const std::vector<std::wstring>& CommandLine::values(const std::wstring& name) const
{
    // A static empty vector lets the returned reference outlive the call for options that were not
    // given.
    static const std::vector<std::wstring> none;
    auto it = mGiven.find(name);
    return it == mGiven.end() ? none : it->second;
}

std::wstring CommandLine::usageLine(const std::wstring& program) const
{
    std::wstring line = L"usage: " + program;
    for (const CommandLineOption& option : mOptions)
    {
        if (!option.testing)
            line += L" [" + optionWithValues(option) + L"]";
    }
    return line + L"\n";
}

std::wstring CommandLine::helpText(const std::wstring& program) const
{
    std::size_t width = 0;
    for (const CommandLineOption& option : mOptions)
        width = std::max(width, optionWithValues(option).size());

    std::wstring text = usageLine(program);
    for (const bool testing : {false, true})
    {
        bool headed = false;
        for (const CommandLineOption& option : mOptions)
        {
            if (option.testing != testing)
                continue;
            if (!headed)
                text += testing ? L"\nTesting options:\n" : L"\nOptions:\n";
            headed = true;
            const std::wstring left = optionWithValues(option);
            // Help starts two columns past the widest entry: with width 20, "--help" gets 16
            // spaces.
            text += L"  " + left + std::wstring(width - left.size() + 2, L' ') + option.help + L"\n";
        }
    }
    return text;
}

} // namespace framework
