#pragma once
// TDSplashScreens: the start-up logos listed in "logo/logo.ini", on the backdrop "logo/backdrop"
// (black when it is missing). Each logo fades in (0.5 s), holds (1.5 s) and fades out (0.5 s),
// centred on the visible area; the backdrop comes up out of black with the first logo and goes
// down with the last. A press skips the current logo and on the last one ends the splash. When
// all have been shown the window closes and the main menu opens. The backdrop and each logo's
// picture are read when they first show (not in the all-black first frame); the frame that
// read one counts as an ordinary frame, so no fade is cut short by the reading. On a window wider
// than the widest logical screen the backdrop spans the whole window, its side bars included.

#include "Core/App/ScreenLayout.h"
#include "Core/Render/MathTypes.h"
#include "td/Shell/HUDWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace render {
class Image;
}

struct SplashLogo
{
    std::wstring name;                    // the image's path in the data folder ("logo/...")
    bool imageTried = false;              // read when the logo is first drawn
    std::unique_ptr<render::Image> image; // null until then, or when it cannot be read
    int phase = 0;
    float time = 0.0f;
};

class TDSplashScreens : public HUDWindow
{
public:
    /// Reads "logo/logo.ini" from the data folder (missing: no logos).
    TDSplashScreens();
    /// Builds the logos from the file's text (tests).
    explicit TDSplashScreens(const std::string& iniText);
    ~TDSplashScreens() override;

    /// The image names a logo.ini text lists, in order.
    static std::vector<std::wstring> parseLogoList(const std::string& iniText);

    void update(float dt) override;
    /// The current logo (read now when it was not), then the fade.
    void draw(render::Graphics& g) override;
    /// Skips the current logo; "done" when that was the last.
    std::wstring nameAt(float x, float y) override;
    void onClosed() override;

    /// How a frame of the splash is faded: the logo's opacity and the black laid over
    /// everything (the backdrop and the logo).
    struct Fade
    {
        float logo = 1.0f;
        float black = 0.0f;
    };
    /// The fade of logo 'index' of 'count' in its phase (0 in, 1 hold, 2 out) after 'time' s.
    static Fade fadeOf(int index, int count, int phase, float time);

    /// The part of the backdrop picture (iw x ih texels) that shows in each side bar of a
    /// pillarboxed layout, when the picture spans the whole window: empty for other layouts.
    struct BarPiece
    {
        math::Rect source; // texels
        math::Rect dest;   // the bar's own units
    };
    static std::vector<BarPiece> barPieces(const app::ScreenLayout& layout, float iw, float ih);
    /// The window's width in logical units (the visible area's on a layout without side bars).
    static float windowWidth(const app::ScreenLayout& layout);
    /// Draws the side bars while a splash shows: the rest of its backdrop, faded as the picture
    /// between them is. False when no splash shows (the bars are then the caller's to draw).
    static bool drawBars(render::Graphics& g, const app::ScreenLayout& layout);

    std::vector<SplashLogo> logos;
    int current = 0;

private:
    void build(const std::string& iniText);

    std::unique_ptr<render::Image> mBackdrop;
    bool mBackdropTried = false;
    bool mReadPictures = false; // the last draw read a picture: the next update's time is clamped
    float mBlack = 1.0f;        // the black laid over the last frame drawn
    float mWindowWidth = 0.0f;  // logical; known from the bars once they have been drawn
};
