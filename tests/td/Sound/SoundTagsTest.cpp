/*
 * Checks the semicolon-separated sound sheet parser, SoundTags loading and playing over a fake
 * audio backend, and the battle-track choice by episode. The fixture writes a temporary data tree
 * with a few sample files and a sheet, points FileManager at it, and builds a SoundSystem that
 * owns the fake backend. It then builds SoundTags and tears it down before the system. The fake
 * backend counts allocated channels, loaded samples, channel starts, volumes and playing channels,
 * and the tests read these back.
 */
#include "Core/File/FileManager.h"
#include "Core/File/TextEncoding.h"
#include "Core/Sound/SoundSystem.h"
#include "FakeAudioBackend.h"
#include "Support/TestPaths.h"
#include "td/Sound/GameMusic.h"
#include "td/Sound/SoundTags.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using testsupport::FakeAudioBackend;

// Binary mode writes the bytes unchanged, so the sheet keeps its CR LF endings and the empty file
// stays empty.
void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(SoundSheet, RowsAsTheReadersSeeThem)
{
    // Only a '#' at the start of a line makes a comment, which is how the header row is skipped;
    // blank lines are dropped; a row with an empty file is kept.
    const auto rows = rook::parseSoundSheet("#tag;file;volume;group;unused\n"
                                            " sim ple ; a .wav ; 50 ; 2 ; 0\r\n" // spaces go anywhere
                                            "\t\n"                                // blank line
                                            "tab\t;\tb.wav\t\r\n"                 // tabs trimmed at the ends
                                            "last;c.wav\r\n"                      // CR of a short line
                                            "x#y;d.wav;1;1;1\n"                   // '#' inside: a tag
                                            "#c;e.wav\n"
                                            "none;;1;1;1");
    // Five rows: simple, tab, last, x#y and none; the header, the blank line and "#c" give none.
    ASSERT_EQ(rows.size(), 5u);
    // The spaces inside the tag are removed too, not only those at its ends.
    EXPECT_EQ(rows[0].tag, "simple");
    EXPECT_EQ(rows[0].file, "a.wav");
    // The volume is read as written: 50 stays 50.
    EXPECT_FLOAT_EQ(rows[0].volume, 50.0f);
    EXPECT_EQ(rows[0].group, 2);
    EXPECT_EQ(rows[1].tag, "tab");
    EXPECT_EQ(rows[1].file, "b.wav");
    EXPECT_EQ(rows[2].file, "c.wav");
    EXPECT_EQ(rows[3].tag, "x#y");
    EXPECT_EQ(rows[4].file, "");
}

class SoundTagsFake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = testsupport::makeTempDir("tags");
        // Each sample gets different bytes, the file name after "RIFF ".
        for (const char* f : {"shot.wav", "hit.wav", "first.wav", "coin.wav"})
            writeFile(root / "td/data/sound" / f, std::string("RIFF ") + f);
        // An empty file for the "broken" row; "gone" names a file that is never written.
        writeFile(root / "td/data/sound/zero.wav", "");
        // Eight rows after the header; "dup" appears three times, the first time with no file, and
        // coin.wav is named by two rows.
        writeFile(root / "td/sounds_sheet.csv", "#tag;file;volume;group;unused\r\n"
                                                "tower10000shot;shot.wav;100;0;0\r\n"
                                                "enemy3hit;hit.wav\r\n"
                                                "dup;;1;1;1\r\n"
                                                "dup;first.wav;1;1;1\r\n"
                                                "dup;coin.wav;1;1;1\r\n"
                                                "other;coin.wav;1;1;1\r\n"
                                                "broken;zero.wav;1;1;1\r\n"
                                                "gone;missing.wav;1;1;1\r\n");
        ASSERT_EQ(file::FileManager::instance().setDataPath(root.wstring()), CV_OK);
        auto backend = std::make_unique<FakeAudioBackend>();
        // The raw pointer is taken before the backend moves into the SoundSystem; it stays valid
        // while system lives.
        fake = backend.get();
        system = std::make_unique<sound::SoundSystem>(std::move(backend));
        tags = std::make_unique<rook::SoundTags>();
    }
    void TearDown() override
    {
        // tags goes first, while the system and its backend still exist.
        tags.reset();
        system.reset();
    }
    // Assumes the tag is in the table; find returns the entry, whose sound reports its channel.
    int channelOf(const char* tag) { return tags->find(toWide(tag))->sound->channel(); }

    fs::path root;
    FakeAudioBackend* fake = nullptr;
    std::unique_ptr<sound::SoundSystem> system;
    std::unique_ptr<rook::SoundTags> tags;
};

TEST_F(SoundTagsFake, LoadsEveryRowOnceWithAChannelEach)
{
    // A second loadOnce adds nothing: the counts below are those of a single load.
    tags->loadOnce();
    tags->loadOnce();
    ASSERT_EQ(tags->entries().size(), 8u);
    // Seven, because "dup;;" has no file.
    EXPECT_EQ(fake->channelsAllocated, 7); // every row with a file
    EXPECT_EQ(tags->entries()[1]->file, L"hit.wav"); // no CR left in a short row
    EXPECT_EQ(fake->samples.size(), 4u);             // shot, hit, first, coin: two rows share coin.wav
    EXPECT_EQ(tags->find(L"dup")->file, L"first.wav"); // the first row with a file
}

TEST_F(SoundTagsFake, PlayRestartsTheTagsChannelAtTheCurrentVolume)
{
    system->setSoundVolume(0.6f);
    // A printf-style tag: "tower%dshot" with 10000 gives "tower10000shot".
    EXPECT_TRUE(tags->play("tower%dshot", 10000));
    EXPECT_FLOAT_EQ(fake->channelVolume[channelOf("tower10000shot")], 0.6f);
    system->setSoundVolume(0.2f);
    EXPECT_TRUE(tags->play("tower10000shot"));
    // The second play restarts the same channel (two starts) and takes the volume set at that
    // moment, 0.2.
    EXPECT_EQ(fake->channelStarts[channelOf("tower10000shot")], 2);
    EXPECT_FLOAT_EQ(fake->channelVolume[channelOf("tower10000shot")], 0.2f);

    // two tags over one file mix on their own channels
    EXPECT_TRUE(tags->play("dup"));
    EXPECT_TRUE(tags->play("other"));
    EXPECT_NE(channelOf("dup"), channelOf("other"));
    // Three channels are playing: the tower shot's, dup's and other's.
    EXPECT_EQ(fake->channelPlaying.size(), 3u);
}

TEST_F(SoundTagsFake, UnknownAndDamagedTagsPlayNothing)
{
    EXPECT_FALSE(tags->play("nosuchtag"));
    // A repeated unknown tag still plays nothing.
    EXPECT_FALSE(tags->play("nosuchtag"));
    EXPECT_FALSE(tags->play(L"tower10000Shot")); // tags are case-sensitive
    for (const char* tag : {"broken", "gone"})
    {
        SCOPED_TRACE(tag);
        // play is true because the row is found; the empty or missing file leaves it silent.
        EXPECT_TRUE(tags->play(tag)); // the row exists ...
        EXPECT_FALSE(tags->find(toWide(tag))->sound->isPlaying()); // ... and is silent
    }
}

TEST_F(SoundTagsFake, AMissingSheetGivesNoEntries)
{
    // A missing sheet still loads successfully, with an empty table.
    EXPECT_TRUE(tags->load(L"td/none.csv"));
    EXPECT_TRUE(tags->entries().empty());
    EXPECT_FALSE(tags->play("tower10000shot"));
}

TEST(GameMusic, BattleTrackByEpisode)
{
    EXPECT_STREQ(td::music::battleTrack(0), "td/data/music/ingame.ogg");
    EXPECT_STREQ(td::music::battleTrack(1), "td/data/music/ingame2.ogg");
    EXPECT_STREQ(td::music::battleTrack(2), "td/data/music/ingame3.ogg");
    // Episode 3 gets the same track as episode 0.
    EXPECT_STREQ(td::music::battleTrack(3), "td/data/music/ingame.ogg");
}

} // namespace
