/*
 * Drives SDL2_mixer. The constructor opens the device; on failure it keeps the library's error and
 * leaves the back end closed, and createDeviceAudioBackend then hands out the null back end. Music
 * is one Mix_Music streamed through an RWops over an owned base::Stream. Effects are chunks
 * decoded whole, kept in a map under increasing ids and played on mixer channels numbered from 0,
 * with released numbers reused lowest first. A paused flag makes music and channels started while
 * paused pause at once.
 */
#include "Core/Sound/Sdl/AudioBackendSdl.h"

#include "Core/App/Log.h"
#include "Core/File/Stream.h"
#include "Core/Sound/Null/AudioBackendNull.h"
#include "Core/Sound/Sdl/StreamRWops.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace sound {
namespace {

constexpr int kRate = 44100;
// Mixer buffer size in sample frames, passed to Mix_OpenAudio.
constexpr int kChunkFrames = 1024;
// Channels added each time allocation outgrows the mixer's current count.
constexpr int kChannelStep = 32;

// Mix_HookMusicFinished takes a plain function; the hook and its user live here.
std::atomic<MusicEndHook> gHook{nullptr};
std::atomic<void*> gHookUser{nullptr};

void musicFinished()
{
    // Loads the hook before the user; setMusicEndHook stores them in the opposite order, so a new
    // hook is never seen with an older user.
    const MusicEndHook hook = gHook.load();
    if (hook)
        hook(gHookUser.load());
}

int toMixerVolume(float volume)
{
    // Clamps to 0..1 and then rounds to the mixer's scale; e.g. 0.5 × 128 gives 64.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

AudioBackendSdl::AudioBackendSdl()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        mError = SDL_GetError();
        return;
    }
    // A failure to initialise Ogg support does not stop the device from opening.
    static_cast<void>(Mix_Init(MIX_INIT_OGG));
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) != 0)
    {
        mError = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    // The opened device may differ from the request, so the real rate and channel count are read
    // back for samplePcm.
    Mix_QuerySpec(&mRate, &format, &mChannels);
    // Starts with no mixing channels; allocateChannel grows the count as Sounds ask for channels.
    Mix_AllocateChannels(0);
    Mix_HookMusicFinished(&musicFinished);
    mOpen = true;
}

AudioBackendSdl::~AudioBackendSdl()
{
    if (!mOpen)
        return;
    // Unhooked first so that the halt inside closeMusic does not reach the hook during teardown.
    Mix_HookMusicFinished(nullptr);
    closeMusic();
    Mix_HaltChannel(-1);
    // Channels were halted above, so no chunk is still being mixed when it is freed.
    for (auto& [id, chunk] : mSamples)
        Mix_FreeChunk(chunk);
    mSamples.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioBackendSdl::setMusicEndHook(MusicEndHook hook, void* user)
{
    // Set the user before the hook so that the audio thread never pairs a new hook with an old user.
    if (hook)
    {
        gHookUser.store(user);
        gHook.store(hook);
    }
    else
    {
        gHook.store(nullptr);
        gHookUser.store(nullptr);
    }
}

bool AudioBackendSdl::openMusic(std::unique_ptr<base::Stream> source)
{
    closeMusic();
    if (!mOpen || !source)
        return false;
    // Only Ogg and WAV streams are music here. Left to guess, the mixer would take any other bytes
    // for a module file, which some module players accept as silence.
    char magic[4] = {};
    // A stream shorter than four bytes is rejected; the seek back lets the mixer read the header
    // itself.
    const bool complete = source->read(magic, 4) == 4;
    source->seek(0, base::SeekBegin);
    Mix_MusicType type = MUS_NONE;
    if (complete && std::memcmp(magic, "OggS", 4) == 0)
        type = MUS_OGG;
    else if (complete && std::memcmp(magic, "RIFF", 4) == 0)
        type = MUS_WAV;
    if (type == MUS_NONE)
        return false;
    SDL_RWops* rw = createStreamRWops(source.get());
    // freesrc 0 keeps the RWops alive for as long as the music streams; closeMusic frees it.
    Mix_Music* music = rw ? Mix_LoadMUSType_RW(rw, type, 0) : nullptr;
    if (!music)
    {
        if (rw)
            SDL_FreeRW(rw);
        return false;
    }
    // closeMusic frees these in order: the music, which reads the RWops, then the RWops, which
    // reads the stream, then the stream.
    mMusic = music;
    mMusicRw = rw;
    mMusicSource = std::move(source);
    return true;
}

void AudioBackendSdl::closeMusic()
{
    if (!mMusic)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(mMusic);
    mMusic = nullptr;
    SDL_FreeRW(mMusicRw);
    mMusicRw = nullptr;
    mMusicSource.reset();
}

void AudioBackendSdl::playMusic(bool loop)
{
    if (!mMusic)
        return;
    // Mix_PlayMusic rewinds the stream, so an ended track starts from its beginning.
    Mix_PlayMusic(mMusic, loop ? -1 : 1);
    // Keeps a track started during a pause silent until resume().
    if (mPaused)
        Mix_PauseMusic();
}

bool AudioBackendSdl::isMusicActive() const { return mMusic && Mix_PlayingMusic() != 0; }

void AudioBackendSdl::fadeOutMusic(int milliseconds)
{
    if (mMusic)
        Mix_FadeOutMusic(milliseconds);
}

void AudioBackendSdl::setMusicVolume(float volume)
{
    if (mOpen)
        Mix_VolumeMusic(toMixerVolume(volume));
}

SampleId AudioBackendSdl::loadSample(const void* data, std::size_t size)
{
    // SDL_RWFromConstMem takes an int size, so larger data is refused.
    if (!mOpen || !data || size == 0 || size > 0x7fffffff)
        return 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // freesrc 1 hands the RWops to the mixer, so it is not freed here.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk)
        return 0;
    // Such a chunk would give samplePcm zero frames, so it is treated as undecodable.
    if (chunk->alen == 0)
    {
        Mix_FreeChunk(chunk); // a file with a header and no sound
        return 0;
    }
    // Ids start at 1 and only grow, so 0 stays the no-sample value and a freed id is never handed
    // out again.
    const SampleId id = mNextSample++;
    mSamples.emplace(id, chunk);
    return id;
}

void AudioBackendSdl::freeSample(SampleId sample)
{
    auto it = mSamples.find(sample);
    if (it == mSamples.end())
        return;
    Mix_FreeChunk(it->second); // halts the channels still playing it
    mSamples.erase(it);
}

PcmView AudioBackendSdl::samplePcm(SampleId sample) const
{
    auto it = mSamples.find(sample);
    if (it == mSamples.end() || mChannels <= 0)
        return {};
    PcmView view;
    view.samples = reinterpret_cast<const std::int16_t*>(it->second->abuf);
    view.channels = mChannels;
    view.rate = mRate;
    // alen counts bytes; with 2 channels a frame takes 4 bytes, so an alen of 176400 is 44100
    // frames.
    view.frames = it->second->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(mChannels));
    return view;
}

int AudioBackendSdl::allocateChannel()
{
    if (!mOpen)
        return -1;
    // Released numbers are reused lowest first, so the mixer's channel count stays small.
    if (!mFreeChannels.empty())
    {
        const auto lowest = std::min_element(mFreeChannels.begin(), mFreeChannels.end());
        const int channel = *lowest;
        mFreeChannels.erase(lowest);
        return channel;
    }
    const int channel = mChannelCount;
    // Mix_AllocateChannels(-1) only queries the count; e.g. channel 32 with 32 allocated grows the
    // mixer to 64.
    if (channel >= Mix_AllocateChannels(-1))
        Mix_AllocateChannels(channel + kChannelStep);
    ++mChannelCount;
    // A new channel starts at full volume; Sound then sets its own.
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return channel;
}

void AudioBackendSdl::releaseChannel(int channel)
{
    // Only numbers already handed out are taken back.
    if (mOpen && channel >= 0 && channel < mChannelCount)
        mFreeChannels.push_back(channel);
}

void AudioBackendSdl::playChannel(int channel, SampleId sample)
{
    auto it = mSamples.find(sample);
    if (!mOpen || channel < 0 || it == mSamples.end())
        return;
    Mix_PlayChannel(channel, it->second, 0); // restarts the channel when it plays
    // Keeps an effect started during a pause silent until resume().
    if (mPaused)
        Mix_Pause(channel);
}

void AudioBackendSdl::stopChannel(int channel)
{
    if (mOpen && channel >= 0)
        Mix_HaltChannel(channel);
}

bool AudioBackendSdl::isChannelPlaying(int channel) const { return mOpen && channel >= 0 && Mix_Playing(channel) != 0; }

void AudioBackendSdl::setChannelVolume(int channel, float volume)
{
    if (mOpen && channel >= 0)
        Mix_Volume(channel, toMixerVolume(volume));
}

void AudioBackendSdl::pause()
{
    if (!mOpen)
        return;
    mPaused = true;
    // -1 addresses every channel.
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void AudioBackendSdl::resume()
{
    if (!mOpen)
        return;
    mPaused = false;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

// SDL reads this variable when the audio subsystem starts, so it must be set before a back end is
// constructed; the device then opens on the dummy driver without sound hardware.
void useSilentOutput() { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }

std::unique_ptr<AudioBackend> createDeviceAudioBackend()
{
    auto backend = std::make_unique<AudioBackendSdl>();
    if (backend->isOpen())
        return backend;
    // Static, so the missing device is logged once per process however many back ends are created.
    static bool logged = false;
    if (!logged)
    {
        logged = true;
        CV_LOG_ERROR(L"No audio output (%s); the game runs without sound\n", backend->lastError());
    }
    return createNullAudioBackend();
}

} // namespace sound
