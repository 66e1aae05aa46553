#include "td/Shell/SidePanels.h"

#include "Core/App/Log.h"
#include "Core/App/WideText.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Resource/Image.h"
#include "td/Manifest/TDDataManifest.h"

namespace {

constexpr float kPictureWidth = 1024.0f;

} // namespace

SidePanels::SidePanels() = default;
SidePanels::~SidePanels() = default;

bool SidePanels::marginsVisible(const app::FloatRect& visible)
{
    return visible.height > 0.0f && (visible.x < -0.5f || visible.x + visible.width > kPictureWidth + 0.5f);
}

void SidePanels::load(render::TextureFactory* textures)
{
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
    return loaded() && mLeft->height() > 0;
}

void SidePanels::draw(render::Graphics& g, render::TextureFactory* textures, const app::FloatRect& visible)
{
    if (!marginsVisible(visible) || !ready(textures))
        return;
    const float scale = visible.height / static_cast<float>(mLeft->height());
    const float lw = static_cast<float>(mLeft->width()) * scale;
    const float rw = static_cast<float>(mRight->width()) * scale;
    g.DrawImage(render::textureImageOf(*mLeft),
                render::DestRect{math::Rect{-lw, 0.0f, lw, static_cast<float>(mLeft->height()) * scale}});
    g.DrawImage(render::textureImageOf(*mRight),
                render::DestRect{math::Rect{kPictureWidth, 0.0f, rw, static_cast<float>(mRight->height()) * scale}});
}
