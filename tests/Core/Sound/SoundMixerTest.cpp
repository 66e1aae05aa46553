// The sound system on the real mixer (SDL's silent "dummy" driver): decoding, channels, the music
// stream through the file manager and packs, and damaged files.

#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/Sound/AudioLevels.h"
#include "Core/Sound/Sound.h"
#include "Core/Sound/SoundSystem.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using sound::MusicState;

std::string readBytes(const fs::path& path)
{
    // If the file cannot be opened the stream fails, the two iterators compare equal at once, and
    // the result is empty; the skip check below relies on this.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

/// A data folder with two generated tracks and an effect, plus damaged copies of them.
class SoundMixer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path game = testsupport::gameDir();
        const std::string music = readBytes(game / "td/data/music/victory.ogg");
        const std::string music2 = readBytes(game / "td/data/music/defeat.ogg");
        const std::string click = readBytes(game / "td/data/sound/ui_click.wav");
        // Skips rather than fails when the game data has no audio. victory.ogg must hold at least
        // 4096 bytes, well above the 300 kept in cut.ogg, so the cut copy is really partial.
        if (music.size() < 4096 || music2.empty() || click.empty())
            GTEST_SKIP() << "the generated data folder has no audio";
        root = testsupport::makeTempDir("mixer");
        writeFile(root / "a.ogg", music);
        writeFile(root / "b.ogg", music2);
        // Damaged copies: a cut OGG, text under an .ogg name, a cut WAV and an empty WAV.
        writeFile(root / "cut.ogg", music.substr(0, 300));
        writeFile(root / "text.ogg", "not music at all, whatever the name says");
        writeFile(root / "click.wav", click);
        writeFile(root / "cut.wav", click.substr(0, 30));
        writeFile(root / "zero.wav", "");
        writeFile(root / "packsrc/packed.ogg", music);
        // The pack source is given as absolute paths, so it is written before the data path is
        // set.
        ASSERT_EQ(file::writePack((root / "packsrc").wstring(), (root / "music.cvpack").wstring()), CV_OK);
        ASSERT_EQ(file::FileManager::instance().setDataPath(root.wstring()), CV_OK);
        // Built without a back end argument, the system uses the real mixer; without an output
        // device the tests are skipped.
        system = std::make_unique<sound::SoundSystem>();
        if (!system->hasDevice())
            GTEST_SKIP() << "no audio output (SDL_AUDIODRIVER=dummy expected)";
    }
    // Each test's sound system is destroyed here, so the next SetUp creates a fresh one.
    void TearDown() override { system.reset(); }

    fs::path root;
    std::unique_ptr<sound::SoundSystem> system;
};

TEST_F(SoundMixer, EffectsDecodePlayAndRestartOnTheirChannel)
{
    auto a = system->createSound("click.wav");
    auto b = system->createSound("click.wav");
    ASSERT_TRUE(a->hasSample());
    // Two sounds of one file share the decoded sample but each gets its own channel.
    EXPECT_EQ(a->sample().get(), b->sample().get());
    EXPECT_NE(a->channel(), b->channel());
    // The PCM must last over 10 ms and peak between -20 and 0 dB, so it is audible real audio and
    // not clipped.
    const sound::AudioLevels levels = sound::measureLevels(system->backend().samplePcm(a->sample()->sampleId()));
    EXPECT_GT(levels.seconds, 0.01);
    EXPECT_GT(levels.peakDb, -20.0);
    EXPECT_LT(levels.peakDb, 0.0);

    a->play();
    EXPECT_TRUE(a->isPlaying());
    // play on a sound that is already playing leaves it playing.
    a->play();
    EXPECT_TRUE(a->isPlaying());
    // The effect volume set on the system shows up as each sound's volume.
    system->setSoundVolume(0.3f);
    EXPECT_FLOAT_EQ(a->volume(), 0.3f);
    system->pause();
    // b is started while the system is paused and is playing once it resumes.
    b->play();
    system->resume();
    EXPECT_TRUE(b->isPlaying());
}

TEST_F(SoundMixer, DamagedEffectsAreSilent)
{
    // absent.wav does not exist; the other three are the damaged copies.
    for (const char* name : {"zero.wav", "cut.wav", "cut.ogg", "absent.wav"})
    {
        SCOPED_TRACE(name);
        auto s = system->createSound(name);
        EXPECT_FALSE(s->hasSample());
        s->play();
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(SoundMixer, MusicSwitchesFadesAndStops)
{
    system->playMusic("a.ogg");
    EXPECT_EQ(system->musicState(), MusicState::Playing);
    system->playMusic("b.ogg");
    // A different track requested while one plays starts a fade, with b waiting as the pending
    // track.
    EXPECT_EQ(system->musicState(), MusicState::Fading);
    EXPECT_EQ(system->pendingTrack(), "b.ogg");
    system->playSingle(""); // halting reports an end on this thread; nothing may follow it
    // pump handles the reported end. Silence with no current track shows that the pending b was
    // dropped.
    sound::SoundSystem::pump();
    EXPECT_EQ(system->musicState(), MusicState::Silent);
    EXPECT_EQ(system->currentTrack(), "");

    system->setPlaylist({"a.ogg"});
    EXPECT_EQ(system->musicState(), MusicState::Playing);
    system->setMusicVolume(0.5f);
    system->pause();
    // Pausing does not change the music state.
    EXPECT_EQ(system->musicState(), MusicState::Playing);
    system->resume();
}

TEST_F(SoundMixer, MusicFromAPackAndDamagedTracks)
{
    // With the pack mounted, "packed/packed.ogg" is streamed from music.cvpack.
    file::FileManager::instance().mount(L"packed/", L"music.cvpack");
    system->playMusic("packed/packed.ogg");
    EXPECT_EQ(system->musicState(), MusicState::Playing);
    system->playSingle("");

    for (const char* broken : {"cut.ogg", "text.ogg", "zero.wav"})
    {
        SCOPED_TRACE(broken);
        // Each broken track leaves silence, and a good track requested right after plays. A
        // failure does not stick.
        system->playMusic(broken);
        EXPECT_EQ(system->musicState(), MusicState::Silent);
        system->playMusic("a.ogg");
        EXPECT_EQ(system->musicState(), MusicState::Playing);
        system->playSingle("");
    }
}

} // namespace
