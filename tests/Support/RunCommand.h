#pragma once
// Running a command line through the shell and keeping what it prints, for tests of the tools.

#include <string>

namespace testsupport {

struct CommandRun
{
    int status = -1; // exit status, 128 + signal, or -1 when the command could not be started
    std::string out; // its standard output
};

/// Runs command with /bin/sh (redirections in it apply) and waits for it to end.
CommandRun runCommand(const std::string& command);

} // namespace testsupport
