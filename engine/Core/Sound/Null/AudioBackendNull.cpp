/*
 * Opening music drops the given stream and reports failure; the factory returns a fresh null back
 * end.
 */
#include "Core/Sound/Null/AudioBackendNull.h"

#include "Core/File/Stream.h"

namespace sound {

bool AudioBackendNull::openMusic(std::unique_ptr<base::Stream> source)
{
    source.reset();
    return false;
}

std::unique_ptr<AudioBackend> createNullAudioBackend() { return std::make_unique<AudioBackendNull>(); }

} // namespace sound
