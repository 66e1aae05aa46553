#pragma once
// The audio back end on SDL2_mixer: 44100 Hz stereo 16-bit output, music streamed through an
// SDL_RWops over a base::Stream, samples decoded whole with Mix_LoadWAV_RW (WAV and Ogg), one
// numbered mixer channel per effect. Mix_HookMusicFinished runs on the audio thread (and, for a
// halt, on the caller's); it only forwards to the hook, which records the end.

#include "Core/Sound/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;
struct SDL_RWops;

namespace sound {

class AudioBackendSdl final : public AudioBackend
{
public:
    /// Opens the device; isOpen() tells whether that worked (lastError() says why not).
    AudioBackendSdl();
    ~AudioBackendSdl() override;

    const std::string& lastError() const { return mError; }

    bool isOpen() const override { return mOpen; }
    void setMusicEndHook(MusicEndHook hook, void* user) override;
    bool openMusic(std::unique_ptr<base::Stream> source) override;
    void closeMusic() override;
    bool hasMusic() const override { return mMusic != nullptr; }
    void playMusic(bool loop) override;
    bool isMusicActive() const override;
    void fadeOutMusic(int milliseconds) override;
    void setMusicVolume(float volume) override;
    SampleId loadSample(const void* data, std::size_t size) override;
    void freeSample(SampleId sample) override;
    PcmView samplePcm(SampleId sample) const override;
    int allocateChannel() override;
    void releaseChannel(int channel) override;
    void playChannel(int channel, SampleId sample) override;
    void stopChannel(int channel) override;
    bool isChannelPlaying(int channel) const override;
    void setChannelVolume(int channel, float volume) override;
    void pause() override;
    void resume() override;

private:
    bool mOpen = false;
    bool mPaused = false;
    std::string mError;
    _Mix_Music* mMusic = nullptr;
    SDL_RWops* mMusicRw = nullptr;
    std::unique_ptr<base::Stream> mMusicSource;
    std::map<SampleId, Mix_Chunk*> mSamples;
    SampleId mNextSample = 1;
    int mChannelCount = 0;        // channels allocated in the mixer
    std::vector<int> mFreeChannels; // released numbers, reused first
    int mRate = 0;
    int mChannels = 0;
};

} // namespace sound
