#pragma once
// Pictures for fenrow-tool: writing ARGB pixels as PNG, and the GL renderer on a small hidden
// window for the subcommands that draw through the engine (headless on SDL's offscreen driver
// when there is no display).

#include "Core/App/ResultCode.h"
#include "Core/Render/Color4.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace render {
class RenderGL;
}
namespace render {
class Graphics;
}

namespace tool {

/// Writes w x h packed 0xAARRGGBB pixels (top row first) as an RGBA PNG.
bool writePng(const std::filesystem::path& path, const std::vector<std::uint32_t>& argb, int w, int h);

/// The GL renderer on a hidden 64 x 64 window; the renderer goes before the window.
class GlSession
{
public:
    GlSession() = default;
    ~GlSession();
    GlSession(const GlSession&) = delete;
    GlSession& operator=(const GlSession&) = delete;

    /// Creates the window and starts the renderer; the failure has been printed when it fails.
    CVResultEnum start();
    render::RenderGL& render() { return *mRender; }

private:
    void* mWindow = nullptr;
    std::unique_ptr<render::RenderGL> mRender;
};

/// One frame into a w x h target cleared to clear: draw() records into it, the frame is replayed
/// and the target read back as packed 0xAARRGGBB pixels. CV_FAIL when any step fails.
CVResultEnum drawPicture(GlSession& session, int w, int h, const Color4& clear,
                         const std::function<CVResultEnum(render::Graphics&)>& draw, std::vector<std::uint32_t>& pixels);

} // namespace tool
