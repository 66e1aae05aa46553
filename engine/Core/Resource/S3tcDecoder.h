#pragma once
// S3TC (DXT1, DXT3, DXT5) block decoding: two RGB565 end colours with 2-bit indices, DXT1's
// transparent fourth colour, DXT3's explicit 4-bit alpha and DXT5's interpolated 8-bit alpha.
// Used for the hit masks of compressed DDS textures and wherever compressed data must be shown
// as plain pixels.

#include "Core/Resource/ImageData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

/// Decodes one 4 x 4 block into 16 ARGB32 values, row by row.
void decodeS3tcBlock(PixelFormat format, const std::uint8_t* block, std::uint32_t out[16]);

/// Decodes level 0 of width x height pixels whose block rows are rowPitch bytes apart into tightly
/// packed ARGB32 values. data must hold rowPitch * ((height + 3) / 4) bytes.
void decodeS3tc(PixelFormat format, const std::uint8_t* data, std::size_t rowPitch, int width, int height,
                std::vector<std::uint32_t>& out);

} // namespace render
