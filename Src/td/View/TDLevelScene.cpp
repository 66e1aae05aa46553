/*
 * Turns a level's layered picture folder and its build spots into one list of drawables sorted by
 * order key. build decodes each layer to learn whether it is fully opaque or which banded pieces
 * hold visible pixels, then adds a drawable per spot and per spot icon, stable-sorts them and
 * records where each spot's drawable landed. syncSpots and spotDrawable rely on that record, so
 * they are meaningful only between a build and the next build or clear.
 */
#include "td/View/TDLevelScene.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/PathUtil.h"
#include "Core/Resource/Image.h"
#include "Core/Resource/ImageLoader.h"
#include "Core/Resource/Texture.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Data/GameConstants.h"
#include "td/Data/DataFiles.h"
#include "td/Data/TDResources.h"
#include "td/View/TDViewArt.h"

#include <algorithm>
#include <cmath>

namespace {

/// A static layer whose alpha mask is set on a 32-unit grid over the whole picture is taken as
/// fully covering: the background, drawn without blending.
bool coversItsRectangle(const render::Image& image)
{
    // Samples the mask every 32 units from the top-left, then the bottom-right pixel: a 100x100
    // picture is tested at 0, 32, 64 and 96 on each axis, then at (99, 99).
    const int w = image.width();
    const int h = image.height();
    if (w < 64 || h < 64)
        return false;
    for (int y = 0; y < h; y += 32)
        for (int x = 0; x < w; x += 32)
            if (!image.hitTest(x, y))
                return false;
    return image.hitTest(w - 1, h - 1);
}

/// The most rows a layer's mirrored hem fills (a picture far shorter than the screen is not
/// stretched out this way).
constexpr float kMaxHem = 16.0f;
/// Pieces that cover more than this share of their layer are not worth the extra quads.
constexpr float kWholeShare = 0.9f;

/// What a layer covers, from its decoded pixels (see layerCoverage). False when the pixels cannot
/// be read (the layer is then drawn whole).
bool measureCoverage(file::ImageContainer& container, const std::wstring& layer, int top, bool& opaque,
                     std::vector<base::ImageRect>& pieces)
{
    // index receives which image extension matched the layer; a layer kept in an atlas has no own
    // pixels to read, so it gives false.
    int index = 0;
    std::unique_ptr<file::ImageFileInfo> info = container.openLayer(layer, file::imageExtensions(), &index);
    if (!info || info->inAtlas)
        return false;
    std::unique_ptr<base::Stream> stream = info->openStream();
    if (!stream)
        return false;
    const file::ExtensionList& list = file::imageExtensions();
    // The matched extension picks the decoder; an out-of-range index or an empty entry falls back
    // to the layer name's own extension.
    const std::wstring extension = index >= 0 && static_cast<size_t>(index) < list.size() && !list[size_t(index)].empty()
                                       ? list[static_cast<size_t>(index)]
                                       : file::extensionOf(layer);
    CVResultEnum opened = CV_FAIL;
    std::unique_ptr<render::ImageData> image = render::ImageLoader::instance().create(*stream, extension, info.get(), &opened);
    // Only ARGB32 matches the 4-bytes-per-pixel layout layerCoverage reads; other formats make the
    // layer draw whole.
    if (!image || opened != CV_OK || image->format() != render::PixelFormat::ARGB32)
        return false;
    const int w = image->width();
    const int h = image->height();
    std::vector<std::uint8_t> bytes(image->byteSize());
    render::AlphaMask mask;
    if (image->copyPixels(bytes.data(), static_cast<size_t>(w) * 4, mask) != CV_OK)
        return false;
    layerCoverage(bytes.data(), w, h, top, opaque, pieces);
    return true;
}

bool isStaticName(const std::wstring& name)
{
    // Names starting with '$', '^' or '#' belong to sorted, above-ground and spot drawables, so
    // they never count as static layers.
    return !name.empty() && name[0] != L'$' && name[0] != L'^' && name[0] != L'#';
}

const render::Image* spotPicture(TDResources& resources, const BuildSpot& spot)
{
    // An open spot shows the shared open picture, any other spot its own; a missing frame gives
    // null.
    const std::string& name = spot.open ? std::string("spots/s") : spot.picture;
    const TDFrameEntry* frame = resources.findFrame(L"td/spots", td::widen(name), L"");
    return frame ? frame->image : nullptr;
}

} // namespace

void layerCoverage(const std::uint8_t* bgra, int width, int height, int top, bool& opaque,
                   std::vector<base::ImageRect>& pieces)
{
    pieces.clear();
    // True only for a non-empty picture until some alpha below 255 is seen; an opaque picture ends
    // with no pieces.
    opaque = width > 0 && height > 0;
    const auto alpha = [&](int x, int y) {
        return bgra[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
    };
    std::vector<std::uint8_t> used(static_cast<size_t>(std::max(width, 0)));
    // Band edges at the rows whose screen row top + y is a multiple of kCoverageBand.
    const int shift = ((top % kCoverageBand) + kCoverageBand) % kCoverageBand;
    for (int bandTop = 0, bottom = 0; bandTop < height; bandTop = bottom)
    {
        // Each band ends at the next screen multiple of kCoverageBand: with top 13 the shift is 5,
        // so the first band is rows 0..2 (screen 13..15) and the next starts at row 3, screen 16.
        bottom = std::min(height, bandTop - (bandTop + shift) % kCoverageBand + kCoverageBand);
        std::fill(used.begin(), used.end(), 0);
        for (int y = bandTop; y < bottom; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::uint8_t a = alpha(x, y);
                opaque = opaque && a == 255;
                used[static_cast<size_t>(x)] |= a != 0 ? 1 : 0;
            }
        // Runs of columns with a visible pixel; a gap narrower than kCoverageGap stays inside.
        for (int x = 0; x < width;)
        {
            if (!used[static_cast<size_t>(x)])
            {
                ++x;
                continue;
            }
            const int start = x;
            int end = x + 1; // one past the last visible column so far
            // A run continues while fewer than kCoverageGap empty columns follow its last visible
            // one: visible 0..9 and 30..39 around a 20-column gap give one piece 0..39; a
            // 24-column gap splits them.
            for (int gap = 0; x < width && gap < kCoverageGap; ++x)
            {
                if (used[static_cast<size_t>(x)])
                    end = x + 1, gap = 0;
                else
                    ++gap;
            }
            pieces.push_back({float(start), float(bandTop), float(end - start), float(bottom - bandTop)});
            x = end;
        }
    }
    if (opaque)
        pieces.clear();
}

TDSceneDrawable::TDSceneDrawable() = default;
TDSceneDrawable::~TDSceneDrawable() = default;
TDSceneDrawable::TDSceneDrawable(TDSceneDrawable&&) noexcept = default;
TDSceneDrawable& TDSceneDrawable::operator=(TDSceneDrawable&&) noexcept = default;

TDLevelScene::TDLevelScene() = default;
TDLevelScene::~TDLevelScene() = default;

void TDLevelScene::clear()
{
    drawables.clear();
    mSpotSlots.clear();
    folder.clear();
}

void TDLevelScene::build(const TDMap& map, render::TextureFactory* textures, TDResources& resources,
                         const TDViewArt& art)
{
    clear();
    folder = map.scene.pictureFolder;
    if (!folder.empty())
    {
        std::unique_ptr<file::ImageContainer> container =
            file::openImageContainer(file::FileManager::instance(), td::widen(folder));
        // With no container the layer loop below never runs, so only the spot drawables are built.
        if (!container)
            CV_LOG_ERROR(L"level picture '%s' cannot be opened; the map is drawn without it\n", td::widen(folder));
        for (int i = 0; container && i < container->layerCount(); ++i)
        {
            const base::ImageInfo* info = container->layerAt(i);
            TDSceneDrawable d;
            d.name = info->name;
            d.rect = info->rect;
            d.order = static_cast<float>(info->index);
            d.opacity = static_cast<float>(std::clamp(info->opacity, 0, 255)) / 255.0f;
            // Without a texture factory, a picture in the layer or a successful load, the drawable
            // keeps a null image and draws nothing.
            if (info->hasImage && textures &&
                resource::loadImage(textures, info->name, container.get(), d.ownImage) == CV_OK)
                d.image = d.ownImage.get();
            bool covers = false;
            if (d.image && measureCoverage(*container, info->name, static_cast<int>(std::floor(d.rect.y)), covers, d.pieces))
            {
                d.opaque = covers && d.opacity >= 1.0f && isStaticName(d.name);
                // Not worth cutting up when the pieces cover most of it anyway.
                float area = 0.0f;
                for (const base::ImageRect& r : d.pieces)
                    area += r.width * r.height;
                // Pieces are dropped when they total more than kWholeShare of the rectangle: over
                // 9000 square units on a 100x100 layer means drawing it whole.
                if (!covers && d.pieces.empty())
                    d.image = nullptr; // nothing visible in it
                else if (area > kWholeShare * d.rect.width * d.rect.height)
                    d.pieces.clear();
            }
            else
                d.opaque = d.image && d.opacity >= 1.0f && isStaticName(d.name) && coversItsRectangle(*d.image);
            const float gap = static_cast<float>(td::kDesignHeight) - (d.rect.y + d.rect.height);
            // A hem goes only to an opaque layer starting at or above the top whose bottom stops
            // short of kDesignHeight by at most kMaxHem rows and no more than its height: 8 rows
            // short gives hem 8, 20 short gives none.
            if (d.opaque && d.rect.y <= 0.0f && gap > 0.0f && gap <= kMaxHem && gap <= d.rect.height)
                d.hem = gap;
            drawables.push_back(std::move(d));
        }
    }

    for (size_t i = 0; i < map.spots.size(); ++i)
    {
        const BuildSpot& spot = map.spots[i];
        TDSceneDrawable d;
        // The index in the name and in spotIndex ties this drawable to map.spots[i]; order -1
        // sorts it before every layer whose index is 0 or more.
        d.name = L"#" + std::to_wstring(i);
        d.order = -1.0f;
        d.spotIndex = static_cast<int>(i);
        d.image = spotPicture(resources, spot);
        const float w = d.image ? static_cast<float>(d.image->width()) : 0.0f;
        const float h = d.image ? static_cast<float>(d.image->height()) : 0.0f;
        d.rect = {spot.x - w / 2.0f, spot.y - h / 2.0f, w, h};
        drawables.push_back(std::move(d));

        for (const SpotIcon& icon : spot.icons)
        {
            TDSceneDrawable e;
            e.name = L"##";
            e.order = icon.depth;
            const std::wstring iconName = td::widen(icon.image);
            // Icons come from the interface sprite set first; only a name absent there is loaded
            // as its own file, owned by the drawable.
            e.image = art.picture(iconName);
            if (!e.image && textures && resource::loadImage(textures, iconName, nullptr, e.ownImage) == CV_OK)
                e.image = e.ownImage.get();
            const float iw = e.image ? static_cast<float>(e.image->width()) : 0.0f;
            const float ih = e.image ? static_cast<float>(e.image->height()) : 0.0f;
            e.rect = {static_cast<float>(icon.x) - iw / 2.0f, icon.y - ih / 2.0f, iw, ih};
            drawables.push_back(std::move(e));
        }
    }

    // Stable sorting keeps drawables with equal keys, such as every spot at -1, in the order they
    // were added.
    std::stable_sort(drawables.begin(), drawables.end(),
                     [](const TDSceneDrawable& a, const TDSceneDrawable& b) { return a.order < b.order; });
    // Slots are recorded after the sort, because indices taken before it would point at moved
    // drawables.
    mSpotSlots.assign(map.spots.size(), -1);
    for (size_t i = 0; i < drawables.size(); ++i)
        if (drawables[i].spotIndex >= 0 && static_cast<size_t>(drawables[i].spotIndex) < mSpotSlots.size())
            mSpotSlots[static_cast<size_t>(drawables[i].spotIndex)] = static_cast<int>(i);
}

void TDLevelScene::syncSpots(const TDMap& map, TDResources& resources)
{
    for (size_t i = 0; i < mSpotSlots.size() && i < map.spots.size(); ++i)
    {
        TDSceneDrawable* d = spotDrawable(static_cast<int>(i));
        if (!d)
            continue;
        const BuildSpot& spot = map.spots[i];
        d->image = spotPicture(resources, spot);
        bool taken = false;
        // A spot is taken when some tower's spot pointer is the address of this very element of
        // map.spots.
        for (const auto& tower : map.towers)
            taken = taken || tower->spot == &spot;
        d->visible = !taken;
    }
}

TDSceneDrawable* TDLevelScene::spotDrawable(int spotIndex)
{
    if (spotIndex < 0 || static_cast<size_t>(spotIndex) >= mSpotSlots.size() || mSpotSlots[size_t(spotIndex)] < 0)
        return nullptr;
    // The pointer is into the drawables vector, so it stays valid only until that vector is
    // rebuilt, cleared or grows.
    return &drawables[static_cast<size_t>(mSpotSlots[static_cast<size_t>(spotIndex)])];
}

const TDSceneDrawable* TDLevelScene::spotDrawable(int spotIndex) const
{
    return const_cast<TDLevelScene*>(this)->spotDrawable(spotIndex);
}
