#pragma once
// An SDL_RWops that reads a base::Stream, so SDL2_mixer streams music through the file manager
// (pack entries included). The stream is not owned; free the RWops with SDL_FreeRW.

struct SDL_RWops;

namespace base {
class Stream;
}

namespace sound {

SDL_RWops* createStreamRWops(base::Stream* stream);

} // namespace sound
