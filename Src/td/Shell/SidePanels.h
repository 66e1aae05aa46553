#pragma once
// The side pictures (layers "l" and "r" of "td/data/sides"): carved pillars that fill the margins
// beside the 1024-wide picture when the window shows more of the logical screen (up to 1366
// wide). They are read the first time a margin is visible; when they cannot be read the margins
// stay black (logged once).
//
//   SidePanels sides;
//   sides.draw(g, textures, game.visibleArea());   // nothing at 1024 wide

#include "Core/App/ScreenLayout.h"

#include <memory>

namespace render {
class Graphics;
class Image;
class TextureFactory;
} // namespace render

class SidePanels
{
public:
    SidePanels();
    ~SidePanels();

    /// The left picture with its top-right corner at (0, 0), the right one with its top-left
    /// corner at (1024, 0), both scaled by (visible height / left picture height), when the
    /// visible area reaches beyond the 1024-wide picture.
    void draw(render::Graphics& g, render::TextureFactory* textures, const app::FloatRect& visible);
    /// Whether both pictures are in memory (after the first draw that needed them).
    bool loaded() const { return mLeft && mRight; }

    /// Whether a visible area shows margins beside the 1024-wide picture.
    static bool marginsVisible(const app::FloatRect& visible);

private:
    void load(render::TextureFactory* textures);
    /// Loads on first use; false when the pictures are not there.
    bool ready(render::TextureFactory* textures);

    std::unique_ptr<render::Image> mLeft;
    std::unique_ptr<render::Image> mRight;
    bool mTried = false;
};
