#pragma once
// Command-line helpers shared by every fenrow-tool subcommand: option parsing, setting up the data
// folder the way the game does, reading content through the file manager and writing output files.
//
//   int cmdX(const Args& argsIn)
//   {
//       Args args = argsIn;
//       if (!tool::prepareDataFolder(args)) return 1;   // takes --data_path D; mounts its packs
//       std::string bytes;
//       if (!tool::readContentFile(args[0], bytes)) return tool::fail("cannot read '%s'", args[0].c_str());
//   }

#include "Commands.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tool {

/// Removes "--name value" from args (wherever it stands) and stores the value. Returns false when
/// the option is absent; *missingValue (when given) tells that it stood last without a value.
bool takeOption(Args& args, const char* name, std::string& value, bool* missingValue = nullptr);
/// Removes "--name" from args; true when it was there.
bool takeFlag(Args& args, const char* name);
/// True when some argument still begins with "--" (an unknown option); prints it.
bool rejectUnknownOptions(const Args& args);

/// The folder of the running executable, ending in "/" (the game's default data folder).
std::string executableFolder();
/// Takes "--data_path D" from args and makes D (default: the executable's folder) the file
/// manager's data folder, which also mounts the packs of its "data/packs.xml". Prints a message
/// and returns false when the folder does not exist or the option has no value.
bool prepareDataFolder(Args& args);

/// A content path (relative to the data folder, packs included) read whole. False when missing.
bool readContentFile(const std::string& path, std::string& out);
bool readContentFile(const std::string& path, std::vector<std::uint8_t>& out);
/// Reads a file named on the command line (relative to the current directory).
bool readLocalFile(const std::string& path, std::string& out);
/// Writes a file named on the command line (relative to the current directory), replacing it
/// atomically. Prints a message and returns false on failure.
bool writeLocalFile(const std::string& path, const void* data, std::size_t size);
bool writeLocalFile(const std::string& path, const std::string& bytes);

/// Prints "fenrow-tool: <message>" to stderr and returns 1 (the exit status of a failed command).
int fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Command-line text (UTF-8) to the engine's wide strings and back.
std::wstring widen(const std::string& s);
std::string narrow(const std::wstring& s);

} // namespace tool
