#pragma once
// Small helpers for the file suites: writing fixture trees and reading them back with the
// standard library (independently of the code under test).

#include "Core/File/TextEncoding.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace filetest {

inline std::filesystem::path pathOf(const std::filesystem::path& root, const std::wstring& relative)
{
    return root / std::filesystem::path(toNarrow(relative));
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void writeFile(const std::filesystem::path& root, const std::wstring& relative, const std::string& bytes)
{
    writeBytes(pathOf(root, relative), bytes);
}

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::wstring wide(const std::filesystem::path& path) { return toWide(path.string()); }

} // namespace filetest
