// Placeholder: these subcommands have not landed yet.

#include "Commands.h"

#include <cstdio>

namespace tool {

int cmdRenderImage(const Args&)
{
    std::fprintf(stderr, "fenrow-tool: this command is not available yet\n");
    return 1;
}

} // namespace tool
