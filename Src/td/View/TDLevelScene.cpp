#include "td/View/TDLevelScene.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Resource/Image.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Data/DataFiles.h"
#include "td/Data/TDResources.h"
#include "td/View/TDViewArt.h"

#include <algorithm>

namespace {

/// A static layer whose alpha mask is set on a 32-unit grid over the whole picture is taken as
/// fully covering: the background, drawn without blending.
bool coversItsRectangle(const render::Image& image)
{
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

bool isStaticName(const std::wstring& name)
{
    return !name.empty() && name[0] != L'$' && name[0] != L'^' && name[0] != L'#';
}

const render::Image* spotPicture(TDResources& resources, const BuildSpot& spot)
{
    const std::string& name = spot.open ? std::string("spots/s") : spot.picture;
    const TDFrameEntry* frame = resources.findFrame(L"td/spots", td::widen(name), L"");
    return frame ? frame->image : nullptr;
}

} // namespace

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
            if (info->hasImage && textures &&
                resource::loadImage(textures, info->name, container.get(), d.ownImage) == CV_OK)
                d.image = d.ownImage.get();
            d.opaque = d.image && d.opacity >= 1.0f && isStaticName(d.name) && coversItsRectangle(*d.image);
            drawables.push_back(std::move(d));
        }
    }

    for (size_t i = 0; i < map.spots.size(); ++i)
    {
        const BuildSpot& spot = map.spots[i];
        TDSceneDrawable d;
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
            e.image = art.picture(iconName);
            if (!e.image && textures && resource::loadImage(textures, iconName, nullptr, e.ownImage) == CV_OK)
                e.image = e.ownImage.get();
            const float iw = e.image ? static_cast<float>(e.image->width()) : 0.0f;
            const float ih = e.image ? static_cast<float>(e.image->height()) : 0.0f;
            e.rect = {static_cast<float>(icon.x) - iw / 2.0f, icon.y - ih / 2.0f, iw, ih};
            drawables.push_back(std::move(e));
        }
    }

    std::stable_sort(drawables.begin(), drawables.end(),
                     [](const TDSceneDrawable& a, const TDSceneDrawable& b) { return a.order < b.order; });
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
        for (const auto& tower : map.towers)
            taken = taken || tower->spot == &spot;
        d->visible = !taken;
    }
}

TDSceneDrawable* TDLevelScene::spotDrawable(int spotIndex)
{
    if (spotIndex < 0 || static_cast<size_t>(spotIndex) >= mSpotSlots.size() || mSpotSlots[size_t(spotIndex)] < 0)
        return nullptr;
    return &drawables[static_cast<size_t>(mSpotSlots[static_cast<size_t>(spotIndex)])];
}

const TDSceneDrawable* TDLevelScene::spotDrawable(int spotIndex) const
{
    return const_cast<TDLevelScene*>(this)->spotDrawable(spotIndex);
}
