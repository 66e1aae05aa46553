#pragma once
// The sound system: the engine's one owner of audio output. It plays at most one music track at a
// time, streamed through the file manager (packs included), fades a track out over one second when
// another replaces it, cycles an optional playlist when a track ends, creates effects (`Sound`)
// over samples shared through the resource manager, and holds the music and effect volumes.
//
//   auto& sound = sound::SoundSystem::instance();          // opens the device on first use
//   sound.playSingle("td/data/music/main_menu.ogg");       // one track, no playlist
//   sound.setPlaylist({"td/data/music/ingame.ogg", "td/data/music/ingame2.ogg"});
//   sound.playSingle("");                                  // silence at once, no fade
//   std::unique_ptr<sound::Sound> click = sound.createSound("td/data/sound/ui_click.wav");
//   click->play();
//   sound::SoundSystem::pump();                            // once per frame, from the main loop
//
// Music states: Silent (no stream), Playing, Fading (the old track sliding to silence; the pending
// track starts when it ends), Ended (the stream stopped at its end; asking for it again restarts
// it). A track that ends while a playlist is set is followed by the playlist's next entry; a
// playlist of one entry loops its track without a gap.
//
// The audio library reports the end of a fade or a track on its own thread; that report is only
// recorded there, and the switch to the next track happens in pump() on the main thread.
//
// Without an audio device the system logs that once and every call is a silent no-op.
// Everything here is main-thread only.

#include "Core/App/Singletone.h"
#include "Core/Sound/AudioBackend.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace sound {

class Sound;

enum class MusicState
{
    Silent,  // no stream
    Playing, // a stream plays
    Fading,  // the stream fades out; pendingTrack() starts when it is silent
    Ended,   // the stream reached its end and stopped
};

class SoundSystem final : public base::Singletone<SoundSystem>
{
public:
    /// Fade-out when one track replaces another.
    static constexpr int kFadeMilliseconds = 1000;

    /// Use instance(): opens the machine's audio device.
    SoundSystem();
    /// Runs on the back end given (tests) and becomes the instance when there is none yet.
    explicit SoundSystem(std::unique_ptr<AudioBackend> backend);
    ~SoundSystem() override;

    /// The resource manager outlives the sound system (the samples are its resources).
    std::vector<base::SingletoneBase*> getDependencies() override;

    /// Handles a recorded end of fade or track; the main loop calls it once per frame. Does
    /// nothing when the sound system was never created.
    static void pump();
    void update();

    // Music. Names are UTF-8 content paths such as "td/data/music/main_menu.ogg".
    /// Starts, switches (with the fade) or, with "", stops the music.
    void playMusic(const std::string& name);
    /// Makes the list the playlist and starts its first entry.
    void setPlaylist(const std::vector<std::string>& names);
    /// Empties the playlist, then playMusic(name). playSingle("") stops the music at once.
    void playSingle(const std::string& name);
    void setMusicVolume(float volume);
    float musicVolume() const { return mMusicVolume; }
    const std::string& currentTrack() const { return mCurrentTrack; }
    std::string pendingTrack() const { return mPendingTrack; }
    const std::vector<std::string>& playlist() const { return mPlaylist; }
    MusicState musicState() const;

    // Effects.
    /// A new effect over the sample of that file ("", ".ogg" and ".wav" are tried after the name).
    /// A missing or undecodable file gives a Sound that plays nothing (logged).
    std::unique_ptr<Sound> createSound(const std::string& name);
    /// Sets the effect volume and applies it to every live Sound at once.
    void setSoundVolume(float volume);
    float soundVolume() const { return mSoundVolume; }
    /// The live Sounds (each registers itself while it exists).
    const std::vector<Sound*>& activeSounds() const { return mActiveSounds; }

    /// Stops and continues all output (the window lost or regained activation).
    void pause();
    void resume();

    /// False when no device opened (every call is then a no-op).
    bool hasDevice() const { return mBackend->isOpen(); }
    AudioBackend& backend() { return *mBackend; }

private:
    friend class Sound;
    void addSound(Sound* sound);
    void removeSound(Sound* sound);

    static void onMusicEnd(void* self);
    void stopMusic();
    void startPlayback();
    void onMusicSync();

    std::vector<std::string> mPlaylist;
    std::string mCurrentTrack;
    std::string mPendingTrack;
    float mMusicVolume = 1.0f;
    float mSoundVolume = 1.0f;
    std::vector<Sound*> mActiveSounds;
    std::unique_ptr<AudioBackend> mBackend;
    bool mFading = false;       // a fade-out runs; its end starts mPendingTrack
    bool mEndSyncArmed = false; // the stream was started with a playlist: its end starts mPendingTrack
    std::uint32_t mPlaybackSerial = 0;
    // The playback whose end the hook should report (0: none), and the last one it reported. The
    // hook writes mEndedPlayback from the audio thread; everything else is the main thread's.
    std::atomic<std::uint32_t> mPlayback{0};
    std::atomic<std::uint32_t> mEndedPlayback{0};
};

} // namespace sound
