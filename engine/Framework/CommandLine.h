#pragma once
// The program's command-line options as a table: each option has a name, a fixed number of values,
// a line of help and the exit code its misuse ends the program with. The application registers
// the engine's options; the game adds its own with one line each before start-up parses them.
//
//   commandLine().add({L"--level", 2, L"<episode> <level>", L"start that level at once", true});
//   ...
//   if (commandLine().has(L"--level")) start(commandLine().values(L"--level"));
//
// An option's values are the arguments after it up to the next argument starting with "--".

#include <map>
#include <string>
#include <vector>

namespace framework {

struct CommandLineOption
{
    std::wstring name;      // "--data_path"
    int valueCount = 0;     // exact number of values it takes
    std::wstring valueText; // how the usage shows its values: "<folder>"
    std::wstring help;      // one line of the help text
    bool testing = false;   // listed under "Testing options"
    int misuseExitCode = 2; // exit code when it is given the wrong number of values
};

class CommandLine
{
public:
    /// The process's exit code for an unknown option or a stray argument.
    static constexpr int kUsageExitCode = 2;

    /// Adds an option; a second option of the same name replaces the first.
    void add(CommandLineOption option);

    /// Reads the arguments (the program name not among them). False when they do not fit the
    /// table; error then holds the reason and exitCode the code the program ends with.
    bool parse(const std::vector<std::wstring>& arguments, std::wstring& error, int& exitCode);

    bool has(const std::wstring& name) const { return mGiven.count(name) != 0; }
    /// The values given to an option (empty when it was not given).
    const std::vector<std::wstring>& values(const std::wstring& name) const;

    /// "usage: <program> [--a <x>] [--b] ..." over the options that are not testing options.
    std::wstring usageLine(const std::wstring& program) const;
    /// The usage line, then every option with its help, the testing options under their heading.
    std::wstring helpText(const std::wstring& program) const;

private:
    const CommandLineOption* find(const std::wstring& name) const;

    std::vector<CommandLineOption> mOptions;
    std::map<std::wstring, std::vector<std::wstring>> mGiven;
};

} // namespace framework
