#pragma once
// Writes a render target's picture to a PNG file (the "shot" of input scripts).

#include <string>

namespace render {
class Render;
class RenderTarget;
} // namespace render

/// False when the renderer cannot read pixels back (the null renderer) or the file cannot be written.
bool writeFrameShot(render::Render& render, const render::RenderTarget& target, const std::wstring& path);
