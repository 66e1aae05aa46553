#pragma once
// The level's picture as the battle draws it: one drawable per layer of the level's layered folder
// (name, rectangle, picture, order key), a drawable per build spot named "#" + index (order key
// -1), and the spot's boost icons named "##". Drawables are kept sorted by order key. The scene is
// rebuilt for every level; the battle map keeps the rules, the scene only the pictures.

#include "Core/File/ImageInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {
class Image;
class TextureFactory;
} // namespace render
class TDMap;
class TDResources;
class TDViewArt;

struct TDSceneDrawable
{
    TDSceneDrawable();
    ~TDSceneDrawable();
    TDSceneDrawable(TDSceneDrawable&&) noexcept;
    TDSceneDrawable& operator=(TDSceneDrawable&&) noexcept;

    std::wstring name;
    base::ImageRect rect;
    const render::Image* image = nullptr; // ownImage, or a picture of the sprite registry
    std::unique_ptr<render::Image> ownImage;
    float order = 0.0f;
    float opacity = 1.0f;
    bool visible = true;
    /// The layer covers its rectangle completely (no transparent pixel): drawn without blending.
    bool opaque = false;
    int spotIndex = -1; // the build spot of a "#" drawable
    /// For a layer with transparent parts: the parts of it (in its own pixels) that have a
    /// visible pixel (layerCoverage). Empty: draw the whole picture.
    std::vector<base::ImageRect> pieces;
    /// Rows between the bottom of an opaque layer and the bottom of the screen (the battle picture
    /// is 760 high, the screen 768): filled with the layer's last rows mirrored, so the ground
    /// runs on under the HUD's gaps. 0 for every other layer.
    float hem = 0.0f;

    float centreX() const { return rect.x + rect.width / 2.0f; }
    float centreY() const { return rect.y + rect.height / 2.0f; }
};

/// Rows per band and the widest transparent gap kept inside a piece (layerCoverage).
constexpr int kCoverageBand = 8;
constexpr int kCoverageGap = 24;

/// What a picture's pixels (width x height, 4 bytes each with alpha last, rows packed) cover:
/// `opaque` when every pixel is fully opaque (no pieces then); otherwise the parts with a visible
/// pixel, as bands of kCoverageBand rows each cut to the runs of columns that have one. The bands
/// start where the row's screen position top + y is a multiple of kCoverageBand, so their edges
/// fall on the rasteriser's pixel blocks.
void layerCoverage(const std::uint8_t* bgra, int width, int height, int top, bool& opaque,
                   std::vector<base::ImageRect>& pieces);

class TDLevelScene
{
public:
    TDLevelScene();
    ~TDLevelScene();

    /// Reads the map's picture folder and lays out its spots. A folder that cannot be opened
    /// leaves only the spots (logged); a layer without a picture is kept but draws nothing.
    void build(const TDMap& map, render::TextureFactory* textures, TDResources& resources, const TDViewArt& art);
    void clear();

    /// Spot drawables follow the battle: an open spot shows the open picture, a spot with a tower
    /// on it is hidden.
    void syncSpots(const TDMap& map, TDResources& resources);
    TDSceneDrawable* spotDrawable(int spotIndex);
    const TDSceneDrawable* spotDrawable(int spotIndex) const;

    std::vector<TDSceneDrawable> drawables;
    std::string folder;

private:
    std::vector<int> mSpotSlots; // drawable index of each spot
};
