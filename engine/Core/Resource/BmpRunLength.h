#pragma once
// Run-length BMP pixel data (compression 1: 8 bits a pixel, 2: 4 bits), walked code by code without
// decoding. Runs and literal blocks paint pixels; the escapes end a row (00 00), end the picture
// (00 01) or skip ahead (00 02 dx dy). Escapes can leave any area blank at the cost of a few
// bytes, so the pixel count a file may announce is held to what its data could paint with runs
// (at most 255 pixels a 2-byte code), and a walk checks that every code stays inside the picture
// and that the data reach their end mark.

#include <cstddef>
#include <cstdint>

namespace render {

/// True when a BMP's header selects run-length pixel data (compression 1 or 2).
bool bmpIsRunLength(const std::uint8_t* data, std::size_t size);

/// The most pixels run-length data of that many bytes can paint.
std::uint64_t bmpRunLengthPixelBound(std::size_t dataBytes);

/// Walks the run-length pixel data of a BMP whose header announces width x height (absolute
/// values) and returns what is wrong with them, in words for a log line, or null when every code
/// lies inside the picture and the data end with the end mark. The header must be a BMP header
/// with run-length compression.
const wchar_t* bmpRunLengthProblem(const std::uint8_t* data, std::size_t size, std::int64_t width, std::int64_t height);

} // namespace render
