/*
 * Stores the one-bit hit mask of a texture and gives device textures their default hit test, which
 * reads that mask.
 */
#include "Core/Resource/Texture.h"

#include <bit>

namespace render {

void AlphaMask::reset(int width, int height)
{
    // Negative sizes clamp to 0, giving an empty mask.
    mWidth = width > 0 ? width : 0;
    mHeight = height > 0 ? height : 0;
    const std::size_t bits = std::size_t(mWidth) * std::size_t(mHeight);
    // Rounds up to whole bytes: a 3 x 3 mask needs 9 bits, so 2 bytes.
    mBits.assign((bits + 7) / 8, 0);
}

void AlphaMask::set(int x, int y)
{
    if (x >= 0 && y >= 0 && x < mWidth && y < mHeight)
        setIndex(std::size_t(y) * std::size_t(mWidth) + std::size_t(x));
}

bool AlphaMask::test(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return false;
    return testIndex(std::size_t(y) * std::size_t(mWidth) + std::size_t(x));
}

std::size_t AlphaMask::count() const
{
    std::size_t n = 0;
    for (std::uint8_t b : mBits)
        n += static_cast<std::size_t>(std::popcount(b));
    return n;
}

Texture::~Texture() = default;

bool Texture::HitTest(int x, int y) const
{
    // A texture without a mask is never hit, whatever its size.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || mAlphaMask.empty())
        return false;
    return mAlphaMask.test(x, y);
}

TextureFactory::~TextureFactory() = default;

} // namespace render
