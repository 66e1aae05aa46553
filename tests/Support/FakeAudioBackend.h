#pragma once
// An audio back end for tests that runs on a clock of its own. A music file's bytes are its
// length in milliseconds as text ("2000"); anything else does not decode. A sample decodes when
// its bytes begin with "RIFF". advance(ms) moves the clock: fades and tracks end and report that
// through the hook from another thread, as the audio library does. Every other call is checked
// to come from the thread that created the back end.

#include "Core/File/Stream.h"
#include "Core/Sound/AudioBackend.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class FakeAudioBackend final : public sound::AudioBackend
{
public:
    /// Calls in order: "open 2000", "play", "loop", "fade 1000", "close", "volume 0.50", ...
    std::vector<std::string> calls;
    /// Calls made from a thread other than the creating one (should stay 0).
    int foreignThreadCalls = 0;
    int hookCalls = 0;

    bool musicOpen = false;
    bool musicPlaying = false;
    bool musicLooping = false;
    int musicLengthMs = 0;
    int musicPositionMs = 0;
    int fadeLeftMs = -1; // -1: no fade
    float musicVolume = -1.0f;
    bool paused = false;

    std::map<sound::SampleId, std::string> samples;
    std::map<int, sound::SampleId> channelPlaying; // channel -> sample started last
    std::map<int, float> channelVolume;
    std::map<int, int> channelStarts;
    int channelsAllocated = 0;

    /// Moves the clock; a fade or track that ends reports it from another thread.
    void advance(int ms)
    {
        if (!musicPlaying || paused)
            return;
        bool ended = false;
        if (fadeLeftMs >= 0)
        {
            fadeLeftMs -= ms;
            ended = fadeLeftMs <= 0;
        }
        musicPositionMs += ms;
        if (!ended && musicPositionMs >= musicLengthMs)
        {
            if (musicLooping)
                musicPositionMs %= musicLengthMs;
            else
                ended = true;
        }
        if (!ended)
            return;
        musicPlaying = false;
        fadeLeftMs = -1;
        std::thread audio([this] { fireHook(); });
        audio.join();
    }

    bool isOpen() const override { return true; }
    void setMusicEndHook(sound::MusicEndHook h, void* u) override
    {
        hook = h;
        user = u;
    }
    bool openMusic(std::unique_ptr<base::Stream> source) override
    {
        check();
        closeMusic();
        const std::string text = source ? base::readAll(*source) : std::string();
        const int ms = std::atoi(text.c_str());
        calls.push_back("open " + text);
        if (ms <= 0)
            return false;
        musicOpen = true;
        musicLengthMs = ms;
        return true;
    }
    void closeMusic() override
    {
        check();
        if (!musicOpen)
            return;
        calls.push_back("close");
        const bool wasPlaying = musicPlaying;
        musicOpen = musicPlaying = false;
        fadeLeftMs = -1;
        if (wasPlaying)
            fireHook(); // a halt reports on the caller's thread
    }
    bool hasMusic() const override { return musicOpen; }
    void playMusic(bool loop) override
    {
        check();
        calls.push_back(loop ? "loop" : "play");
        musicPlaying = musicOpen;
        musicLooping = loop;
        musicPositionMs = 0;
        fadeLeftMs = -1;
    }
    bool isMusicActive() const override { return musicPlaying; }
    void fadeOutMusic(int ms) override
    {
        check();
        calls.push_back("fade " + std::to_string(ms));
        if (musicPlaying && fadeLeftMs < 0)
            fadeLeftMs = ms;
    }
    void setMusicVolume(float v) override
    {
        check();
        char text[32];
        std::snprintf(text, sizeof text, "volume %.2f", v);
        calls.push_back(text);
        musicVolume = v;
    }
    sound::SampleId loadSample(const void* data, std::size_t size) override
    {
        check();
        const std::string bytes(static_cast<const char*>(data), size);
        if (bytes.rfind("RIFF", 0) != 0)
            return 0;
        samples[nextSample] = bytes;
        return nextSample++;
    }
    void freeSample(sound::SampleId s) override
    {
        check();
        samples.erase(s);
    }
    sound::PcmView samplePcm(sound::SampleId) const override { return {}; }
    int allocateChannel() override { return channelsAllocated++; }
    void releaseChannel(int) override {}
    void playChannel(int channel, sound::SampleId sample) override
    {
        check();
        channelPlaying[channel] = sample;
        ++channelStarts[channel];
    }
    void stopChannel(int channel) override { channelPlaying.erase(channel); }
    bool isChannelPlaying(int channel) const override { return channelPlaying.count(channel) != 0; }
    void setChannelVolume(int channel, float v) override { channelVolume[channel] = v; }
    void pause() override { paused = true; }
    void resume() override { paused = false; }

private:
    void check()
    {
        if (std::this_thread::get_id() != owner)
            ++foreignThreadCalls;
    }
    void fireHook()
    {
        ++hookCalls;
        if (hook)
            hook(user);
    }

    sound::MusicEndHook hook = nullptr;
    void* user = nullptr;
    sound::SampleId nextSample = 1;
    std::thread::id owner = std::this_thread::get_id();
};

} // namespace testsupport
