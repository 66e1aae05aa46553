#pragma once
// The device-texture seam between image decoding and the renderer.
//
// A `render::Texture` is the device side of a texture: the renderer's back end creates one through
// `render::TextureFactory::CreateTexture`, fills it from decoded image data (`CreateFromImage`), and
// keeps the one-bit alpha mask that layers use for pixel-exact hit testing. The texture resource
// (`resource::ResourceTexture`) owns its device texture and deletes it when it is unloaded.
//
// Back ends: the GL back end (engine/Core/Render/GL) uploads the image data, DXT1/3/5 as compressed
// textures; `render::TextureNull` (Null/TextureNull.h) keeps the pixels in memory for headless use.
// `render::Render` derives from `render::TextureFactory`, so anything that holds the renderer can
// create device textures without the resource library depending on the renderer.

#include "Core/App/ResultCode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace render {

class ImageData;

/// One bit per pixel, row-major; bit i is bit (i % 8) of byte i / 8. A set bit means the pixel is
/// opaque enough to be hit.
class AlphaMask
{
public:
    /// Sizes the mask to width x height bits, all clear.
    void reset(int width, int height);
    void set(int x, int y);
    bool test(int x, int y) const;
    /// Sets bit i (row-major index) without bounds knowledge of rows.
    void setIndex(std::size_t i) { mBits[i >> 3] = static_cast<std::uint8_t>(mBits[i >> 3] | (1u << (i & 7))); }
    bool testIndex(std::size_t i) const { return (mBits[i >> 3] >> (i & 7)) & 1u; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool empty() const { return mBits.empty(); }
    /// Number of set bits.
    std::size_t count() const;
    const std::vector<std::uint8_t>& bytes() const { return mBits; }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint8_t> mBits;
};

/// Abstract device texture. Width and height are those of level 0.
class Texture
{
public:
    virtual ~Texture();

    /// Creates the device texture from decoded (or compressed) image data: sizes the texture from
    /// the image, lets the image copy its level-0 pixels (`ImageData::copyPixels`) and fill the
    /// alpha mask. Returns the copy's result, or CV_FAIL when the device refuses.
    virtual CVResultEnum CreateFromImage(ImageData& image) = 0;
    /// A texture the renderer can draw into (32-bit ARGB, one level).
    virtual CVResultEnum CreateRenderTarget(int width, int height) = 0;
    /// A texture whose pixels the CPU rewrites through Lock/Unlock (32-bit ARGB, one level).
    virtual CVResultEnum CreateDynamic(int width, int height) = 0;
    /// The alpha-mask bit of pixel (x, y); false outside the texture or without a mask.
    virtual bool HitTest(int x, int y) const;
    /// Device reset and loss; textures made from images survive both.
    virtual CVResultEnum OnDeviceReset() { return CV_OK; }
    virtual CVResultEnum OnDeviceLost() { return CV_OK; }
    /// Dynamic textures only: maps level 0 for writing. pixelCount = pitch * height / 4.
    virtual CVResultEnum Lock(int& pixelCount, int& rowPitch, std::uint32_t*& pixels) = 0;
    virtual CVResultEnum Unlock() = 0;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const AlphaMask& alphaMask() const { return mAlphaMask; }

protected:
    int mWidth = 0;
    int mHeight = 0;
    AlphaMask mAlphaMask;
};

/// What creates device textures: the renderer. Texture resources hold one of these.
class TextureFactory
{
public:
    virtual ~TextureFactory();
    /// A new, empty device texture; the caller then calls one of its Create operations.
    virtual CVResultEnum CreateTexture(std::unique_ptr<Texture>& outTexture) = 0;
};

} // namespace render
