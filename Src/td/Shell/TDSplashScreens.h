#pragma once
// TDSplashScreens: the start-up logos listed in "logo/logo.ini". Each fades in (0.5 s), holds
// (1.5 s) and fades out (0.5 s), centred on the visible area; a press skips the current logo and
// on the last one ends the splash. When all have been shown the window closes and the main menu
// opens. Each logo's picture is read when that logo is first drawn.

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

    std::vector<SplashLogo> logos;
    int current = 0;

private:
    void build(const std::string& iniText);
};
