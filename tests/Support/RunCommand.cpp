/*
 * Runs a command through popen, collects all of its standard output, and turns pclose's wait
 * status into an exit code, or 128 plus the signal number: a kill by signal 9 gives 137.
 */
#include "Support/RunCommand.h"

#include <cstdio>
#include <sys/wait.h>

namespace testsupport {

CommandRun runCommand(const std::string& command)
{
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        run.out.append(buf, n);
    const int raw = pclose(pipe);
    if (raw == -1)
        return run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    return run;
}

} // namespace testsupport
