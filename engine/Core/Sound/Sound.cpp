/*
 * A Sound takes a mixer channel of its own at construction and registers with its SoundSystem. If
 * the system is destroyed first, it sets mSystem to null, and every method reaches the back end
 * only through backend(), so such a Sound does nothing. Channel calls are also skipped when
 * allocation gave -1.
 */
#include "Core/Sound/Sound.h"

#include "Core/Sound/SoundSystem.h"

#include <algorithm>

namespace sound {

Sound::Sound(SoundSystem& system, resource::ResourceHandle<resource::ResourceSound> sample)
    : mSystem(&system), mSample(std::move(sample))
{
    mChannel = system.backend().allocateChannel();
    system.addSound(this);
}

Sound::~Sound()
{
    // With no system left there is no channel to release and no list to leave.
    if (AudioBackend* b = backend())
    {
        if (mChannel >= 0)
        {
            b->stopChannel(mChannel);
            b->releaseChannel(mChannel);
        }
        mSystem->removeSound(this);
    }
    mSample.release(); // the last handle unloads the sample
}

AudioBackend* Sound::backend() const { return mSystem ? &mSystem->backend() : nullptr; }

bool Sound::hasSample() const { return mSample && mSample->sampleId() != 0; }

void Sound::play()
{
    AudioBackend* b = backend();
    if (b && mChannel >= 0 && hasSample())
        b->playChannel(mChannel, mSample->sampleId());
}

bool Sound::isPlaying() const
{
    AudioBackend* b = backend();
    return b && mChannel >= 0 && b->isChannelPlaying(mChannel);
}

void Sound::setVolume(float volume, float /*fadeSeconds*/)
{
    // Stored clamped even without a channel, so volume() still reports it.
    mVolume = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend* b = backend();
    if (b && mChannel >= 0)
        b->setChannelVolume(mChannel, mVolume);
}

} // namespace sound
