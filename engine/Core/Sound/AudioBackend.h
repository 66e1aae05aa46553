#pragma once
// The seam between the sound system and the audio library: one music stream at a time, samples
// decoded whole into memory, numbered effect channels. The device back end (Sdl/) plays through
// SDL2_mixer; the null back end (Null/) stands in when no device opens, and tests substitute a
// fake that runs fades and track ends on a clock of their own.
//
// Every call is made from the main thread. The music-end hook is the one exception: the device
// back end calls it on the audio thread, so it may only record that the music ended.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace base {
class Stream;
}

namespace sound {

/// A sample decoded into memory; 0 is "no sample".
using SampleId = std::uint32_t;

/// Called when the music stops by itself: a fade-out reached silence or the track reached its end.
/// Never called for closeMusic. May run on the audio thread.
using MusicEndHook = void (*)(void* user);

/// 16-bit interleaved PCM of a decoded sample, at the output's rate and channel count.
struct PcmView
{
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    int channels = 0;
    int rate = 0;
};

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    /// True when an output device is open (false: every call is a silent no-op).
    virtual bool isOpen() const = 0;
    virtual void setMusicEndHook(MusicEndHook hook, void* user) = 0;

    // Music: at most one stream, read from the source while it plays.
    /// Replaces any open stream. False (source released) when the data cannot be decoded.
    virtual bool openMusic(std::unique_ptr<base::Stream> source) = 0;
    /// Stops and frees the stream (no hook call); does nothing without one.
    virtual void closeMusic() = 0;
    virtual bool hasMusic() const = 0;
    /// Plays the open stream from its beginning, once or looping without a gap.
    virtual void playMusic(bool loop) = 0;
    /// True while the stream plays or fades (also while the output is paused).
    virtual bool isMusicActive() const = 0;
    /// Fades the playing stream to silence over the time given, then stops it and calls the hook.
    virtual void fadeOutMusic(int milliseconds) = 0;
    /// 0 = silent, 1 = full.
    virtual void setMusicVolume(float volume) = 0;

    // Samples and channels.
    /// Decodes a whole WAV or Ogg file from memory; 0 when it cannot.
    virtual SampleId loadSample(const void* data, std::size_t size) = 0;
    virtual void freeSample(SampleId sample) = 0;
    /// The decoded PCM of a sample (empty view for 0 or an unknown id).
    virtual PcmView samplePcm(SampleId sample) const = 0;
    /// A channel of its own for one effect; -1 when none is available.
    virtual int allocateChannel() = 0;
    virtual void releaseChannel(int channel) = 0;
    /// Starts the sample on the channel from its beginning, cutting off what the channel played.
    virtual void playChannel(int channel, SampleId sample) = 0;
    virtual void stopChannel(int channel) = 0;
    virtual bool isChannelPlaying(int channel) const = 0;
    virtual void setChannelVolume(int channel, float volume) = 0;

    /// Stops and continues all output; state and positions are kept.
    virtual void pause() = 0;
    virtual void resume() = 0;
};

/// The back end on the machine's audio device (SDL2_mixer, 44100 Hz stereo). When the device does
/// not open it logs that once and answers a null back end.
std::unique_ptr<AudioBackend> createDeviceAudioBackend();
/// Makes the next device back end open SDL's silent "dummy" output, for tools that only decode.
void useSilentOutput();
/// A back end that plays nothing and decodes nothing.
std::unique_ptr<AudioBackend> createNullAudioBackend();

} // namespace sound
