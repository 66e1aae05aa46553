#pragma once
// A drawable image: a counted reference to a texture resource plus the pixel size and, for a layer
// inside a texture atlas, the mapping of its texture coordinates into the atlas. This is what the
// renderer's image draws and the UI's layers hold; `resource::loadImage` makes one.

#include "Core/App/ResultCode.h"
#include "Core/Resource/ResourceTexture.h"

#include <memory>
#include <string>

namespace base {
class ImageInfo;
}
namespace file {
class ImageContainer;
}

namespace render {

class Image
{
public:
    explicit Image(resource::TextureHandle texture);

    /// The device texture to sample: the texture's own, or its atlas's for atlas layers. Null when
    /// the texture is not loaded.
    Texture* texture() const;
    /// Size in pixels (of the atlas region for atlas layers).
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    /// True for a region of a larger texture: texture coordinates u, v in 0..1 over the image map to
    /// u * uScale + uOffset, v * vScale + vOffset in the device texture.
    bool isSubImage() const { return mSubImage; }
    float uScale() const { return mUScale; }
    float vScale() const { return mVScale; }
    float uOffset() const { return mUOffset; }
    float vOffset() const { return mVOffset; }
    /// The alpha-mask bit at image pixel (x, y) (atlas layers test their region of the atlas).
    bool hitTest(int x, int y) const;
    /// The first and the last column of image row y whose pixel hitTest takes; false (left and
    /// right untouched) when the row has none. Scans from both ends, so a row costs the empty
    /// columns at its sides instead of a test of every pixel.
    bool hitSpan(int y, int& left, int& right) const;

    const resource::TextureHandle& resource() const { return mTexture; }

private:
    /// Where image pixel (0, 0) lies in the device texture.
    void maskOrigin(const Texture& device, int& ox, int& oy) const;

    resource::TextureHandle mTexture;
    int mWidth = 0;
    int mHeight = 0;
    bool mSubImage = false;
    float mUScale = 1.0f;
    float mVScale = 1.0f;
    float mUOffset = 0.0f;
    float mVOffset = 0.0f;
};

} // namespace render

namespace resource {

/// Gets (loading on first use) the texture for path, alone or as a layer of container, and makes a
/// drawable image of it. The texture key is path, or the container's root path + path. outInfo, when
/// given, receives the texture's layer description. CV_FAIL when there is no renderer, the file or
/// layer is missing or the image cannot be decoded; outImage is then left empty.
CVResultEnum loadImage(render::TextureFactory* render, const std::wstring& path, file::ImageContainer* container,
                       std::unique_ptr<render::Image>& outImage, base::ImageInfo* outInfo = nullptr);

} // namespace resource
