#pragma once
// One playable effect: a shared sample (a resource of the resource manager, decoded once however
// many Sounds use it) and a mixer channel of its own. Playing a Sound again restarts it from its
// beginning; different Sounds mix. Created by SoundSystem::createSound and owned by the caller.

#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/AudioBackend.h"
#include "Core/Sound/ResourceSound.h"

namespace sound {

class SoundSystem;

class Sound
{
public:
    Sound(SoundSystem& system, resource::ResourceHandle<resource::ResourceSound> sample);
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    /// Starts the effect from its beginning, cutting off its previous playback.
    void play();
    bool isPlaying() const;
    /// 0 = silent, 1 = full. The mixer has no per-channel slide, so a fade time is not honoured:
    /// the volume is set at once.
    void setVolume(float volume, float fadeSeconds = 0.0f);
    float volume() const { return mVolume; }

    /// False when the file was missing or could not be decoded (the Sound then plays nothing).
    bool hasSample() const;
    const resource::ResourceHandle<resource::ResourceSound>& sample() const { return mSample; }
    int channel() const { return mChannel; }

private:
    friend class SoundSystem;
    AudioBackend* backend() const;

    SoundSystem* mSystem; // null once the sound system is gone
    resource::ResourceHandle<resource::ResourceSound> mSample;
    int mChannel = -1;
    float mVolume = 1.0f;
};

} // namespace sound
