/*
 * Carries out the file manager's disk operations on a POSIX system. Each wide path is converted to
 * a UTF-8 system path through nativePath, which prefixes the root folder to relative paths. Folder
 * walks use readdir, with a stat fallback for entries whose type readdir does not report, and
 * every listing is sorted so its order does not depend on the file system. Saves are written under
 * a per-process temporary name beside the target and then renamed over it. isLeftoverTemporary
 * recognises such names whose writing process no longer exists.
 */
#include "Core/File/Posix/FileManagerPosix.h"

#include "Core/File/PathUtil.h"
#include "Core/File/TextEncoding.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace file {
namespace {

// Symbolic links are followed; a loop of them must not recurse forever.
constexpr int kMaxDepth = 64;

enum class Kind
{
    None,
    File,
    Folder,
};

// stat follows symbolic links, so a link to a folder counts as a folder and a dangling link counts
// as nothing.
Kind kindOf(const std::string& native)
{
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0)
        return Kind::None;
    // Pipes, sockets and devices are neither: content is made of regular files.
    return S_ISDIR(st.st_mode) ? Kind::Folder : S_ISREG(st.st_mode) ? Kind::File : Kind::None;
}

// Entries of one folder, "." and ".." left out. A folder that cannot be opened has no entries.
template <class Fn> void forEachEntry(const std::string& nativeFolder, Fn&& fn)
{
    // An empty folder string means the current directory.
    DIR* dir = ::opendir(nativeFolder.empty() ? "." : nativeFolder.c_str());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir))
    {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        Kind kind = Kind::None;
        // d_type saves a stat call. Links and DT_UNKNOWN entries fall through to kindOf, which
        // follows the link.
        if (e->d_type == DT_DIR)
            kind = Kind::Folder;
        else if (e->d_type == DT_REG)
            kind = Kind::File;
        else
            kind = kindOf(nativeFolder + name);
        if (kind != Kind::None)
            fn(name, kind);
    }
    ::closedir(dir);
}

// Names are built as subPath plus the entry name, so they stay relative to the folder the walk
// started from. A folder "a/" holding "b/c.png" gives "b/c.png". Folders deeper than kMaxDepth are
// skipped without notice.
void collectFiles(const std::string& nativeFolder, const std::wstring& subPath, bool recursive, int depth,
                  std::vector<std::wstring>& out)
{
    forEachEntry(nativeFolder, [&](const std::string& name, Kind kind) {
        if (kind == Kind::File)
            out.push_back(subPath + toWide(name));
        else if (recursive && depth < kMaxDepth)
            collectFiles(nativeFolder + name + "/", subPath + toWide(name) + L"/", true, depth + 1, out);
    });
}

void sortNames(std::vector<std::wstring>& names) { std::sort(names.begin(), names.end(), utf16Less); }

} // namespace

std::string FileManagerPosix::nativePath(const std::wstring& path) const
{
    // Absolute paths are used as they are. Other paths get mRoot in front: with root "/srv/data/",
    // "td\a.png" becomes "/srv/data/td/a.png". With an empty root the path stays relative to the
    // current directory.
    std::string native = toNarrow(toForwardSlashes(path));
    if (!native.empty() && native[0] == '/')
        return native;
    return mRoot + native;
}

std::string FileManagerPosix::absoluteFolder(const std::wstring& folder)
{
    // normalizeFolder guarantees the trailing "/". An empty folder becomes "./" so it can be
    // resolved like any other relative folder.
    std::string native = toNarrow(normalizeFolder(folder));
    if (native.empty())
        native = "./";
    if (native[0] != '/')
    {
        char buf[PATH_MAX];
        // If getcwd fails, the relative form is returned unchanged.
        if (::getcwd(buf, sizeof buf))
        {
            std::string cwd = buf;
            if (cwd.empty() || cwd.back() != '/')
                cwd += '/';
            // "./" collapses to the current directory itself: "data" becomes "<cwd>/data/", while
            // "" becomes "<cwd>/".
            native = cwd + (native == "./" ? std::string() : native);
        }
    }
    return native;
}

bool FileManagerPosix::isFolderNative(const std::string& nativePath) { return kindOf(nativePath) == Kind::Folder; }

std::unique_ptr<base::Stream> FileManagerPosix::openStream(const std::wstring& path)
{
    auto stream = std::make_unique<base::FileStream>();
    if (stream->open(toWide(nativePath(path)), AccessRead, OpenExisting) != CV_OK)
        return nullptr;
    return stream;
}

CVResultEnum FileManagerPosix::deleteFile(const std::wstring& path)
{
    return ::unlink(nativePath(path).c_str()) == 0 ? CV_OK : CV_FAIL;
}

bool FileManagerPosix::folderWritable(const std::wstring& path) const
{
    // Creating an entry in a folder needs both write and search permission on it.
    return folderExistsOnDisk(path) && ::access(nativePath(path).c_str(), W_OK | X_OK) == 0;
}

std::wstring FileManagerPosix::temporaryPathBeside(const std::wstring& path) const
{
    // The counter is shared by all threads and the pid separates processes: "save.dat" may become
    // "save.dat.tmp4242-0", then "save.dat.tmp4242-1".
    static std::atomic<unsigned> counter{0};
    return path + L".tmp" + std::to_wstring(::getpid()) + L"-" + std::to_wstring(counter++);
}

bool FileManagerPosix::isLeftoverTemporary(const std::wstring& fileName)
{
    // "<name>.tmp<pid>-<counter>", as temporaryPathBeside makes them.
    const std::size_t tmp = fileName.rfind(L".tmp");
    // Something must come before ".tmp", so a file named only ".tmp1-2" is never treated as a
    // leftover.
    if (tmp == std::wstring::npos || tmp == 0)
        return false;
    const std::size_t dash = fileName.find(L'-', tmp);
    const auto digits = [&](std::size_t from, std::size_t to) {
        // Each number must be 1 to 10 digits. A 10-digit value above INT_MAX is then rejected by
        // the pid check below.
        if (from >= to || to - from > 10)
            return false;
        for (std::size_t i = from; i < to; ++i)
            if (fileName[i] < L'0' || fileName[i] > L'9')
                return false;
        return true;
    };
    // "a.txt.tmp42-7" passes: the digits "42" lie between ".tmp" and the dash, and "7" runs to the
    // end of the name.
    if (dash == std::wstring::npos || !digits(tmp + 4, dash) || !digits(dash + 1, fileName.size()))
        return false;
    const unsigned long pid = std::wcstoul(fileName.c_str() + tmp + 4, nullptr, 10);
    // Names carrying this process's own pid are never leftovers, since this process may still be
    // writing them.
    if (pid == 0 || pid > static_cast<unsigned long>(INT_MAX) || static_cast<pid_t>(pid) == ::getpid())
        return false;
    // A process of another user answers EPERM: it is running, and may be writing that file.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// errno must be read right after the failing call, before any other call can change it.
std::wstring FileManagerPosix::lastErrorText() { return toWide(std::strerror(errno)); }

std::wstring FileManagerPosix::installedDataFolder(const std::wstring& executableFolder, const std::wstring& program)
{
    if (executableFolder.empty() || program.empty())
        return {};
    // Resolved by name, not through the file system: the executable's path is already free of
    // links ("/proc/self/exe"), and "<prefix>/bin/../share" must name "<prefix>/share".
    std::filesystem::path folder = std::filesystem::path(absoluteFolder(executableFolder)).lexically_normal();
    // absoluteFolder ends in "/", so the last path element is empty and parent_path only drops
    // that slash: "/opt/x/bin/" becomes "/opt/x/bin".
    if (!folder.has_filename())
        folder = folder.parent_path();
    // The folder above the executable's folder gets "share/<program>/": for "/opt/x/bin/" and
    // program "game" this gives "/opt/x/share/game/".
    const std::string native =
        (folder.parent_path() / "share" / toNarrow(program)).lexically_normal().string() + "/";
    return kindOf(native) == Kind::Folder ? toWide(native) : std::wstring();
}

CVResultEnum FileManagerPosix::createDirectory(const std::wstring& path)
{
    // 0755 is still reduced by the process umask. An existing folder makes mkdir fail, so the
    // result is CV_FAIL.
    return ::mkdir(nativePath(path).c_str(), 0755) == 0 ? CV_OK : CV_FAIL;
}

CVResultEnum FileManagerPosix::renameFile(const std::wstring& from, const std::wstring& to)
{
    // On POSIX, std::rename replaces an existing target in one step. It fails when the two paths
    // are on different file systems.
    return std::rename(nativePath(from).c_str(), nativePath(to).c_str()) == 0 ? CV_OK : CV_FAIL;
}

void FileManagerPosix::listFilesOnDisk(const std::wstring& folder, std::vector<std::wstring>& out) const
{
    std::vector<std::wstring> names;
    // Results are appended after whatever out already holds. Only the new names are sorted.
    collectFiles(nativePath(normalizeFolder(folder)), std::wstring(), true, 0, names);
    sortNames(names);
    out.insert(out.end(), names.begin(), names.end());
}

bool FileManagerPosix::folderExistsOnDisk(const std::wstring& path) const
{
    return kindOf(nativePath(path)) == Kind::Folder;
}

CVResultEnum FileManagerPosix::listFilesHere(const std::wstring& outputFolder, const std::wstring& folder,
                                             const std::wstring& subPath, bool recursive,
                                             std::vector<std::wstring>& out, bool relative)
{
    // Listings are sorted so that they are the same on every file system and equal the listing of
    // the same folder served from a pack.
    std::vector<std::wstring> names;
    // subPath is both part of the folder that is walked and the prefix of each name, so names stay
    // relative to folder.
    collectFiles(nativePath(folder + subPath), subPath, recursive, 0, names);
    sortNames(names);
    for (std::wstring& name : names)
        out.push_back(relative ? std::move(name) : outputFolder + name);
    return CV_OK;
}

CVResultEnum FileManagerPosix::listFoldersHere(const std::wstring& outputFolder, const std::wstring& folder,
                                               std::vector<std::wstring>& out, bool relative)
{
    std::vector<std::wstring> names;
    // Only direct subfolders are listed, with no recursion, and their names carry no trailing "/".
    forEachEntry(nativePath(folder), [&](const std::string& name, Kind kind) {
        if (kind == Kind::Folder)
            names.push_back(toWide(name));
    });
    sortNames(names);
    for (std::wstring& name : names)
        out.push_back(relative ? std::move(name) : outputFolder + name);
    return CV_OK;
}

bool FileManagerPosix::fileExistsHere(const std::wstring& path, const ExtensionList& extensions, int* index)
{
    // With extensions given, the first one in list order that names a regular file wins, and its
    // position is written to index.
    if (extensions.empty())
        return kindOf(nativePath(path)) == Kind::File;
    for (std::size_t i = 0; i < extensions.size(); ++i)
    {
        if (kindOf(nativePath(path + extensions[i])) == Kind::File)
        {
            if (index)
                *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool FileManagerPosix::folderExistsHere(const std::wstring& path) { return kindOf(nativePath(path)) == Kind::Folder; }

} // namespace file
