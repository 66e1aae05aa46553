// fenrow-tool: command-line access to the game's file formats, through the engine's own code.

#include "Commands.h"

#include <cstdio>
#include <cstring>

namespace {

// One entry per subcommand. The name is compared exactly with argv[1], and the usage text is one
// line of --help output.
struct Command
{
    const char* name;
    int (*run)(const tool::Args&);
    const char* usage;
};

// Help lists the entries in this order. Lookup takes the first matching name, so a duplicate name
// would never run.
const Command kCommands[] = {
    {"pack", tool::cmdPack, "pack <folder> <archive>           write a pack archive of a folder"},
    {"list-pack", tool::cmdListPack,
     "list-pack [--raw] <archive>       list entries (name, size, offset) in name order; --raw: as stored"},
    {"cat", tool::cmdCat, "cat [--data_path D] <path>        write a content file's bytes to stdout"},
    {"layers", tool::cmdLayers, "layers [--data_path D] <path>     list the layers of an image container as JSON"},
    {"decode", tool::cmdDecode,
     "decode [--data_path D] <image|container:layer> <out.png>   decode an image, print size and mask bits"},
    {"render-image", tool::cmdRenderImage,
     "render-image [--data_path D] <image|container:layer> <out.png> [--scale s] [--rotate deg]"},
    {"draw-layers", tool::cmdDrawLayers, "draw-layers [--data_path D] <layered folder> <out.png> [--at x,y]"},
    {"sheets", tool::cmdSheets, "sheets [--data_path D]            print the game tables as JSON"},
    {"text", tool::cmdText,
     "text [--data_path D] --font <name> [--width w] [--align a] \"<text or key>\" <out.png>"},
    {"sprites", tool::cmdSprites, "sprites [--data_path D]           list sprite sets, animations, frame counts"},
    {"check-data", tool::cmdCheckData, "check-data [--data_path D]        check a data folder against what the game reads"},
    {"sounds", tool::cmdSounds, "sounds [--data_path D]            every sound tag and music track: length, levels, decodes?"},
    {"bake-cache", tool::cmdBakeCache, "bake-cache [--data_path D] <level file> [<out.cache>]"},
    {"check-level", tool::cmdCheckLevel, "check-level [--data_path D] <level file>"},
    {"sim", tool::cmdSim,
     "sim [--data_path D] --episode E --level L [--mode M] [--dt s] [--max-time s] [--build spot:row,...] "
     "[--actions script] [--profile profiles.xml]"},
    {"balance", tool::cmdBalance,
     "balance [--data_path D] [--mode M] [--episode E] [--level L] [--dt s]   every level played by a greedy builder and with no towers"},
    {"particles", tool::cmdParticles,
     "particles [--data_path D] --list | <emitter> <out.png> [--frames N] [--dt s]   effects: list or contact sheet"},
    {"draw-battle", tool::cmdDrawBattle,
     "draw-battle [--data_path D] --episode E --level L [--mode M] [--time s] [--width w] [--armed] [--focus] [--debug] <out.png>"},
    {"anim", tool::cmdAnim, "anim [--data_path D] <animation> <out.png> [--frames N]   dialog effect: contact sheet"},
};

// The same text serves both an explicit request for help and a missing command; only the stream
// differs.
void printHelp(FILE* out)
{
    std::fprintf(out, "usage: fenrow-tool <command> [arguments] | --help | --version\n\ncommands:\n");
    for (const Command& c : kCommands)
        std::fprintf(out, "  %s\n", c.usage);
}

} // namespace

int main(int argc, char** argv)
{
    // These are recognised only as the first argument. With no command, help goes to stderr with
    // status 1. With --help or -h, it goes to stdout with status 0. A "--help" placed after a
    // command name is passed to that command.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
    {
        printHelp(argc < 2 ? stderr : stdout);
        return argc < 2 ? 1 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0)
    {
        // FENROW_VERSION is not defined here and must be supplied when compiling.
        std::printf("fenrow-tool %s\n", FENROW_VERSION);
        return 0;
    }
    for (const Command& c : kCommands)
    {
        // The handler gets everything after the command name. Example: "fenrow-tool cat
        // --data_path D x" passes {"--data_path","D","x"}. The handler's return value becomes the
        // process exit status.
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(tool::Args(argv + 2, argv + argc));
    }
    // No entry matched argv[1], including misspelled options given in place of a command.
    std::fprintf(stderr, "fenrow-tool: unknown command '%s' (try --help)\n", argv[1]);
    return 1;
}
