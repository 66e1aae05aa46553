#pragma once
// Data-folder access for the game tables and the strings table. Paths are relative to the data
// folder (the process's current directory once the application has set it up). This is the one
// place the game-data readers touch files, so moving them onto the file manager (and its pack
// mounts) is a change to DataFiles.cpp only.

#include <string>

namespace td {

/// The whole file's bytes, without a leading UTF-8 byte-order mark; empty when it cannot be read.
std::string readDataFile(const std::wstring& path);
/// Appends bytes to an existing data file. False when the file is missing or cannot be written
/// (a read-only data folder, for instance); never creates the file.
bool appendToDataFile(const std::wstring& path, const std::string& bytes);

/// UTF-8 to wide (UTF-32 on this platform); invalid sequences become U+FFFD.
std::wstring widen(const std::string& utf8);
/// Wide to UTF-8; code points that cannot be encoded become U+FFFD.
std::string narrow(const std::wstring& wide);

} // namespace td
