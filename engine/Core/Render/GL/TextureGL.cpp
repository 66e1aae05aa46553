/*
 * Creates the GL texture objects behind Texture: static images uploaded as S3TC blocks or as
 * 32-bit BGRA texels, empty render targets with a framebuffer attached, and dynamic textures
 * mirrored by a pixel array in CPU memory. Each creation path sets linear filtering, edge clamping
 * and a single mip level. Each one also wraps its binding changes in KeepTextureBinding, so unit 0
 * still holds whatever the replay last bound. Dynamic textures follow a Lock then Unlock cycle:
 * Lock hands out the CPU copy, and Unlock sends all of it to the device. GL objects are deleted
 * only while the shared context flag is true.
 */
#include "Core/Render/GL/TextureGL.h"

#include "Core/App/Log.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Resource/ImageData.h"

#include <epoxy/gl.h>

#include <memory>
#include <vector>

namespace render {

namespace {

// Acts on whatever texture is bound to GL_TEXTURE_2D on the active unit, so callers bind the new
// texture first.
void setSamplerState()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only level 0 is filled; the texture is complete with that one level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

// A format with no S3TC equivalent maps to 0.
GLenum compressedFormat(PixelFormat f)
{
    switch (f)
    {
    case PixelFormat::DXT1:
        return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case PixelFormat::DXT3:
        return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case PixelFormat::DXT5:
        return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    default:
        return 0;
    }
}

/// Texture work during recording must leave unit 0 as the replay left it: the shaders only re-bind a
/// texture when their sampler variable changes.
class KeepTextureBinding
{
public:
    KeepTextureBinding()
    {
        // Unit 0 is selected before the binding is read, so the saved name and the later restore
        // both apply to unit 0; the guard leaves unit 0 active.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &mPrevious);
    }
    ~KeepTextureBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mPrevious)); }
    KeepTextureBinding(const KeepTextureBinding&) = delete;
    KeepTextureBinding& operator=(const KeepTextureBinding&) = delete;

private:
    GLint mPrevious = 0;
};

} // namespace

TextureGL::TextureGL(RenderGL& render) : mRender(render), mContextAlive(render.contextAlive()) {}

TextureGL::~TextureGL()
{
    if (mContextAlive && *mContextAlive)
    {
        if (mFramebuffer != 0)
            glDeleteFramebuffers(1, &mFramebuffer);
        if (mId != 0)
            glDeleteTextures(1, &mId);
    }
}

// Refuses a texture that already has a name, a width or height of zero or less, or a size above
// the device caps. bgraPixels may be null, which leaves the storage uninitialised; render targets
// and dynamic textures use this.
CVResultEnum TextureGL::createStorage(int width, int height, const void* bgraPixels)
{
    if (mId != 0 || width <= 0 || height <= 0)
        return CV_FAIL;
    const auto& caps = mRender.caps();
    if (static_cast<std::uint32_t>(width) > caps.maxTextureWidth ||
        static_cast<std::uint32_t>(height) > caps.maxTextureHeight)
    {
        CV_LOG_ERROR(L"Texture of %d x %d pixels is larger than the device allows\n", width, height);
        return CV_FAIL;
    }
    KeepTextureBinding keep;
    glGenTextures(1, &mId);
    glBindTexture(GL_TEXTURE_2D, mId);
    setSamplerState();
    // Rows of 4-byte texels are always a multiple of 4 bytes long, so with alignment 4 GL reads
    // the rows tightly packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The storage is GL_RGBA8, filled from BGRA-ordered bytes; GL reorders the channels on upload.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgraPixels);
    mWidth = width;
    mHeight = height;
    return glGetError() == GL_NO_ERROR ? CV_OK : CV_FAIL;
}

CVResultEnum TextureGL::CreateFromImage(ImageData& image)
{
    const int w = image.width();
    const int h = image.height();
    if (!imageSizeAcceptable(w, h))
        return CV_FAIL;
    const PixelFormat format = image.format();
    if (format != PixelFormat::ARGB32 && mRender.s3tcSupported())
    {
        // The blocks are copied at the format's tight row pitch and uploaded as they are;
        // levelBytes gives the byte count GL checks against the width, height and format.
        const std::size_t pitch = tightRowPitch(format, w);
        std::vector<std::uint8_t> blocks(image.destinationBytes(pitch));
        CV_RETURN_IF_FAILED(image.copyPixels(blocks.data(), pitch, mAlphaMask));
        KeepTextureBinding keep;
        glGenTextures(1, &mId);
        glBindTexture(GL_TEXTURE_2D, mId);
        setSamplerState();
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, compressedFormat(format), w, h, 0,
                               static_cast<GLsizei>(levelBytes(format, w, h)), blocks.data());
        mWidth = w;
        mHeight = h;
        return glGetError() == GL_NO_ERROR ? CV_OK : CV_FAIL;
    }
    if (format == PixelFormat::ARGB32)
    {
        // Every pixel is written by the copy: no need to clear the buffer first.
        std::unique_ptr<std::uint32_t[]> argb(new std::uint32_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)]);
        // The destination pitch is w * 4 bytes with no padding, so a 64-pixel-wide image gives 256
        // bytes per row, matching the unpack alignment set in createStorage.
        CV_RETURN_IF_FAILED(image.copyPixels(reinterpret_cast<std::uint8_t*>(argb.get()),
                                             static_cast<std::size_t>(w) * 4, mAlphaMask));
        return createStorage(w, h, argb.get());
    }
    // Reached only by non-ARGB32 formats when S3TC is unavailable: they are decoded to ARGB32 on
    // the CPU first.
    std::vector<std::uint32_t> pixels;
    CV_RETURN_IF_FAILED(decodeToArgb32(image, pixels, mAlphaMask));
    // 0xAARRGGBB little-endian is B, G, R, A in memory: GL_BGRA bytes.
    return createStorage(w, h, pixels.data());
}

CVResultEnum TextureGL::CreateRenderTarget(int width, int height)
{
    // The storage starts empty and becomes the framebuffer's only colour attachment, with no depth
    // buffer.
    CV_RETURN_IF_FAILED(createStorage(width, height, nullptr));
    glGenFramebuffers(1, &mFramebuffer);
    GLint previous = 0;
    // The earlier binding is read from the draw framebuffer but restored through GL_FRAMEBUFFER,
    // which sets both the draw and the read binding. It is restored whether or not the framebuffer
    // is complete.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mId, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // On failure the texture and framebuffer names are kept and deleted along with the object.
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        CV_LOG_ERROR(L"Render target of %d x %d pixels is incomplete (0x%x)\n", width, height, status);
        return CV_FAIL;
    }
    mRenderTarget = true;
    return CV_OK;
}

CVResultEnum TextureGL::CreateDynamic(int width, int height)
{
    CV_RETURN_IF_FAILED(createStorage(width, height, nullptr));
    mDynamic = true;
    // The CPU copy starts zeroed. The device storage holds no defined contents until the first
    // Unlock.
    mDynamicPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return CV_OK;
}

CVResultEnum TextureGL::Lock(int& pixelCount, int& rowPitch, std::uint32_t*& pixels)
{
    // Lock fails on a texture that is not dynamic, and on one that is already locked.
    if (!mDynamic || mLocked)
        return CV_FAIL;
    mLocked = true;
    rowPitch = mWidth * 4;
    // pixelCount comes to width times height: a 100 x 50 texture gives a rowPitch of 400 and 5000
    // pixels.
    pixelCount = rowPitch * mHeight / 4;
    pixels = mDynamicPixels.data();
    return CV_OK;
}

CVResultEnum TextureGL::Unlock()
{
    // Fails unless the texture is locked. Each Unlock uploads the whole texture, however little of
    // it changed.
    if (!mDynamic || !mLocked)
        return CV_FAIL;
    mLocked = false;
    KeepTextureBinding keep;
    glBindTexture(GL_TEXTURE_2D, mId);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mWidth, mHeight, GL_BGRA, GL_UNSIGNED_BYTE, mDynamicPixels.data());
    return CV_OK;
}

} // namespace render
