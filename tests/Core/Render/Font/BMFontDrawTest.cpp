/*
 * Draws and measures text with the BMFont from the test data on the null renderer, loading it
 * through the resource manager. The tests check where glyph quads land, how block alignment and
 * the bounding box come out, that measuring needs no renderer or page image, and how broken fonts
 * fail to load. The fixture points the file manager at the test data, fetches the font handle and
 * loads it if needed. Each draw runs inside frame(), and the tests then inspect the recorded
 * operations or the last quad vertices.
 */
#include "Core/Render/Font/BMFont.h"
#include "Core/Render/Font/DrawTextParam.h"

#include "Core/File/FileManager.h"
#include "Core/Render/RenderNullFixture.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Resource/ResourceTexture.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The hand-made font of tests/data/gamedata/fonts, drawn on the null renderer.
class BMFontDrawTest : public rendertest::RenderNullTest
{
protected:
    void SetUp() override
    {
        // The base fixture must set up first, since the font is bound to its renderer r.
        RenderNullTest::SetUp();
        ASSERT_EQ(file::FileManager::instance().setDataPath((testsupport::testDataDir() / "gamedata").wstring()),
                  CV_OK);
        font = resource::ResourceManager::getResource<render::BMFont>(L"fonts/handmade");
        ASSERT_TRUE(font);
        font->setRender(&r);
        // The font may come back already loaded from an earlier test, so Load is called only when
        // it is not.
        if (!font->isLoaded())
        {
            ASSERT_EQ(font->Load(), CV_OK);
        }
    }

    // Vertex positions carry the renderer's pixel alignment offset, so tests add it back before
    // comparing with whole pixel positions.
    float align() const { return r.PixelAlignmentOffset(); }

    resource::ResourceHandle<render::BMFont> font;
};

TEST_F(BMFontDrawTest, GlyphQuadsLandWhereTheFontPutsThem)
{
    EXPECT_FLOAT_EQ(font->GetSize(), 16.0f);
    EXPECT_FLOAT_EQ(font->GetBase(), 14.0f);
    EXPECT_FLOAT_EQ(font->GetDescent(), 2.0f);
    EXPECT_FLOAT_EQ(font->GetLineAdvance(), 16.0f);
    EXPECT_TRUE(font->HasGlyph(u'A'));
    EXPECT_FALSE(font->HasGlyph(u'Z'));
    ASSERT_NE(font->page(0), nullptr);

    float w = 0.0f, h = 0.0f;
    frame([&] {
        render::Graphics g(r);
        g.SetColor(1.0f, 0.0f, 0.0f, 1.0f);
        auto req = render::DrawText(g, L"AZB", font.get()); // Z has no glyph: skipped
        // The measured width and height are requested before Translate places the text at 100, 50.
        req.mParam.measuredWidthOut = &w;
        req.mParam.measuredHeightOut = &h;
        req.Translate(100.0f, 50.0f);
    });
    EXPECT_FLOAT_EQ(w, 19.0f); // advances 9 + 10
    EXPECT_FLOAT_EQ(h, 16.0f);
    const std::vector<render::SVertex2D> v = lastQuadVertices();
    // Two drawn glyphs with four vertices each; Z adds none.
    ASSERT_EQ(v.size(), 8u);
    // Vertices 0 and 2 are opposite corners of A's quad, and 4 and 6 are those of B.
    const float a = align();
    EXPECT_FLOAT_EQ(v[0].x + a, 100.0f);     // A: x offset 0
    EXPECT_FLOAT_EQ(v[0].y + a, 52.0f);      // y offset 2
    EXPECT_FLOAT_EQ(v[2].x + a, 108.0f);     // 8 wide
    EXPECT_FLOAT_EQ(v[2].y + a, 64.0f);      // 12 high
    EXPECT_FLOAT_EQ(v[4].x + a, 110.0f);     // B: after A's advance 9, x offset 1
    EXPECT_FLOAT_EQ(v[4].u, 10.0f / 64.0f);  // B's texels on the 64 x 64 page
    EXPECT_FLOAT_EQ(v[6].v, 12.0f / 64.0f);
    // The colour set on Graphics is packed with alpha in the top byte: opaque red gives
    // 0xFFFF0000.
    EXPECT_EQ(v[0].diffuse, 0xFFFF0000u);
}

TEST_F(BMFontDrawTest, BlockAlignmentAndBoundingBox)
{
    // Of the six values written, the test reads 0 and 1 as the top-left corner and 3 and 4 as the
    // bottom-right.
    float box[6] = {};
    frame([&] {
        render::Graphics g(r);
        auto req = render::DrawText(g, L"AB", font.get());
        req.mParam.SetBlockAlignment(render::BlockCenter, render::BlockCenter);
        req.mParam.boundingBoxOut = box;
        req.Translate(200.0f, 100.0f);
    });
    const std::vector<render::SVertex2D> v = lastQuadVertices();
    ASSERT_EQ(v.size(), 8u);
    // W = 19, H = 16: the block starts at floor(-9.5) = -10 and -8.
    EXPECT_FLOAT_EQ(v[0].x + align(), 190.0f);
    // The first glyph starts 8 above the centre, plus A's y offset of 2.
    EXPECT_FLOAT_EQ(v[0].y + align(), 100.0f - 8.0f + 2.0f);
    // The box spans the block: from 190 to 190 + 19 across and from 92 to 92 + 16 down.
    EXPECT_FLOAT_EQ(box[0], 190.0f);
    EXPECT_FLOAT_EQ(box[1], 92.0f);
    EXPECT_FLOAT_EQ(box[3], 209.0f);
    EXPECT_FLOAT_EQ(box[4], 108.0f);

    frame([&] {
        render::Graphics g(r);
        auto req = render::DrawText(g, L"A", font.get());
        req.mParam.SetBlockAlignment(render::BlockLeftTop, render::BlockBaseline);
        req.Translate(0.0f, 100.0f);
    });
    // Baseline alignment lifts the block by the base of 14, and then A's y offset of 2 applies.
    EXPECT_FLOAT_EQ(lastQuadVertices()[0].y + align(), 100.0f - 14.0f + 2.0f);
}

TEST_F(BMFontDrawTest, MeasuringAloneAndDrawingNothing)
{
    render::BlockSize size;
    // With no renderer and no graphics, RenderText only measures; empty text has zero width but
    // still one line's height of 16.
    ASSERT_EQ(font->RenderText(nullptr, nullptr, L"", {}, &size), CV_OK);
    EXPECT_FLOAT_EQ(size.width, 0.0f);
    EXPECT_FLOAT_EQ(size.height, 16.0f);
    ASSERT_EQ(font->RenderText(nullptr, nullptr, L"AV", {}, &size), CV_OK);
    EXPECT_FLOAT_EQ(size.width, 16.0f); // kerning of (A, V) counts when measuring
    // A null size pointer is accepted as well.
    EXPECT_EQ(font->RenderText(nullptr, nullptr, L"A", {}, nullptr), CV_OK);

    const auto ops = frame([&] {
        render::Graphics g(r);
        // Blanks, a newline and a tab produce no quads, and a null font draws nothing, so the
        // frame issues no indexed draw.
        render::DrawText(g, L"   \n\t", font.get()).Translate(1, 1);
        render::DrawText(g, L"AB", nullptr).Translate(1, 1); // no default font: nothing
    });
    EXPECT_EQ(rendertest::countOf(ops, render::OpDrawIndexed), 0);
}

TEST_F(BMFontDrawTest, PageImagesLoadWhenTheFontFirstDrawsAndAgainAfterAReload)
{
    using Textures = resource::ResourceManager;
    // Counts the textures registered in the resource manager to see when the font's page image is
    // loaded and released.
    const std::size_t before = Textures::registeredCount<resource::ResourceTexture>();
    render::BlockSize size;
    ASSERT_EQ(font->RenderText(nullptr, nullptr, L"AB", {}, &size), CV_OK); // measuring needs no page
    EXPECT_EQ(Textures::registeredCount<resource::ResourceTexture>(), before);
    const auto ops = frame([&] {
        render::Graphics g(r);
        render::DrawText(g, L"AB", font.get()).Translate(1, 1);
    });
    // Both glyphs go out in one indexed draw, and exactly one page texture is registered.
    EXPECT_EQ(rendertest::countOf(ops, render::OpDrawIndexed), 1);
    EXPECT_EQ(Textures::registeredCount<resource::ResourceTexture>(), before + 1);
    ASSERT_NE(font->page(0), nullptr);

    // Unloading drops the page texture again, and Load brings it back.
    ASSERT_EQ(font->UnLoad(), CV_OK);
    EXPECT_EQ(Textures::registeredCount<resource::ResourceTexture>(), before);
    EXPECT_EQ(font->page(0), nullptr); // an unloaded font reads nothing
    ASSERT_EQ(font->Load(), CV_OK);
    EXPECT_NE(font->page(0), nullptr);
}

TEST(BMFontLoad, BrokenFontsFailOrLoseOnlyWhatIsMissing)
{
    // Builds a scratch data folder with a font whose page image is absent, a truncated XML file,
    // and no file at all for the name absent.
    const std::filesystem::path dir = testsupport::makeTempDir("gamedata_fonts");
    const std::filesystem::path fixtures = testsupport::testDataDir() / "gamedata" / "fonts";
    std::filesystem::copy_file(fixtures / "handmade.fnt", dir / "nopage.fnt");
    std::ofstream(dir / "bad.fnt") << "<font><info face=";
    ASSERT_EQ(file::FileManager::instance().setDataPath(dir.wstring()), CV_OK);
    render::RenderNull renderer;
    render::RenderInitParam p;
    p.clientWidth = 64;
    p.clientHeight = 64;
    ASSERT_EQ(renderer.InitRender(nullptr, p), CV_OK);
    // Both malformed XML and a missing file fail to load and leave the font unloaded.
    for (const wchar_t* name : {L"bad", L"absent"})
    {
        SCOPED_TRACE(testing::Message() << name);
        auto f = resource::ResourceManager::getResource<render::BMFont>(name);
        ASSERT_TRUE(f);
        f->setRender(&renderer);
        EXPECT_EQ(f->Load(), CV_FAIL);
        EXPECT_FALSE(f->isLoaded());
    }
    // Without its page image the font still measures; its glyphs just do not draw.
    auto f = resource::ResourceManager::getResource<render::BMFont>(L"nopage");
    // The copied font loads without its page image, so page 0 stays null.
    f->setRender(&renderer);
    ASSERT_EQ(f->Load(), CV_OK);
    EXPECT_EQ(f->page(0), nullptr);
    render::BlockSize size;
    ASSERT_EQ(f->RenderText(nullptr, nullptr, L"AB", {}, &size), CV_OK);
    EXPECT_FLOAT_EQ(size.width, 19.0f);
    std::vector<render::TextLine> lines;
    std::vector<render::GlyphQuad> quads;
    // layout still breaks the lines, but with no page it produces no quads.
    f->layout(L"AB", {}, lines, size, &quads);
    EXPECT_TRUE(quads.empty());
}

} // namespace
