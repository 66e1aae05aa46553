/*
 * Wraps a counted texture reference as a drawable image. At construction it takes the pixel size
 * and, for a layer placed in an atlas, the UV offset and scale from the resource's atlas
 * rectangle. texture, hitTest and hitSpan then resolve to the atlas's device texture and shift
 * pixel coordinates by maskOrigin. loadImage fetches or loads the resource and builds the Image.
 */
#include "Core/Resource/Image.h"

#include "Core/File/ImageContainer.h"

#include <cmath>

namespace render {

Image::Image(resource::TextureHandle texture) : mTexture(std::move(texture))
{
    const resource::ResourceTexture* tex = mTexture.get();
    if (!tex)
        return;
    // When the atlas or its device texture is missing, the image falls back to the texture's own
    // device texture below.
    if (tex->inAtlas && tex->atlas() && tex->atlas()->deviceTexture())
    {
        const Texture* atlas = tex->atlas()->deviceTexture();
        mSubImage = true;
        mUOffset = tex->atlasRect.x;
        mVOffset = tex->atlasRect.y;
        mUScale = tex->atlasRect.width;
        mVScale = tex->atlasRect.height;
        // An explicit rect size wins; otherwise the size is derived from the UV scale, e.g. 0.25 *
        // 1024 atlas pixels = 256.
        mWidth = tex->rect.width > 0.0f ? static_cast<int>(tex->rect.width)
                                        : static_cast<int>(std::lround(mUScale * float(atlas->width())));
        mHeight = tex->rect.height > 0.0f ? static_cast<int>(tex->rect.height)
                                          : static_cast<int>(std::lround(mVScale * float(atlas->height())));
        return;
    }
    if (const Texture* device = tex->deviceTexture())
    {
        mWidth = device->width();
        mHeight = device->height();
    }
}

Texture* Image::texture() const
{
    const resource::ResourceTexture* tex = mTexture.get();
    if (!tex)
        return nullptr;
    if (mSubImage)
        return tex->atlas() ? tex->atlas()->deviceTexture() : nullptr;
    return tex->deviceTexture();
}

void Image::maskOrigin(const Texture& device, int& ox, int& oy) const
{
    ox = oy = 0;
    if (!mSubImage)
        return;
    // Example: uOffset 0.5 on a 1024-wide atlas puts image column 0 at atlas column 512.
    ox = static_cast<int>(std::lround(mUOffset * float(device.width())));
    oy = static_cast<int>(std::lround(mVOffset * float(device.height())));
}

bool Image::hitTest(int x, int y) const
{
    const Texture* device = texture();
    // Bounding by the image's own size keeps tests from reaching neighbouring atlas regions.
    if (!device || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return false;
    int ox = 0;
    int oy = 0;
    maskOrigin(*device, ox, oy);
    return device->HitTest(ox + x, oy + y);
}

bool Image::hitSpan(int y, int& left, int& right) const
{
    const Texture* device = texture();
    if (!device || y < 0 || y >= mHeight || mWidth <= 0)
        return false;
    int ox = 0;
    int oy = 0;
    maskOrigin(*device, ox, oy);
    int first = 0;
    while (first < mWidth && !device->HitTest(ox + first, oy + y))
        ++first;
    if (first == mWidth)
        return false;
    int last = mWidth - 1;
    // The scan stops at first, which is known to be hit, so a one-pixel span gives left == right.
    while (last > first && !device->HitTest(ox + last, oy + y))
        --last;
    left = first;
    right = last;
    return true;
}

} // namespace render

namespace resource {

CVResultEnum loadImage(render::TextureFactory* render, const std::wstring& path, file::ImageContainer* container,
                       std::unique_ptr<render::Image>& outImage, base::ImageInfo* outInfo)
{
    outImage.reset();
    const std::wstring key = container ? container->getRootPath() + path : path;
    TextureHandle texture = ResourceManager::getResource<ResourceTexture>(key);
    // outImage was already reset, so every failure return leaves it empty.
    if (!texture)
        return CV_FAIL;
    if (!render)
        return CV_FAIL;
    texture->setRender(render);
    if (container)
        texture->setContainer(container, path);
    // Load runs only for a resource not yet loaded, so a shared texture is decoded once.
    if (!texture->isLoaded())
        CV_RETURN_IF_FAILED(texture->Load());
    outImage = std::make_unique<render::Image>(texture);
    if (outInfo)
        outInfo->copyImageInfo(*texture);
    return CV_OK;
}

} // namespace resource
