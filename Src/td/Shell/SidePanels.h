#pragma once
// The side pictures (layers "l" and "r" of "td/data/sides"): the castle gallery beside the
// 1024-wide picture. Each picture's inner edge (the right edge of "l", the left edge of "r")
// meets the picture; a window that shows more of the logical screen (up to 1366 wide) shows
// their inner columns in its margins, and a still wider window (21:9 and beyond, where the
// logical screen is pillarboxed) shows the columns further out in its bars, so that margin and
// bar read as one continuous picture. Bars wider than the pictures stay black at their outer
// ends. The pictures are read the first time a margin is visible; when they cannot be read the
// margins and bars stay black (logged once).
//
//   SidePanels sides;
//   sides.draw(g, textures, game.visibleArea());        // inside the logical picture
//   sides.drawBars(g, textures, game.screenLayout());   // in the bars, after the picture

#include "Core/App/ScreenLayout.h"
#include "Core/Render/MathTypes.h"

#include <memory>
#include <vector>

namespace render {
class Graphics;
class Image;
class TextureFactory;
} // namespace render

/// A share of one side picture: the texels taken from it and where they are drawn.
struct SidePiece
{
    bool right = false; // the right picture ("r"), else the left ("l")
    math::Rect source;  // texels of the picture
    math::Rect dest;    // logical units (margins) or the bars' own units (bars)
};

class SidePanels
{
public:
    /// A picture's size in texels.
    struct Size
    {
        float width = 0.0f;
        float height = 0.0f;
    };

    SidePanels();
    ~SidePanels();

    /// The inner columns of both pictures in the margins of the visible area, scaled by
    /// (visible height / left picture height).
    void draw(render::Graphics& g, render::TextureFactory* textures, const app::FloatRect& visible);
    /// The columns further out in the side bars of a pillarboxed layout (nothing for other
    /// layouts); the rest of each bar is black.
    void drawBars(render::Graphics& g, render::TextureFactory* textures, const app::ScreenLayout& layout);
    /// Whether both pictures are in memory (after the first draw that needed them).
    bool loaded() const { return mLeft && mRight; }

    /// Whether a visible area shows margins beside the 1024-wide picture.
    static bool marginsVisible(const app::FloatRect& visible);
    /// The pieces that fill the margins of the visible area (logical units).
    static std::vector<SidePiece> marginPieces(const app::FloatRect& visible, Size left, Size right);
    /// The pieces that fill the side bars of a layout (in the bars' units): each picture goes on
    /// outwards from the columns its margin shows, at the scale the picture has on screen.
    static std::vector<SidePiece> barPieces(const app::ScreenLayout& layout, Size left, Size right);

private:
    void load(render::TextureFactory* textures);
    /// Loads on first use; false when the pictures are not there.
    bool ready(render::TextureFactory* textures);
    void drawPieces(render::Graphics& g, const std::vector<SidePiece>& pieces);
    Size leftSize() const;
    Size rightSize() const;

    std::unique_ptr<render::Image> mLeft;
    std::unique_ptr<render::Image> mRight;
    bool mTried = false;
};
