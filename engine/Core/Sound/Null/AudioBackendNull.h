/*
 * An AudioBackend whose every call does nothing. It never reports an open device, music or a
 * playing channel. loadSample returns 0, which callers read as no sample, samplePcm returns an
 * empty view, and allocateChannel returns -1, so callers that check these results play nothing.
 */
#pragma once
// The back end of a machine without audio output: it plays and decodes nothing.

#include "Core/Sound/AudioBackend.h"

namespace sound {

class AudioBackendNull final : public AudioBackend
{
public:
    bool isOpen() const override { return false; }
    void setMusicEndHook(MusicEndHook, void*) override {}
    bool openMusic(std::unique_ptr<base::Stream> source) override;
    void closeMusic() override {}
    bool hasMusic() const override { return false; }
    void playMusic(bool) override {}
    bool isMusicActive() const override { return false; }
    void fadeOutMusic(int) override {}
    void setMusicVolume(float) override {}
    SampleId loadSample(const void*, std::size_t) override { return 0; }
    void freeSample(SampleId) override {}
    PcmView samplePcm(SampleId) const override { return {}; }
    // -1 is the no-channel value that Sound checks before every channel call.
    int allocateChannel() override { return -1; }
    void releaseChannel(int) override {}
    void playChannel(int, SampleId) override {}
    void stopChannel(int) override {}
    bool isChannelPlaying(int) const override { return false; }
    void setChannelVolume(int, float) override {}
    void pause() override {}
    void resume() override {}
};

} // namespace sound
