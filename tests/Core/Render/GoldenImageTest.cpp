// Scenes drawn by the GL back end headless and compared with stored pictures in
// tests/data/render/. FENROW_UPDATE_GOLDENS=1 rewrites the pictures instead of comparing.

#include "Core/Render/GL/GlWindowSdl.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/PixelImageData.h"
#include "Core/Render/RenderTarget.h"
#include "Support/TestPaths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace render;

namespace {

// Decoded image used both for read-back results and for stored goldens; pixels are packed as
// 0xAARRGGBB, the layout argb() builds and SDL_PIXELFORMAT_ARGB8888 describes, so w * h entries
// are expected.
struct Picture
{
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> argb; // top row first
};

bool savePng(const Picture& p, const std::string& path)
{
    // The surface wraps the vector's memory in place with a pitch of w * 4 bytes; the const_cast
    // is only there because SDL takes a non-const pointer, and the PNG writer only reads from it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(p.argb.data()), p.w, p.h, 32,
                                                        p.w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr)
        return false;
    // IMG_SavePNG returns 0 on success, so any other value, such as an unwritable directory,
    // yields false.
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Reads any format SDL_image can load and converts it to ARGB8888 so the words compare directly
// with read-back pixels; out is only written once both load and conversion have succeeded, so on
// false it is left as it was.
bool loadPng(const std::string& path, Picture& out)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (s == nullptr)
        return false;
    out.w = s->w;
    out.h = s->h;
    out.argb.resize(std::size_t(s->w) * std::size_t(s->h));
    // Copied row by row because the surface pitch may be wider than w * 4 bytes, while Picture
    // rows are packed with no padding.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.argb.data() + std::size_t(y) * s->w, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                    std::size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

/// Pixels whose channels differ from the golden by more than the tolerance.
int differingPixels(const Picture& a, const Picture& b, int tolerance)
{
    // Counts pixels, not channels: the break stops at the first channel of a pixel that is out of
    // tolerance. With tolerance 3, channel values 100 and 104 count, but 100 and 103 do not. The
    // loop runs over a's size, so b must hold at least as many pixels; callers assert equal width
    // and height first.
    int count = 0;
    for (std::size_t i = 0; i < a.argb.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int ca = int((a.argb[i] >> shift) & 0xFF);
            const int cb = int((b.argb[i] >> shift) & 0xFF);
            if (std::abs(ca - cb) > tolerance)
            {
                ++count;
                break;
            }
        }
    return count;
}

/// Targets a scene made for itself: they must live until the frame has been replayed.
std::vector<std::unique_ptr<RenderTarget>> gKeepUntilReplayed;

// Packs 8-bit channels into 0xAARRGGBB; each argument must lie in 0..255, since a larger value
// would carry into the neighbouring channel's bits.
std::uint32_t argb(int a, int r, int g, int b)
{
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

/// The test pictures, generated so that no binary input is needed.
struct Textures
{
    std::unique_ptr<Texture> disc;    // 32 x 32 white disc with a soft alpha edge
    std::unique_ptr<Texture> checker; // 32 x 32 opaque checker of 8-pixel squares
    std::unique_ptr<Texture> glyph;   // 32 x 16 asymmetric "F" shape, shows rotation and mirroring
    std::unique_ptr<Texture> atlas;   // 64 x 64: four 32 x 32 cells in different colours
    std::unique_ptr<Texture> white;   // 4 x 4 opaque white

    // Describes the whole texture in pixels. The pointer is borrowed from the unique_ptr, so the
    // image is valid only while the Textures object that owns t lives.
    TextureImage image(const std::unique_ptr<Texture>& t) const
    {
        TextureImage i;
        i.texture = t.get();
        i.width = float(t->width());
        i.height = float(t->height());
        return i;
    }
    /// One cell of the atlas as a region of it.
    TextureImage cell(int cx, int cy) const
    {
        // Starts from the full atlas and narrows it to one quarter: scale 0.5 and offset 0.5 *
        // index, so cell(1, 0) samples u from 0.5 to 1.0 and v from 0 to 0.5, drawn at 32 x 32
        // pixels.
        TextureImage i = image(atlas);
        i.width = i.height = 32;
        i.hasMapping = true;
        i.uScale = i.vScale = 0.5f;
        i.uOffset = 0.5f * float(cx);
        i.vOffset = 0.5f * float(cy);
        return i;
    }
};

// Fills a row-major w x h buffer by calling pixel(x, y) for each texel, then creates the texture
// and uploads the buffer; the creation result is checked before the upload is attempted.
CVResultEnum makeTexture(Render& r, int w, int h, const std::function<std::uint32_t(int, int)>& pixel,
                         std::unique_ptr<Texture>& out)
{
    std::vector<std::uint32_t> px(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[std::size_t(y) * w + x] = pixel(x, y);
    PixelImageData data(w, h, std::move(px));
    CV_RETURN_IF_FAILED(r.CreateTexture(out));
    return out->CreateFromImage(data);
}

// A non-empty data directory from the test support code wins; otherwise the source tree's
// tests/data is used, and "render" is appended in both cases.
std::filesystem::path goldenDir()
{
    const auto fromEnv = testsupport::testDataDir();
    return (fromEnv.empty() ? std::filesystem::path(CV_SOURCE_ROOT) / "tests/data" : fromEnv) / "render";
}

class GoldenImageTest : public ::testing::Test
{
protected:
    // Builds one window, one GL renderer and one set of generated textures for the whole suite;
    // every test in it shares them through the static members.
    static void SetUpTestSuite()
    {
        // Headless unless a display was chosen explicitly.
        if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The window is only the renderer's back buffer here; every scene draws into its own
        // target, so its 320 x 240 size never appears in a picture.
        ASSERT_EQ(createGlWindowSdl(320, 240, false, sWindow), CV_OK);
        sRender = new RenderGL();
        RenderInitParam p;
        p.clientWidth = 320;
        p.clientHeight = 240;
        ASSERT_EQ(sRender->InitRender(sWindow, p), CV_OK);
        Render& r = *sRender;
        sTex = new Textures();
        ASSERT_EQ(makeTexture(r, 32, 32,
                              [](int x, int y) {
                                  // d is the distance from the texel centre to the disc centre at
                                  // 15.5; alpha ramps from 0 at d = 16 to 1 at d <= 12, so d = 14
                                  // gives a = 0.5, stored as 127.
                                  const float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f);
                                  const float a = std::clamp(16.0f - d, 0.0f, 4.0f) / 4.0f;
                                  return argb(int(a * 255.0f), 255, 255, 255);
                              },
                              sTex->disc),
                  CV_OK);
        ASSERT_EQ(makeTexture(r, 32, 32,
                              [](int x, int y) {
                                  // Parity of the 8-pixel square indices: (0, 0) is the blue
                                  // square and (8, 0) the light one.
                                  return ((x / 8 + y / 8) % 2) != 0 ? argb(255, 240, 240, 240) : argb(255, 40, 60, 160);
                              },
                              sTex->checker),
                  CV_OK);
        ASSERT_EQ(makeTexture(r, 32, 16,
                              [](int x, int y) {
                                  // Left bar for x < 6, top bar for y < 4 up to x = 29, middle bar
                                  // for rows 7 to 10 up to x = 19; everything else is fully
                                  // transparent, so any flip or rotation changes the visible
                                  // shape.
                                  const bool on = x < 6 || (y < 4 && x < 30) || (y >= 7 && y < 11 && x < 20);
                                  return on ? argb(255, 250, 200, 30) : argb(0, 0, 0, 0);
                              },
                              sTex->glyph),
                  CV_OK);
        ASSERT_EQ(makeTexture(r, 64, 64,
                              [](int x, int y) {
                                  static const std::uint32_t colours[4] = {argb(255, 220, 40, 40), argb(255, 40, 200, 60),
                                                                           argb(255, 50, 80, 230), argb(255, 230, 220, 40)};
                                  // Cells are numbered row-major in 2 x 2: the texel at (40, 10)
                                  // lies in cell 1 and takes the second colour.
                                  const int cell = (y / 32) * 2 + x / 32;
                                  const int lx = x % 32;
                                  const int ly = y % 32;
                                  // A one-texel white border around each cell makes sampling that
                                  // bleeds into a neighbouring cell visible.
                                  if (lx == 0 || ly == 0 || lx == 31 || ly == 31)
                                      return argb(255, 255, 255, 255);
                                  if (lx == ly) // a diagonal from the cell's top-left corner
                                      return argb(255, 0, 0, 0);
                                  return colours[cell];
                              },
                              sTex->atlas),
                  CV_OK);
        ASSERT_EQ(makeTexture(r, 4, 4, [](int, int) { return argb(255, 255, 255, 255); }, sTex->white), CV_OK);
    }

    // Releases in the reverse order of creation: the textures first, then the renderer, then the
    // window.
    static void TearDownTestSuite()
    {
        delete sTex;
        sTex = nullptr;
        delete sRender;
        sRender = nullptr;
        destroyGlWindowSdl(sWindow);
        sWindow = nullptr;
    }

    /// Draws a scene into a fresh target of w x h inside one frame and reads it back.
    Picture renderScene(int w, int h, const std::function<void(Graphics&)>& draw)
    {
        // Records one complete frame (begin frame, begin scene, draw, end scene, present), replays
        // it with Playback, and only then reads the target back. The checks are EXPECT rather than
        // ASSERT, so a failure can still return a partly filled picture, which callers catch by
        // checking its width.
        Render& r = *sRender;
        std::unique_ptr<RenderTarget> target;
        EXPECT_EQ(r.CreateRenderTarget(w, h, target), CV_OK);
        EXPECT_TRUE(r.BeginFrame());
        EXPECT_EQ(r.RecordBeginScene(), CV_OK);
        {
            Graphics g(*target);
            // This clear colour is the background that the quad-batch test expects in its empty
            // cells.
            EXPECT_EQ(g.Clear(ClearTarget, Color4(0.1f, 0.1f, 0.15f, 1.0f)), CV_OK);
            draw(g);
        }
        EXPECT_EQ(r.RecordEndScene(), CV_OK);
        EXPECT_EQ(r.RecordPresent(), CV_OK);
        EXPECT_EQ(r.Playback(), CV_OK);
        Picture p;
        EXPECT_EQ(sRender->ReadPixels(target.get(), p.argb, p.w, p.h), CV_OK);
        // Cleared only after Playback and ReadPixels, because targets created inside a scene are
        // referenced by the recorded commands until they have been replayed.
        gKeepUntilReplayed.clear();
        return p;
    }

    static void *sWindow;
    static RenderGL* sRender;
    static Textures* sTex;
};

void* GoldenImageTest::sWindow = nullptr;
RenderGL* GoldenImageTest::sRender = nullptr;
Textures* GoldenImageTest::sTex = nullptr;

// name serves both as the trace label and as the stem of the golden file name.
struct Scene
{
    const char* name;
    std::function<void(Graphics&, const Textures&, RenderGL&)> draw;
};

const Scene kScenes[] = {
    {"alpha_blend",
     [](Graphics& g, const Textures& t, RenderGL&) {
         g.SetColor(0.5f, 0.5f, 0.5f, 1.0f);
         g.FillRect({8, 8, 64, 64});
         g.SetColor(1.0f, 0.2f, 0.2f, 1.0f);
         // Red-tinted disc scaled by 2 to 64 x 64, half over the grey square, then a
         // half-transparent green rectangle and checker on top.
         g.DrawImage(t.image(t.disc)).Translate(24, 24).Scale(2);
         g.SetColor(0.2f, 1.0f, 0.2f, 0.5f);
         g.FillRect({60, 20, 60, 40});
         g.SetColor(1, 1, 1, 0.5f);
         g.DrawImage(t.image(t.checker)).Translate(100, 60);
     }},
    {"additive",
     [](Graphics& g, const Textures& t, RenderGL&) {
         // Three overlapping discs in red, green and blue; with additive blending, their overlaps
         // add up towards white.
         g.SetBlendMode(BlendAdditive);
         const Color4 colours[3] = {Color4(1, 0, 0, 1), Color4(0, 1, 0, 1), Color4(0, 0, 1, 1)};
         const float centres[3][2] = {{60, 40}, {84, 40}, {72, 60}};
         for (int i = 0; i < 3; ++i)
         {
             g.SetColor(colours[i]);
             // With a centre anchor, Translate places each disc's centre on the given point rather
             // than its top-left corner.
             g.DrawImage(t.image(t.disc)).SetAnchor(AnchorCenter, AnchorCenter).Scale(1.5f).Translate(centres[i][0], centres[i][1]);
         }
     }},
    {"tint",
     [](Graphics& g, const Textures& t, RenderGL&) {
         // The same orange colour with tint amounts 0, 0.5 and 1, in columns 40 pixels apart,
         // checker above and glyph below.
         g.SetShaderMode(ShaderModeTexturedTint);
         g.SetColor(1.0f, 0.5f, 0.0f, 1.0f);
         const float tints[3] = {0.0f, 0.5f, 1.0f};
         for (int i = 0; i < 3; ++i)
         {
             g.SetTint(tints[i]);
             g.DrawImage(t.image(t.checker)).Translate(8.0f + 40.0f * float(i), 8);
             g.DrawImage(t.image(t.glyph)).Translate(8.0f + 40.0f * float(i), 56);
         }
     }},
    {"clip_and_culling",
     [](Graphics& g, const Textures& t, RenderGL& r) {
         // Fractional clip edges show how the clip rectangle is rounded to whole pixels.
         g.SetClipRect({20.5f, 10.2f, 50.9f, 40.5f});
         g.DrawImage(t.image(t.checker), DestRect{{0, 0, 96, 72}});
         g.ResetClipRect();
         g.SetColor(1, 1, 0, 1);
         g.DrawLine({4, 90}, {150, 70});
         // A counter-clockwise triangle is culled; the clockwise one next to it is drawn.
         auto* cache = r.vertexCacheOf<SVertexGeom>();
         SVertexGeom* v = nullptr;
         Allocation a;
         if (cache->AllocateTyped(6, v, a) != CV_OK)
             return;
         const std::uint32_t c = 0xFFFF40FFu;
         v[0] = {100, 10, 0, c}, v[1] = {100, 50, 0, c}, v[2] = {140, 10, 0, c}; // counter-clockwise
         v[3] = {100, 60, 0, c}, v[4] = {140, 60, 0, c}, v[5] = {100, 100, 0, c}; // clockwise
         // a.first is the position of the allocated vertices within the cache's buffer, and it is
         // passed as the start of the draw.
         g.DrawCustom(PrimTriangleList, v, VertexFormatAt(SVertexGeom::formatIndex()), a.first, 6,
                      static_cast<VertexBufferImpl*>(a.buffer), 0, 0, nullptr, nullptr);
     }},
    {"render_target",
     [](Graphics& g, const Textures& t, RenderGL& r) {
         // A 48 x 32 target is filled first and then drawn back twice; it is moved into
         // gKeepUntilReplayed because the drawing is only recorded here and is replayed after this
         // function returns.
         std::unique_ptr<RenderTarget> inner;
         if (r.CreateRenderTarget(48, 32, inner) != CV_OK)
             return;
         {
             // Its scope ends before the target is drawn back, so all drawing into inner is
             // recorded ahead of its use.
             Graphics into(*inner);
             (void)into.Clear(ClearTarget, Color4(0.3f, 0.0f, 0.3f, 1.0f));
             into.DrawImage(t.image(t.glyph)).Translate(4, 4);
             into.SetColor(0, 1, 1, 1);
             into.FillRect({36, 20, 10, 10});
         }
         // Drawn back scaled, centred, and a second time rotated: the glyph must stay upright.
         (void)g.DrawRenderTarget(*inner, 50, 40, 1.5f, 1.5f);
         g.DrawImage(r.RenderTargetImage(*inner)).SetAnchor(AnchorCenter, AnchorCenter).RotateDegrees(90).Translate(125, 60);
         gKeepUntilReplayed.push_back(std::move(inner));
     }},
    {"transforms",
     [](Graphics& g, const Textures& t, RenderGL&) {
         // Top row: plain, mirrored horizontally, mirrored vertically; below it, a centred
         // rotation and a non-uniform scale followed by a rotation.
         const TextureImage f = t.image(t.glyph);
         g.DrawImage(f).Translate(8, 8);
         g.DrawImage(f).SetFlip(true, false).Translate(48, 8);
         g.DrawImage(f).SetFlip(false, true).Translate(88, 8);
         g.DrawImage(f).SetAnchor(AnchorCenter, AnchorCenter).RotateDegrees(30).Translate(40, 60);
         g.DrawImage(f).SetAnchor(AnchorCenter, AnchorCenter).Scale(0.5f, 2.0f).RotateDegrees(-45).Translate(110, 60);
         // Mirrored by a negative scale, the quad turns counter-clockwise and is culled (mirror with SetFlip).
         g.DrawImage(t.image(t.checker)).Scale(-1, 1).Translate(150, 70);
     }},
    {"atlas_layers",
     [](Graphics& g, const Textures& t, RenderGL&) {
         // Cells (0,0), (1,0), (0,1) and (1,1) from left to right, 38 pixels apart, so 32-pixel
         // cells leave 6-pixel gaps.
         for (int i = 0; i < 4; ++i)
             g.DrawImage(t.cell(i % 2, i / 2)).Translate(8.0f + 38.0f * float(i), 8);
         g.DrawImage(t.cell(1, 1)).SetAnchor(AnchorCenter, AnchorCenter).Scale(1.5f).RotateDegrees(45).Translate(40, 70);
         // The source rectangle is relative to the cell, so 0..16 picks the cell's left half.
         g.DrawImage(t.cell(0, 1), SourceRect{{0, 0, 16, 32}}).Translate(90, 50); // left half of one cell
         g.DrawImage(t.cell(1, 0)).SetFlip(true, true).Translate(120, 50);
     }},
};

} // namespace

TEST_F(GoldenImageTest, ScenesMatchTheStoredPictures)
{
    // In update mode each scene's picture is written and no comparison is done; otherwise a
    // missing golden fails the test with a hint.
    const bool update = std::getenv("FENROW_UPDATE_GOLDENS") != nullptr;
    const auto dir = goldenDir();
    for (const Scene& s : kScenes)
    {
        SCOPED_TRACE(s.name);
        const Picture got = renderScene(160, 120, [&](Graphics& g) { s.draw(g, *sTex, *sRender); });
        ASSERT_EQ(got.w, 160);
        const std::string path = (dir / (std::string(s.name) + ".png")).string();
        if (update)
        {
            std::filesystem::create_directories(dir);
            ASSERT_TRUE(savePng(got, path)) << path;
            continue;
        }
        Picture want;
        ASSERT_TRUE(loadPng(path, want)) << "missing golden " << path << " (FENROW_UPDATE_GOLDENS=1 writes it)";
        ASSERT_EQ(want.w, got.w);
        ASSERT_EQ(want.h, got.h);
        // A pixel fails if any channel is off by more than 3; up to 8 such pixels are tolerated.
        // On failure the actual picture is saved to the temp directory so it can be compared by
        // eye.
        const int bad = differingPixels(got, want, 3);
        if (bad > 8)
            savePng(got, (std::filesystem::temp_directory_path() / (std::string(s.name) + "-actual.png")).string());
        EXPECT_LE(bad, 8) << "pixels off by more than 3 in " << path;
    }
}

TEST_F(GoldenImageTest, BlendModesFollowTheAlphaRule)
{
    // Straight checks of single pixels: colour factors per mode, and target alpha = src + dst.
    struct Case
    {
        BlendMode mode;
        Color4 dst;
        Color4 src;
        std::uint32_t expected;
    };
    // Worked values for red at 0.5 over blue at 0.25. Alpha blending gives rgb 0.5 * src + 0.5 *
    // dst = (0.5, 0, 0.5), i.e. 128, 0, 128, with alpha 0.5 + 0.25 = 0.75, i.e. 191. Additive
    // gives 0.5 * src + dst = (0.5, 0, 1), i.e. 128, 0, 255. Opaque keeps the source, 255, 0, 0,
    // with alpha 128.
    const Case cases[] = {
        {BlendOpaque, Color4(0, 0, 1, 0.25f), Color4(1, 0, 0, 0.5f), argb(128, 255, 0, 0)},
        {BlendAlpha, Color4(0, 0, 1, 0.25f), Color4(1, 0, 0, 0.5f), argb(191, 128, 0, 128)},
        {BlendAdditive, Color4(0, 0, 1, 0.25f), Color4(1, 0, 0, 0.5f), argb(191, 128, 0, 255)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        std::unique_ptr<RenderTarget> target;
        ASSERT_EQ(sRender->CreateRenderTarget(8, 8, target), CV_OK);
        ASSERT_TRUE(sRender->BeginFrame());
        ASSERT_EQ(sRender->RecordBeginScene(), CV_OK);
        {
            Graphics g(*target);
            ASSERT_EQ(g.Clear(ClearTarget, c.dst), CV_OK);
            g.SetBlendMode(c.mode);
            g.SetColor(c.src);
            g.FillRect({0, 0, 8, 8});
        }
        ASSERT_EQ(sRender->RecordEndScene(), CV_OK);
        ASSERT_EQ(sRender->RecordPresent(), CV_OK);
        ASSERT_EQ(sRender->Playback(), CV_OK);
        Picture p;
        ASSERT_EQ(sRender->ReadPixels(target.get(), p.argb, p.w, p.h), CV_OK);
        // Reads the centre pixel (4, 4) at row-major index 36, away from the edges; each channel
        // may differ by 2.
        const std::uint32_t got = p.argb[4 * 8 + 4];
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 2) << std::hex << got;
    }
}

TEST_F(GoldenImageTest, LongQuadBatchesDrawEveryQuadOnceAcrossFrames)
{
    // 4 x 4 quads on a 40 x 30 grid, one batch per frame far longer than one indexed draw piece.
    // Frame 1 fills the cells whose index is a multiple of 3, frame 2 the cells one further on, so
    // a piece drawn at the wrong index offset or vertices left over from frame 1 show up as wrong
    // cells. Frame 2 rewrites the buffers that frame 1 used, after the device has finished it.
    const auto colourOf = [](int frame, int cell) {
        // The blue channel is 60 in frame 0 and 160 in frame 1, so a quad left over from the other
        // frame cannot pass. For example, colourOf(0, 3) gives r 151, g 73, b 60.
        return Color4(float((cell * 37 + frame * 90) % 200 + 40) / 255.0f, float((cell * 11) % 200 + 40) / 255.0f,
                      float(frame * 100 + 60) / 255.0f, 1.0f);
    };
    const Color4 background(0.1f, 0.1f, 0.15f, 1.0f);
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        const Picture got = renderScene(160, 120, [&](Graphics& g) {
            // 1200 cells form a 40 x 30 grid of 4-pixel quads, so each frame draws 400 quads in
            // one batch.
            for (int cell = frame; cell < 1200; cell += 3)
            {
                g.SetColor(colourOf(frame, cell));
                g.DrawImage(sTex->image(sTex->white)).Translate(float(cell % 40) * 4, float(cell / 40) * 4);
            }
        });
        ASSERT_EQ(got.w, 160);
        int wrong = 0;
        // Stops after 5 wrong cells so that a broken batch does not flood the output.
        for (int cell = 0; cell < 1200 && wrong < 5; ++cell)
        {
            const Color4 c = cell % 3 == frame ? colourOf(frame, cell) : background;
            // Adding 0.5 rounds to the nearest 8-bit value, as the target stores it.
            const std::uint32_t want = argb(255, int(c.r * 255.0f + 0.5f), int(c.g * 255.0f + 0.5f), int(c.b * 255.0f + 0.5f));
            // Samples each cell two pixels in, away from the quad edges: cell 41 is read at (6,
            // 6).
            const std::uint32_t pixel = got.argb[std::size_t((cell / 40) * 4 + 2) * 160 + std::size_t((cell % 40) * 4 + 2)];
            // Only shifts 0, 8 and 16 are checked, i.e. blue, green and red; alpha is not
            // compared.
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((pixel >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2)
                {
                    ADD_FAILURE() << "cell " << cell << ": 0x" << std::hex << pixel << ", want 0x" << want;
                    ++wrong;
                    break;
                }
        }
    }
}
