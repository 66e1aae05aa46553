/*
 * Keeps texture pixels in mData. The creation methods size and fill it, Lock hands the buffer out
 * only for dynamic textures, and pixel reads values back, decoding a compressed block when the
 * format has blocks.
 */
#include "Core/Resource/Null/TextureNull.h"

#include "Core/Resource/S3tcDecoder.h"

namespace render {

CVResultEnum TextureNull::CreateFromImage(ImageData& image)
{
    // Checked before any member changes, so a refused image leaves the texture as it was.
    if (!imageSizeAcceptable(image.width(), image.height()))
        return CV_FAIL;
    mWidth = image.width();
    mHeight = image.height();
    mFormat = image.format();
    mMipmapCount = image.mipmapCount();
    const std::size_t pitch = tightRowPitch(mFormat, mWidth);
    // Zero-filled to the size the image asks for at this pitch, then written by copyPixels.
    mData.assign(image.destinationBytes(pitch), 0);
    return image.copyPixels(mData.data(), pitch, mAlphaMask);
}

CVResultEnum TextureNull::CreateRenderTarget(int width, int height)
{
    if (!imageSizeAcceptable(width, height))
        return CV_FAIL;
    mWidth = width;
    mHeight = height;
    mFormat = PixelFormat::ARGB32;
    mRenderTarget = true;
    // size_t arithmetic keeps width * height * 4 from overflowing int.
    mData.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    return CV_OK;
}

CVResultEnum TextureNull::CreateDynamic(int width, int height)
{
    CV_RETURN_IF_FAILED(CreateRenderTarget(width, height));
    // Reuses the render-target setup, then swaps the flags so that a dynamic texture is not a
    // render target.
    mRenderTarget = false;
    mDynamic = true;
    return CV_OK;
}

CVResultEnum TextureNull::Lock(int& pixelCount, int& rowPitch, std::uint32_t*& pixels)
{
    if (!mDynamic)
        return CV_FAIL;
    rowPitch = mWidth * 4;
    pixelCount = mWidth * mHeight;
    pixels = reinterpret_cast<std::uint32_t*>(mData.data());
    return CV_OK;
}

CVResultEnum TextureNull::Unlock() { return mDynamic ? CV_OK : CV_FAIL; }

std::uint32_t TextureNull::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || mData.empty())
        return 0;
    const int block = blockBytes(mFormat);
    // A block size of 0 is read as 4-byte little-endian pixels.
    if (block == 0)
    {
        const std::uint8_t* p = mData.data() + (std::size_t(y) * std::size_t(mWidth) + std::size_t(x)) * 4;
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    }
    const std::size_t pitch = tightRowPitch(mFormat, mWidth);
    std::uint32_t decoded[16];
    // Pixels sit in 4 x 4 blocks. For example, (5, 6) lies in block row 1, column 1, at index 2 *
    // 4 + 1 = 9 of the decoded block.
    decodeS3tcBlock(mFormat, mData.data() + std::size_t(y / 4) * pitch + std::size_t(x / 4) * std::size_t(block), decoded);
    return decoded[(y % 4) * 4 + (x % 4)];
}

CVResultEnum TextureFactoryNull::CreateTexture(std::unique_ptr<Texture>& outTexture)
{
    outTexture = std::make_unique<TextureNull>();
    ++mCreated;
    return CV_OK;
}

} // namespace render
