#pragma once
// A device texture that keeps its pixels in memory: the headless back end's texture, and what tests
// and tools use to look at decoded images. Level 0 is stored exactly as the image copied it (ARGB32
// rows, or DXT blocks), tightly packed.

#include "Core/Resource/ImageData.h"
#include "Core/Resource/Texture.h"

#include <cstdint>
#include <vector>

namespace render {

class TextureNull final : public Texture
{
public:
    CVResultEnum CreateFromImage(ImageData& image) override;
    CVResultEnum CreateRenderTarget(int width, int height) override;
    CVResultEnum CreateDynamic(int width, int height) override;
    CVResultEnum Lock(int& pixelCount, int& rowPitch, std::uint32_t*& pixels) override;
    CVResultEnum Unlock() override;

    PixelFormat format() const { return mFormat; }
    int mipmapCount() const { return mMipmapCount; }
    bool isRenderTarget() const { return mRenderTarget; }
    bool isDynamic() const { return mDynamic; }
    /// Level 0 as stored (ARGB32 little-endian pixels, or compressed blocks).
    const std::vector<std::uint8_t>& data() const { return mData; }
    /// The ARGB32 value of pixel (x, y); 0 outside, and for compressed formats the decoded value.
    std::uint32_t pixel(int x, int y) const;

private:
    PixelFormat mFormat = PixelFormat::ARGB32;
    int mMipmapCount = 1;
    bool mRenderTarget = false;
    bool mDynamic = false;
    std::vector<std::uint8_t> mData;
};

/// Creates `TextureNull`s; a stand-in renderer for headless texture loading.
class TextureFactoryNull final : public TextureFactory
{
public:
    CVResultEnum CreateTexture(std::unique_ptr<Texture>& outTexture) override;
    /// Textures created so far (each texture is counted once, when it is made).
    int createdCount() const { return mCreated; }

private:
    int mCreated = 0;
};

} // namespace render
