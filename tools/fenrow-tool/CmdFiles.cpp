// fenrow-tool pack, list-pack and cat: pack archives and content files as the game reads them.

#include "Commands.h"
#include "ToolCommon.h"

#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/Stream.h"

#include <cstdio>

namespace tool {

int cmdPack(const Args& argsIn)
{
    Args args = argsIn;
    if (rejectUnknownOptions(args))
        return 1;
    if (args.size() != 2)
        return fail("usage: fenrow-tool pack <folder> <archive>");
    // Both paths are taken from the current directory: no data folder is set.
    if (file::writePack(widen(args[0]), widen(args[1])) != CV_OK)
        return fail("cannot pack '%s' into '%s'", args[0].c_str(), args[1].c_str());
    return 0;
}

int cmdListPack(const Args& argsIn)
{
    Args args = argsIn;
    // --raw: the directory as stored, in file order, repeated names included.
    const bool raw = takeFlag(args, "--raw");
    if (rejectUnknownOptions(args))
        return 1;
    if (args.size() != 1)
        return fail("usage: fenrow-tool list-pack [--raw] <archive>");
    base::FileStream in;
    if (in.open(widen(args[0]), file::AccessRead, file::OpenExisting) != CV_OK)
        return fail("cannot open '%s'", args[0].c_str());
    std::vector<std::pair<std::wstring, file::PackEntry>> entries;
    const bool complete = file::readPackEntries(in, entries);
    if (raw)
    {
        for (const auto& [name, entry] : entries)
            std::printf("%s\t%u\t%u\n", narrow(name).c_str(), entry.size, entry.offset);
    }
    else
    {
        // As the game reads the archive: in name order (UTF-16 code units), the first of a
        // repeated name kept.
        file::PackDirectory directory;
        for (const auto& [name, entry] : entries)
        {
            if (!directory.emplace(name, entry).second)
                std::fprintf(stderr, "fenrow-tool: '%s' is in '%s' more than once; the game reads the first\n",
                             narrow(name).c_str(), args[0].c_str());
        }
        for (const auto& [name, entry] : directory)
            std::printf("%s\t%u\t%u\n", narrow(name).c_str(), entry.size, entry.offset);
    }
    std::fflush(stdout);
    if (!complete)
        return fail("'%s' is not a pack archive or its directory is damaged after %zu entries", args[0].c_str(),
                    entries.size());
    return 0;
}

int cmdCat(const Args& argsIn)
{
    Args args = argsIn;
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (args.size() != 1)
        return fail("usage: fenrow-tool cat [--data_path D] <path>");
    std::unique_ptr<base::Stream> stream = file::FileManager::instance().openStream(widen(args[0]));
    if (!stream)
        return fail("no content file '%s'", args[0].c_str());
    // Copied in chunks: an entry whose window runs past the end of a damaged pack ends early.
    std::vector<char> chunk(1 << 16);
    std::uint32_t left = stream->size();
    while (left > 0)
    {
        const std::uint32_t want = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(chunk.size()));
        const std::uint32_t got = stream->read(chunk.data(), want);
        if (got > 0 && std::fwrite(chunk.data(), 1, got, stdout) != got)
            return fail("cannot write to standard output");
        if (got != want)
        {
            std::fflush(stdout);
            return fail("'%s' ends early (%u bytes missing)", args[0].c_str(), left - got);
        }
        left -= got;
    }
    return std::fflush(stdout) == 0 ? 0 : fail("cannot write to standard output");
}

} // namespace tool
