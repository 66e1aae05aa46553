/*
 * Checks that AttributedText splits its text into string chunks and picture chunks at characters
 * bound to icons, and that string chunks are measured with the font while picture chunks take the
 * image width. It also checks that spell slots parsed from text load their icon images by path.
 * The WithPictures fixture starts the null renderer at 64 by 64 and points the file manager at the
 * test gamedata folder. It loads the same font page twice as the two pictures and reads the font
 * description, and TearDown frees both images before the renderer member is destroyed.
 */
#include "td/Data/AttributedText.h"
#include "td/Data/SpellSlot.h"

#include "Core/File/FileManager.h"
#include "Core/Render/Font/BMFont.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Resource/Image.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

// The null renderer, the hand-made font and two pictures from tests/data/gamedata.
class WithPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        render::RenderInitParam p;
        p.clientWidth = 64;
        p.clientHeight = 64;
        ASSERT_EQ(renderer.InitRender(nullptr, p), CV_OK);
        ASSERT_EQ(file::FileManager::instance().setDataPath((testsupport::testDataDir() / "gamedata").wstring()),
                  CV_OK);
        // Both pictures are the font page, so every picture chunk has that image's width, which
        // the checks below expect to be 64.
        ASSERT_EQ(resource::loadImage(&renderer, L"fonts/handmade_0.png", nullptr, money), CV_OK);
        ASSERT_EQ(resource::loadImage(&renderer, L"fonts/handmade_0.png", nullptr, gem), CV_OK);
        std::ifstream in(testsupport::testDataDir() / "gamedata" / "fonts" / "handmade.fnt");
        const std::string xml((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(font.loadDescription(xml, L"handmade"), CV_OK); // measuring needs no pages
    }
    void TearDown() override
    {
        money.reset();
        gem.reset();
    }

    render::RenderNull renderer;
    render::BMFont font;
    std::unique_ptr<render::Image> money;
    std::unique_ptr<render::Image> gem;
};

TEST_F(WithPictures, AttributedTextCutsIconsIntoChunks)
{
    AttributedText t;
    t.setFont(&font);
    t.setIcon(L'$', money.get());
    t.setIcon(L'#', gem.get());
    // The cases expect a trailing empty string chunk whenever the text ends with an icon, and one
    // empty chunk for empty text.
    const struct
    {
        const wchar_t* text;
        std::vector<std::wstring> chunks; // "<icon>" for an image chunk
    } cases[] = {
        {L"Cost: 50$", {L"Cost: 50", L"<icon>", L""}},
        {L"$A#", {L"<icon>", L"A", L"<icon>", L""}},
        {L"AB", {L"AB"}},
        {L"", {L""}},
        {L"$$", {L"<icon>", L"<icon>", L""}},
    };
    for (const auto& c : cases)
    {
        // &c - cases is the case's index in the array, so a failure names the text that broke.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        t.setText(c.text);
        t.layout();
        std::vector<std::wstring> got;
        for (const auto& chunk : t.chunks())
        {
            // Chunks are told apart by dynamic type: anything that is not a string chunk is
            // recorded as an icon.
            if (auto* s = dynamic_cast<const AttributedStringChunk*>(chunk.get()))
                got.push_back(s->text);
            else
                got.push_back(L"<icon>");
        }
        EXPECT_EQ(got, c.chunks);
    }

    t.setText(L"AB$");
    t.layout();
    ASSERT_EQ(t.chunks().size(), 3u);
    EXPECT_FLOAT_EQ(t.chunks()[0]->width, 19.0f); // measured with the font
    EXPECT_FLOAT_EQ(t.chunks()[1]->width, 64.0f); // the picture's width
    // The total is the sum of the chunk widths, 19 + 64 = 83, with the trailing empty chunk adding
    // nothing.
    EXPECT_FLOAT_EQ(t.width(), 83.0f);

    t.setIcon(L'$', nullptr); // removed: drawn as text again
    t.layout();
    // With nothing bound to '$', the whole text is a single string chunk again.
    EXPECT_EQ(t.chunks().size(), 1u);
}

TEST_F(WithPictures, SpellIconsLoadByName)
{
    // Fields are name, proto id, icon, alternate icon and key; the first slot names a real image
    // and an absent one, the second leaves both paths empty.
    std::vector<SpellSlot> slots = parseSpellSlots("fire;3000;fonts/handmade_0.png;fonts/absent;0\nnone;3001;;;1\n");
    ASSERT_EQ(slots.size(), 2u);
    // Loading needs the renderer; an empty path or one that cannot be read leaves that image null
    // instead of failing the call.
    loadSpellIcons(slots, &renderer);
    ASSERT_NE(slots[0].iconImage, nullptr);
    EXPECT_EQ(slots[0].iconImage->width(), 64);
    EXPECT_EQ(slots[0].iconAltImage, nullptr); // missing: logged, the button draws nothing
    EXPECT_EQ(slots[1].iconImage, nullptr);
    for (SpellSlot& s : slots)
        s.iconImage.reset(); // textures go while the renderer exists
}

} // namespace
