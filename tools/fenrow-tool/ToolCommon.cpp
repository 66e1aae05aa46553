/*
 * Holds the command-line plumbing shared by the subcommands. Options are pulled out of a command's
 * own copy of its arguments, so a command takes each option it knows and then calls
 * rejectUnknownOptions on what is left before reading positional arguments. Content reads go
 * through the file manager, whose data folder prepareDataFolder sets, so a command calls it first.
 * Local files skip the data folder and resolve against the current directory. Each failure goes
 * through fail, whose return value of 1 is also the exit status.
 */
#include "ToolCommon.h"

#include "Core/File/FileManager.h"
#include "Core/File/Stream.h"
#include "Core/File/TextEncoding.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <unistd.h>

namespace tool {

// Only the first match is removed, so a repeated option stays in args and later shows up as
// unknown. Example: {"a","--dt","0.5","b"} with "--dt" sets value to "0.5" and leaves {"a","b"}.
bool takeOption(Args& args, const char* name, std::string& value, bool* missingValue)
{
    if (missingValue)
        *missingValue = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] != name)
            continue;
        // A trailing name with no value is still erased so it is not reported again as unknown.
        // Value is left unchanged.
        if (i + 1 >= args.size())
        {
            if (missingValue)
                *missingValue = true;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            return false;
        }
        value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return false;
}

// As with takeOption, only the first occurrence is removed.
bool takeFlag(Args& args, const char* name)
{
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == name)
        {
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

bool rejectUnknownOptions(const Args& args)
{
    for (const std::string& a : args)
    {
        // The length test lets a bare "--" through, along with single-dash arguments such as "-h",
        // so these reach the command as positional arguments.
        if (a.size() > 2 && a.compare(0, 2, "--") == 0)
        {
            fail("unknown option '%s'", a.c_str());
            return true;
        }
    }
    return false;
}

std::string executableFolder()
{
    char buf[PATH_MAX];
    // readlink does not add a terminator, so the string is built from the returned length. On
    // failure the current directory is used.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "./";
    std::string path(buf, static_cast<std::size_t>(n));
    // Keeps the trailing slash: "/opt/game/fenrow-tool" gives "/opt/game/". With no slash, npos +
    // 1 wraps to 0 and the result is empty.
    return path.substr(0, path.find_last_of('/') + 1);
}

bool prepareDataFolder(Args& args)
{
    std::string folder;
    bool missing = false;
    // There are three cases: a value was given, the name was given without a value (an error), or
    // the option is absent and the executable's folder is used.
    if (!takeOption(args, "--data_path", folder, &missing))
    {
        if (missing)
        {
            fail("--data_path needs a folder");
            return false;
        }
        folder = executableFolder();
    }
    if (file::FileManager::instance().setDataPath(widen(folder)) != CV_OK)
    {
        fail("data folder '%s' does not exist", folder.c_str());
        return false;
    }
    return true;
}

bool readContentFile(const std::string& path, std::string& out)
{
    return file::FileManager::instance().readFile(widen(path), out) == CV_OK;
}

bool readContentFile(const std::string& path, std::vector<std::uint8_t>& out)
{
    return file::FileManager::instance().readFile(widen(path), out) == CV_OK;
}

bool readLocalFile(const std::string& path, std::string& out)
{
    base::FileStream in;
    return in.open(widen(path), file::AccessRead, file::OpenExisting) == CV_OK && base::readWhole(in, out) == CV_OK;
}

bool writeLocalFile(const std::string& path, const void* data, std::size_t size)
{
    // Relative names are taken from the current directory, not from the data folder.
    std::string target = path;
    // If getcwd fails, the relative name is passed on unchanged.
    if (target.empty() || target[0] != '/')
    {
        char buf[PATH_MAX];
        if (::getcwd(buf, sizeof buf))
            target = std::string(buf) + "/" + target;
    }
    if (file::writeFileAtomic(widen(target), data, size) != CV_OK)
    {
        fail("cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

bool writeLocalFile(const std::string& path, const std::string& bytes)
{
    return writeLocalFile(path, bytes.data(), bytes.size());
}

int fail(const char* format, ...)
{
    std::fputs("fenrow-tool: ", stderr);
    va_list ap;
    va_start(ap, format);
    std::vfprintf(stderr, format, ap);
    va_end(ap);
    std::fputc('\n', stderr);
    return 1;
}

std::wstring widen(const std::string& s) { return toWide(s); }

std::string narrow(const std::wstring& s) { return toNarrow(s); }

} // namespace tool
