/*
 * Drives the sound system on a fake audio back end whose clock only moves when a test calls run(),
 * so fades, track ends and playlists can be timed to the millisecond. run() advances the fake and
 * then calls the static SoundSystem::pump. A track end that the back end reports is acted on only
 * in that pump, as TheHookOnlyRecordsUntilTheMainLoopRuns shows. The tests read the system's music
 * state and its current and pending tracks, and the fake's call log, positions, volumes and
 * samples. Each test builds a new data folder and sound system, and a last test uses the null back
 * end with no device.
 */
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/Sound.h"
#include "Core/Sound/SoundSystem.h"
#include "FakeAudioBackend.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using sound::MusicState;
using testsupport::FakeAudioBackend;

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

/// A data folder of fake tracks (their length in ms as text) and samples, and a sound system on
/// the fake back end.
class SoundSystemFake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = testsupport::makeTempDir("sound");
        writeFile(root / "m/a.ogg", "2000");
        writeFile(root / "m/b.ogg", "3000");
        writeFile(root / "m/c.ogg", "1500");
        writeFile(root / "m/bad.ogg", "not music");
        writeFile(root / "s/click.wav", "RIFF click");
        writeFile(root / "s/empty.wav", "");
        ASSERT_EQ(file::FileManager::instance().setDataPath(root.wstring()), CV_OK);
        // The system owns the back end through the unique_ptr. fake is a raw pointer into it and
        // is valid only while system lives.
        auto backend = std::make_unique<FakeAudioBackend>();
        fake = backend.get();
        system = std::make_unique<sound::SoundSystem>(std::move(backend));
    }
    void TearDown() override
    {
        // Checked before system is reset, because fake points into the back end the system owns.
        EXPECT_EQ(fake->foreignThreadCalls, 0);
        system.reset();
    }
    /// Runs the clock, then the main loop's step.
    void run(int ms)
    {
        // The clock moves first, so a track that runs out reports its end during advance; pump
        // then acts on it.
        fake->advance(ms);
        sound::SoundSystem::pump();
    }

    std::filesystem::path root;
    FakeAudioBackend* fake = nullptr;
    std::unique_ptr<sound::SoundSystem> system;
};

TEST_F(SoundSystemFake, SameTrackKeepsPlayingAndAnEndedTrackStartsAgain)
{
    system->playMusic("m/a.ogg");
    EXPECT_EQ(system->musicState(), MusicState::Playing);
    run(500);
    system->playMusic("m/a.ogg");
    // The same name requested while it plays neither reopens nor seeks, so the position stays at
    // 500.
    EXPECT_EQ(fake->musicPositionMs, 500); // not restarted
    // 500 + 1600 = 2100 ms, past a's 2000 ms length.
    run(1600);
    EXPECT_EQ(system->musicState(), MusicState::Ended); // no playlist: nothing follows
    EXPECT_EQ(system->currentTrack(), "m/a.ogg");
    system->playMusic("m/a.ogg");
    EXPECT_EQ(system->musicState(), MusicState::Playing);
    // Requesting the ended track again starts it from 0.
    EXPECT_EQ(fake->musicPositionMs, 0);
    // The track is opened only once. Each start sets the volume and plays it, and the second start
    // reuses the open stream.
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"open 2000", "volume 1.00", "play", "volume 1.00", "play"}));
}

TEST_F(SoundSystemFake, SwitchFadesForOneSecondThenStartsThePendingTrack)
{
    system->playMusic("m/a.ogg");
    system->setMusicVolume(0.5f);
    run(100);
    system->playMusic("m/b.ogg");
    EXPECT_EQ(system->musicState(), MusicState::Fading);
    EXPECT_EQ(system->currentTrack(), "m/a.ogg");
    EXPECT_EQ(system->pendingTrack(), "m/b.ogg");
    // The fade lasts one second.
    EXPECT_EQ(fake->calls.back(), "fade 1000");
    // After 999 ms a is still fading. The 1000th ms ends the fade, b opens, and it keeps the 0.5
    // volume set before.
    run(999);
    EXPECT_EQ(system->currentTrack(), "m/a.ogg"); // still fading
    run(1);
    EXPECT_EQ(system->currentTrack(), "m/b.ogg");
    EXPECT_EQ(system->musicState(), MusicState::Playing);
    EXPECT_EQ(fake->musicLengthMs, 3000);
    EXPECT_FLOAT_EQ(fake->musicVolume, 0.5f);
}

TEST_F(SoundSystemFake, RequestsDuringAFade)
{
    struct Case
    {
        const char* request;
        const char* playsAfter; // "" = silence
        MusicState stateAtOnce;
    };
    // Each case first plays a with nothing to follow and requests b, so a is fading with b
    // pending; then it makes the case's request.
    const Case cases[] = {
        {"m/a.ogg", "m/b.ogg", MusicState::Fading}, // the fading track's own name changes nothing
        {"", "", MusicState::Silent},               // stops at once, nothing follows
        {"m/c.ogg", "m/c.ogg", MusicState::Fading}, // the newest request is the one that follows
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        system->playSingle("m/a.ogg");
        system->playMusic("m/b.ogg");
        system->playMusic(c.request);
        EXPECT_EQ(system->musicState(), c.stateAtOnce);
        run(1000);
        EXPECT_EQ(system->currentTrack(), c.playsAfter);
        // Returns to silence so the next case starts from the same state.
        system->playSingle("");
    }
}

TEST_F(SoundSystemFake, PlaySingleEmptyStopsAtOnceWithNothingFollowing)
{
    system->setPlaylist({"m/a.ogg", "m/b.ogg"});
    system->playSingle("");
    EXPECT_EQ(system->musicState(), MusicState::Silent);
    EXPECT_TRUE(system->playlist().empty());
    // playSingle("") clears the playlist and halts the track, and the halt is reported through the
    // hook once. The 5000 ms run shows that no playlist entry starts after it.
    EXPECT_EQ(fake->hookCalls, 1); // the halt was reported ...
    run(5000);
    EXPECT_EQ(system->musicState(), MusicState::Silent); // ... and ignored
}

TEST_F(SoundSystemFake, PlaylistCyclesInOrder)
{
    system->setPlaylist({"m/a.ogg", "m/b.ogg", "m/c.ogg"});
    std::vector<std::string> order{system->currentTrack()};
    for (int i = 0; i < 4; ++i)
    {
        // Each step advances by the current track's length, ending exactly that track, so the
        // order moves one entry per step and wraps from c back to a.
        run(fake->musicLengthMs);
        order.push_back(system->currentTrack());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"m/a.ogg", "m/b.ogg", "m/c.ogg", "m/a.ogg", "m/b.ogg"}));

    // a track outside the playlist is followed by its first entry
    system->playSingle("");
    system->setPlaylist({"m/b.ogg", "m/c.ogg"});
    // Silences the music first. a, which is not in the playlist, then starts, and the playlist's
    // first entry b is queued to follow it.
    system->playMusic("");
    system->playMusic("m/a.ogg");
    EXPECT_EQ(system->pendingTrack(), "m/b.ogg");
    run(2000);
    EXPECT_EQ(system->currentTrack(), "m/b.ogg");
}

TEST_F(SoundSystemFake, ASingleTrackPlaylistLoopsWithoutReopening)
{
    system->setPlaylist({"m/c.ogg"});
    // A single-entry playlist is played in a loop by the back end. After three lengths plus 10 ms
    // it is still playing, and the file was opened once.
    EXPECT_EQ(fake->calls.back(), "loop");
    run(1500 * 3 + 10);
    EXPECT_EQ(system->musicState(), MusicState::Playing);
    EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "open 1500"), 1);
}

TEST_F(SoundSystemFake, AFailedTrackLeavesSilenceAndTheNextRequestWorks)
{
    system->playMusic("m/a.ogg");
    // After 2000 ms a has ended but its name is kept. The failed request below then clears both
    // the stream and the name.
    run(2000); // ended
    for (const char* broken : {"m/missing.ogg", "m/bad.ogg"})
    {
        SCOPED_TRACE(broken);
        system->playMusic(broken);
        EXPECT_EQ(system->musicState(), MusicState::Silent);
        EXPECT_EQ(system->currentTrack(), ""); // the old stream is gone, and so is its name
        system->playMusic("m/a.ogg");          // the old track again: it plays
        EXPECT_EQ(system->musicState(), MusicState::Playing);
        system->playSingle("");
    }
}

TEST_F(SoundSystemFake, VolumeSetWhileSilentIsWhereTheNextTrackStarts)
{
    system->setMusicVolume(0.25f);
    // A volume set while silent makes no back-end call; it is stored and used when the next track
    // starts.
    EXPECT_TRUE(fake->calls.empty());
    system->playMusic("m/a.ogg");
    EXPECT_FLOAT_EQ(fake->musicVolume, 0.25f);
}

TEST_F(SoundSystemFake, TheHookOnlyRecordsUntilTheMainLoopRuns)
{
    system->setPlaylist({"m/a.ogg", "m/b.ogg"});
    const std::size_t callsBefore = fake->calls.size();
    // Advancing the fake without pump only records the end: no new back-end calls, and the current
    // track is unchanged until pump runs.
    fake->advance(2000); // ends on the "audio thread"
    EXPECT_EQ(fake->calls.size(), callsBefore);
    EXPECT_EQ(system->currentTrack(), "m/a.ogg");
    sound::SoundSystem::pump();
    EXPECT_EQ(system->currentTrack(), "m/b.ogg");
}

TEST_F(SoundSystemFake, MusicIsStreamedFromPacks)
{
    // A fake track of 1200 ms. The source folder is removed after packing, so the track can only
    // be read from music.cvpack.
    writeFile(root / "packsrc/theme.ogg", "1200");
    ASSERT_EQ(file::writePack((root / "packsrc").wstring(), (root / "music.cvpack").wstring()), CV_OK);
    std::filesystem::remove_all(root / "packsrc");
    file::FileManager::instance().mount(L"packed/", L"music.cvpack");
    system->playMusic("packed/theme.ogg");
    EXPECT_EQ(system->musicState(), MusicState::Playing);
    EXPECT_EQ(fake->musicLengthMs, 1200);
}

TEST_F(SoundSystemFake, SoundsShareSamplesAndTakeTheEffectVolume)
{
    using resource::ResourceSound;
    auto one = system->createSound("s/click.wav");
    // "s/click" finds the same file through the bare-name then ".wav" search but gets its own
    // sample. The three sounds therefore hold two samples, so sharing follows the name that was
    // asked for.
    auto two = system->createSound("s/click"); // ".wav" is tried after the bare name
    auto same = system->createSound("s/click.wav");
    EXPECT_TRUE(one->hasSample());
    EXPECT_EQ(one->sample().get(), same->sample().get());
    EXPECT_EQ(fake->samples.size(), 2u);
    // Sounds that share a sample still get separate channels.
    EXPECT_NE(one->channel(), same->channel());
    EXPECT_EQ(system->activeSounds().size(), 3u);

    // The effect volume is set on the channel of every active sound.
    system->setSoundVolume(0.4f);
    for (int channel : {one->channel(), two->channel(), same->channel()})
        EXPECT_FLOAT_EQ(fake->channelVolume[channel], 0.4f);

    one->play();
    one->play();
    EXPECT_EQ(fake->channelStarts[one->channel()], 2); // the same channel restarted
    EXPECT_TRUE(one->isPlaying());

    // A sample is freed only when the last sound using it goes. With all three gone, no samples,
    // sound resources or active sounds remain.
    one.reset();
    EXPECT_EQ(fake->samples.size(), 2u);
    same.reset();
    two.reset();
    EXPECT_TRUE(fake->samples.empty());
    EXPECT_EQ(resource::ResourceManager::registeredCount<ResourceSound>(), 0u);
    EXPECT_TRUE(system->activeSounds().empty());
}

TEST_F(SoundSystemFake, MissingOrEmptyFilesGiveSilentSounds)
{
    for (const char* name : {"s/none.wav", "s/empty.wav"})
    {
        SCOPED_TRACE(name);
        // A missing file and an empty file both give a sound without a sample, and play does
        // nothing for it.
        auto s = system->createSound(name);
        EXPECT_FALSE(s->hasSample());
        s->play();
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST(SoundSystemSilent, WithoutADeviceEveryCallIsANoOp)
{
    const auto root = testsupport::makeTempDir("sound-null");
    writeFile(root / "a.ogg", "2000");
    writeFile(root / "s.wav", "RIFF");
    ASSERT_EQ(file::FileManager::instance().setDataPath(root.wstring()), CV_OK);
    // The null back end has no device. The playlist never starts, sounds never play, and pause,
    // resume and pump have no effect.
    sound::SoundSystem system(sound::createNullAudioBackend());
    EXPECT_FALSE(system.hasDevice());
    system.setPlaylist({"a.ogg"});
    EXPECT_EQ(system.musicState(), MusicState::Silent);
    auto s = system.createSound("s.wav");
    s->play();
    EXPECT_FALSE(s->isPlaying());
    system.pause();
    system.resume();
    sound::SoundSystem::pump();
}

} // namespace
