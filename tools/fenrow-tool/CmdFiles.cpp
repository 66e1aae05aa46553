// Placeholder: these subcommands have not landed yet.

#include "Commands.h"

#include <cstdio>

namespace tool {

int cmdPack(const Args&)
{
    std::fprintf(stderr, "fenrow-tool: this command is not available yet\n");
    return 1;
}

int cmdListPack(const Args&)
{
    std::fprintf(stderr, "fenrow-tool: this command is not available yet\n");
    return 1;
}

int cmdCat(const Args&)
{
    std::fprintf(stderr, "fenrow-tool: this command is not available yet\n");
    return 1;
}

} // namespace tool
