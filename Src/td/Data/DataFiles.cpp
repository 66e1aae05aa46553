/*
 * Thin wrappers over the engine's text converters and file reader, plus an append that writes
 * through C stdio. FileCloser closes the handle on every early return.
 */
#include "td/Data/DataFiles.h"

#include "Core/File/FileManager.h"
#include "Core/File/TextEncoding.h"

#include <cstdio>
#include <iterator>
#include <memory>

namespace td {
namespace {

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

std::wstring widen(const std::string& utf8) { return toWide(utf8); }

std::string narrow(const std::wstring& wide) { return toNarrow(wide); }

std::string readDataFile(const std::wstring& path) { return file::readTextFile(path); }

bool appendLineToDataFile(const std::wstring& path, const std::string& line)
{
    // The file manager reads; writing goes straight to the data folder (packs are read-only).
    const std::wstring dataFolder = file::FileManager::instance().dataFolder();
    const std::wstring full = (!path.empty() && path[0] == L'/') ? path : dataFolder + path;
    // "r+b" fails on a missing file, so nothing is ever created. Binary mode writes "\r\n" byte
    // for byte.
    FilePtr f(std::fopen(narrow(full).c_str(), "r+b"));
    if (!f)
        return false;
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        return false;
    std::string bytes;
    // An empty file gets no separator. Otherwise the last byte is read: a file ending "x" gets
    // "\r\n" before the line, while one ending "\r\n" gets the line alone. No break is added after
    // the line.
    if (std::ftell(f.get()) > 0)
    {
        if (std::fseek(f.get(), -1, SEEK_END) != 0)
            return false;
        const int last = std::fgetc(f.get());
        if (last != '\n')
            bytes = "\r\n";
        // Switching from reading to writing needs a positioning call.
        if (std::fseek(f.get(), 0, SEEK_END) != 0)
            return false;
    }
    bytes += line;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return false;
    // Buffered write errors only surface at the flush, so its result decides success.
    return std::fflush(f.get()) == 0;
}

} // namespace td
