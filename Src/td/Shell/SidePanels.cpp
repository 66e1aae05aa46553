/*
 * Works out and draws which columns of the left and right side pictures fill the margins of a
 * visible area wider than the 1024-unit picture, and the side bars of a pillarboxed layout. The
 * static piece functions are pure geometry on picture sizes and need no textures. draw and
 * drawBars first check that something is visible, then load both pictures once through ready, then
 * draw the pieces. Both pictures are scaled by the left picture's height.
 */
#include "td/Shell/SidePanels.h"

#include "Core/App/Log.h"
#include "Core/App/WideText.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Resource/Image.h"
#include "td/Manifest/TDDataManifest.h"

#include <algorithm>

namespace {

constexpr float kPictureWidth = 1024.0f;

} // namespace

SidePanels::SidePanels() = default;
SidePanels::~SidePanels() = default;

bool SidePanels::marginsVisible(const app::FloatRect& visible)
{
    // A zero or negative height counts as nothing shown. The half-unit tolerance keeps a visible
    // area that matches the picture up to rounding from counting as margins.
    return visible.height > 0.0f && (visible.x < -0.5f || visible.x + visible.width > kPictureWidth + 0.5f);
}

std::vector<SidePiece> SidePanels::marginPieces(const app::FloatRect& visible, Size left, Size right)
{
    std::vector<SidePiece> pieces;
    if (!marginsVisible(visible) || left.height <= 0.0f)
        return pieces;
    const float k = visible.height / left.height; // logical units per texel
    // Example: visible {-171, 0, 1366, 768} with a 400x768 left picture gives k = 1 and shownLeft
    // = 171, so texels 229..400 are drawn at -171..0. The right side likewise takes texels 0..171
    // to 1024..1195. The min caps a margin wider than the picture at the picture's width.
    const float shownLeft = std::min(left.width, std::max(0.0f, -visible.x) / k);
    if (shownLeft > 0.0f)
        pieces.push_back({false,
                          {left.width - shownLeft, 0.0f, shownLeft, left.height},
                          {-shownLeft * k, 0.0f, shownLeft * k, left.height * k}});
    const float shownRight = std::min(right.width, std::max(0.0f, visible.x + visible.width - kPictureWidth) / k);
    if (shownRight > 0.0f)
        pieces.push_back({true, {0.0f, 0.0f, shownRight, right.height}, {kPictureWidth, 0.0f, shownRight * k, right.height * k}});
    return pieces;
}

std::vector<SidePiece> SidePanels::barPieces(const app::ScreenLayout& layout, Size left, Size right)
{
    std::vector<SidePiece> pieces;
    const app::FloatRect& visible = layout.visibleArea;
    if (!layout.barsEnabled || !layout.sideBars || left.height <= 0.0f || visible.height <= 0.0f)
        return pieces;
    const float k = visible.height / left.height; // logical units per texel
    // The bars run the full height of the window: their height is the picture's height in
    // their own units, so one texel is (bar height / picture height) of them.
    const app::FloatRect& leftBar = layout.bars[0];
    const app::FloatRect& rightBar = layout.bars[1];
    // s converts texels to bar units, as k converts them to logical units; a bar of zero height
    // gives no pieces.
    const float s = leftBar.height / left.height;
    if (s <= 0.0f)
        return pieces;
    // leftRest counts the columns outside those the margin already shows. The bar takes up to its
    // own width of them and is right-aligned so it meets the margin. Example: a 400-wide picture
    // with 171 shown leaves 229, and a bar 100 wide at s = 1 takes texels 129..229.
    const float leftRest = left.width - std::min(left.width, std::max(0.0f, -visible.x) / k);
    const float leftTexels = std::min(leftRest, leftBar.width / s);
    if (leftTexels > 0.0f)
        pieces.push_back({false,
                          {leftRest - leftTexels, 0.0f, leftTexels, left.height},
                          {leftBar.x + leftBar.width - leftTexels * s, leftBar.y, leftTexels * s, left.height * s}});
    const float rightShown =
        std::min(right.width, std::max(0.0f, visible.x + visible.width - kPictureWidth) / k);
    // The right bar continues from the column after the margin's last one and starts at the bar's
    // left edge. Bar width beyond the picture gets no piece.
    const float rightTexels = std::min(right.width - rightShown, rightBar.width / s);
    if (rightTexels > 0.0f)
        pieces.push_back({true,
                          {rightShown, 0.0f, rightTexels, right.height},
                          {rightBar.x, rightBar.y, rightTexels * s, right.height * s}});
    return pieces;
}

void SidePanels::load(render::TextureFactory* textures)
{
    // Set before the attempt, so a failed load is not retried and its error is logged only once.
    mTried = true;
    const std::wstring path = app::wideFromUtf8(td::manifest::kSidePictures);
    std::unique_ptr<file::ImageContainer> folder = file::openImageContainer(file::FileManager::instance(), path);
    if (!folder || !folder->isValid())
    {
        CV_LOG_ERROR(L"side pictures '%s' cannot be opened: wide screens keep black margins\n", path);
        return;
    }
    for (auto [name, image] : {std::pair{L"l", &mLeft}, std::pair{L"r", &mRight}})
    {
        const base::ImageInfo* info = folder->layerInfo(name);
        if (!info || !info->hasImage || resource::loadImage(textures, info->name, folder.get(), *image) != CV_OK)
        {
            CV_LOG_ERROR(L"side pictures '%s': layer '%s' cannot be loaded: wide screens keep black margins\n", path,
                         name);
            // Either layer failing drops both, so loaded() stays false and no half-filled margins
            // are drawn.
            mLeft.reset();
            mRight.reset();
            return;
        }
    }
}

bool SidePanels::ready(render::TextureFactory* textures)
{
    if (!textures)
        return false;
    if (!mTried)
        load(textures);
    // A left picture of zero height is refused because its height divides every scale.
    return loaded() && mLeft->height() > 0;
}

SidePanels::Size SidePanels::leftSize() const
{
    return {static_cast<float>(mLeft->width()), static_cast<float>(mLeft->height())};
}

SidePanels::Size SidePanels::rightSize() const
{
    return {static_cast<float>(mRight->width()), static_cast<float>(mRight->height())};
}

void SidePanels::drawPieces(render::Graphics& g, const std::vector<SidePiece>& pieces)
{
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (const SidePiece& piece : pieces)
        g.DrawImage(render::textureImageOf(piece.right ? *mRight : *mLeft), render::SourceRect{piece.source},
                    render::DestRect{piece.dest});
}

void SidePanels::draw(render::Graphics& g, render::TextureFactory* textures, const app::FloatRect& visible)
{
    if (!marginsVisible(visible) || !ready(textures))
        return;
    drawPieces(g, marginPieces(visible, leftSize(), rightSize()));
}

void SidePanels::drawBars(render::Graphics& g, render::TextureFactory* textures, const app::ScreenLayout& layout)
{
    if (!layout.barsEnabled)
        return;
    // Bars are filled black first, so any part the pictures do not reach stays black, even when
    // the pictures are missing.
    g.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (const app::FloatRect& bar : layout.bars)
        g.FillRect({bar.x, bar.y, bar.width, bar.height});
    if (layout.sideBars && marginsVisible(layout.visibleArea) && ready(textures))
        drawPieces(g, barPieces(layout, leftSize(), rightSize()));
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}
