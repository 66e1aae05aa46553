#pragma once
// Data-folder access for the game tables and the strings table. Paths are relative to the data
// folder of the file manager (absolute paths are taken as they are). Reads go through the file
// manager, so mounted packs serve them too; the one write, appending to the strings table, goes
// to the data folder itself.

#include <string>

namespace td {

/// The whole file's bytes, without a leading UTF-8 byte-order mark; empty when it cannot be read.
std::string readDataFile(const std::wstring& path);

/// Appends one line to an existing data file; never creates the file. False when the file is
/// missing or cannot be written (a read-only data folder, for instance). When the file's last byte is not a line feed, a
/// line break is written first, so the new line never runs into the file's last entry.
bool appendLineToDataFile(const std::wstring& path, const std::string& line);

/// UTF-8 to wide through the engine's one converter (toWide); invalid sequences become U+FFFD.
std::wstring widen(const std::string& utf8);
/// Wide to UTF-8 (toNarrow); code points that cannot be encoded become U+FFFD.
std::string narrow(const std::wstring& wide);

} // namespace td
