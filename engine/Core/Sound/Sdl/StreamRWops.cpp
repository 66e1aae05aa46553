/*
 * Adapts a base::Stream to SDL's RWops callbacks. The stream pointer sits in the RWops user data.
 * Seeks from any origin become absolute seeks checked against the stream size, and reads are
 * counted in whole objects. Writes always return 0, and closing leaves the stream to its owner.
 */
#include "Core/Sound/Sdl/StreamRWops.h"

#include "Core/File/Stream.h"

#include <SDL.h>

#include <limits>

namespace sound {
namespace {

base::Stream* streamOf(SDL_RWops* rw) { return static_cast<base::Stream*>(rw->hidden.unknown.data1); }

Sint64 rwSize(SDL_RWops* rw) { return streamOf(rw)->size(); }

Sint64 rwSeek(SDL_RWops* rw, Sint64 offset, int whence)
{
    base::Stream* s = streamOf(rw);
    Sint64 target = offset;
    if (whence == RW_SEEK_CUR)
        target += s->tell();
    else if (whence == RW_SEEK_END)
        target += s->size();
    else if (whence != RW_SEEK_SET)
        return -1;
    // A target before the start or past the end fails with -1 and leaves the position unchanged.
    if (target < 0 || target > static_cast<Sint64>(s->size()))
        return -1;
    const std::uint32_t at = s->seek(static_cast<std::int32_t>(target), base::SeekBegin);
    // Succeeds only when the stream reports exactly the position asked for.
    return at == static_cast<std::uint32_t>(target) ? target : -1;
}

size_t rwRead(SDL_RWops* rw, void* ptr, size_t size, size_t count)
{
    if (size == 0 || count == 0)
        return 0;
    const size_t wanted = size * count;
    // Rejects counts whose byte total overflows size_t or exceeds the 32-bit length one Stream
    // read takes.
    if (wanted / size != count || wanted > std::numeric_limits<std::uint32_t>::max())
        return 0;
    base::Stream* s = streamOf(rw);
    // A short read that ends inside an object leaves the position after the whole objects read.
    const std::uint32_t got = s->read(ptr, static_cast<std::uint32_t>(wanted));
    const size_t objects = got / size;
    // E.g. size 4 with 10 bytes read gives 2 objects and a step back of 2 bytes, leaving the
    // position at 8.
    if (got % size != 0)
        s->seek(-static_cast<std::int32_t>(got % size), base::SeekCurrent);
    return objects;
}

size_t rwWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int rwClose(SDL_RWops*) { return 0; } // the stream belongs to the back end

} // namespace

SDL_RWops* createStreamRWops(base::Stream* stream)
{
    if (!stream)
        return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->size = &rwSize;
    rw->seek = &rwSeek;
    rw->read = &rwRead;
    rw->write = &rwWrite;
    rw->close = &rwClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = stream;
    return rw;
}

} // namespace sound
