#pragma once
// A GL texture: from image data (ARGB32 as BGRA bytes, DXT1/3/5 as compressed data when the driver
// takes S3TC, else decoded), a render target (texture plus framebuffer object), or a dynamic
// texture rewritten through Lock/Unlock. Sampled linearly with clamped coordinates.

#include "Core/Resource/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace render {

class RenderGL;

class TextureGL final : public Texture
{
public:
    explicit TextureGL(RenderGL& render);
    ~TextureGL() override;

    CVResultEnum CreateFromImage(ImageData& image) override;
    CVResultEnum CreateRenderTarget(int width, int height) override;
    CVResultEnum CreateDynamic(int width, int height) override;
    CVResultEnum Lock(int& pixelCount, int& rowPitch, std::uint32_t*& pixels) override;
    CVResultEnum Unlock() override;

    unsigned id() const { return mId; }
    /// The framebuffer object of a render target (0 otherwise).
    unsigned framebuffer() const { return mFramebuffer; }
    bool isRenderTarget() const { return mRenderTarget; }

private:
    CVResultEnum createStorage(int width, int height, const void* bgraPixels);

    RenderGL& mRender;
    std::shared_ptr<bool> mContextAlive;
    unsigned mId = 0;
    unsigned mFramebuffer = 0;
    bool mRenderTarget = false;
    bool mDynamic = false;
    bool mLocked = false;
    std::vector<std::uint32_t> mDynamicPixels;
};

} // namespace render
