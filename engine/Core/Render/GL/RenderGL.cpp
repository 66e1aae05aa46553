/*
 * Implements the renderer's device layer on OpenGL 3.3 core through SDL and epoxy. InitRender
 * creates the context on an SDL window along with one vertex array that stays bound, and the Set
 * and Draw methods turn the replayed commands into GL state changes and draws. Vertex attributes
 * are bound when a vertex buffer is set, at the fixed locations from attributeLocation. A fence
 * placed at each present lets buffers ask whether the previous frame is done. Optional occlusion
 * queries split counted fragments into opaque and blended draws, and a shared flag tells buffers
 * whether the context still exists.
 */
#include "Core/Render/GL/RenderGL.h"

#include "Core/App/Log.h"
#include "Core/Render/GL/BufferGL.h"
#include "Core/Render/GL/ShaderGL.h"
#include "Core/Render/GL/TextureGL.h"
#include "Core/Render/RenderTarget.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>

namespace render {

namespace {

/// Heap the allocator keeps for the driver's per-frame memory (see keepFrameMemory).
constexpr int kKeptHeapBytes = 64 * 1024 * 1024;
/// Blocks from this size up get a mapping of their own (the allocator's own upper bound).
constexpr int kOwnMappingBytes = 32 * 1024 * 1024;

/// A driver fills megabytes of command and state blocks for every frame and frees them when the
/// frame is done (llvmpipe asks for 64 KiB at a time, several megabytes a frame in a busy battle).
/// When those blocks end up at the top of the heap, the allocator hands that memory back to the
/// system after every frame and the next frame takes a page fault for every 4 KiB of it again
/// (thousands a frame, milliseconds of kernel time on the drawing thread). The allocator is told
/// to keep up to kKeptHeapBytes of free heap and to keep blocks below kOwnMappingBytes in the
/// heap: its own dynamic thresholds end there too, but whether they get there depends on the
/// order in which the program happened to allocate.
void keepFrameMemory()
{
    // Both calls run before the context is created, so the driver's first per-frame blocks already
    // fall under these limits. Setting a threshold explicitly also turns off glibc's dynamic
    // adjustment, so the values hold from here on.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
}

/// 170 quads (1020 indices): a piece that llvmpipe takes into its rectangle path whole.
constexpr std::uint32_t kTrianglesPerIndexedPiece = 340;

// Anything not listed, triangle lists included, maps to GL_TRIANGLES.
GLenum glPrimitive(PrimitiveType type)
{
    switch (type)
    {
    case PrimPointList:
        return GL_POINTS;
    case PrimLineList:
        return GL_LINES;
    case PrimLineStrip:
        return GL_LINE_STRIP;
    case PrimTriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimTriangleFan:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Vertices or indices needed for a primitive count: 10 triangles take 30 as a list but 12 as a
// strip or fan, and 10 line-strip segments take 11.
std::uint32_t elementCount(PrimitiveType type, std::uint32_t primitives)
{
    switch (type)
    {
    case PrimPointList:
        return primitives;
    case PrimLineList:
        return primitives * 2;
    case PrimLineStrip:
        return primitives + 1;
    case PrimTriangleStrip:
    case PrimTriangleFan:
        return primitives + 2;
    default:
        return primitives * 3;
    }
}

/// Fixed attribute locations of every program.
GLuint attributeLocation(ElementSemantic semantic)
{
    // Location 4 marks a semantic that no program reads; applyVertexAttributes skips it.
    switch (semantic)
    {
    case SemanticPosition3:
    case SemanticPosition4:
        return 0;
    case SemanticDiffuse:
        return 1;
    case SemanticSpecular:
        return 2;
    case SemanticTexCoord:
        return 3;
    default:
        return 4;
    }
}

} // namespace

// The flag is shared so that buffers, which keep a copy, can tell after the context is gone that
// they must not call GL; it stays false until a context exists.
RenderGL::RenderGL() : mContextAlive(std::make_shared<bool>(false)) {}

RenderGL::~RenderGL()
{
    // Device objects go while the context still exists.
    ReleaseBaseObjects();
    releaseContext();
}

void RenderGL::releaseContext()
{
    // Without a context there is nothing to do; mContext is cleared at the end, so a second call
    // also returns here.
    if (mContext == nullptr)
        return;
    if (mVao != 0)
        glDeleteVertexArrays(1, &mVao);
    mVao = 0;
    if (mNearestSampler != 0)
        glDeleteSamplers(1, &mNearestSampler);
    mNearestSampler = 0;
    // Counting is switched off first, so an open query is ended before its object is deleted.
    setFragmentCounting(false);
    if (!mQueries.empty())
        glDeleteQueries(static_cast<GLsizei>(mQueries.size()), mQueries.data());
    mQueries.clear();
    forgetFrameFence();
    *mContextAlive = false;
    // The alive flag is already false here, so buffers released after this point skip
    // glDeleteBuffers.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
}

CVResultEnum RenderGL::InitRender(void* window, const RenderInitParam& param)
{
    auto* sdlWindow = static_cast<SDL_Window*>(window);
    if (sdlWindow == nullptr)
    {
        CV_LOG_ERROR(L"RenderGL: no window\n");
        return CV_FAIL;
    }
    keepFrameMemory();
    mWindow = window;
    mWidth = param.clientWidth;
    mHeight = param.clientHeight;
    mWindowed = param.windowed;

    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (context == nullptr)
    {
        CV_LOG_ERROR(L"RenderGL: cannot create a GL context: %s\n", SDL_GetError());
        return CV_FAIL;
    }
    mContext = context;
    *mContextAlive = true;
    SDL_GL_MakeCurrent(sdlWindow, context);
    // No wait for the vertical blank: frames are presented immediately.
    SDL_GL_SetSwapInterval(0);
    // epoxy reports major times ten plus minor, so 33 means 3.3. On this failure the context made
    // above stays in place, and the destructor releases it.
    if (epoxy_gl_version() < 33)
    {
        CV_LOG_ERROR(L"RenderGL: OpenGL 3.3 is needed, the driver offers %d.%d\n", epoxy_gl_version() / 10,
                     epoxy_gl_version() % 10);
        return CV_FAIL;
    }
    CV_LOG(L"GL: %s, %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_VENDOR)),
           reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
           reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    CV_LOG(L"Max texture Width: %d\n", maxTexture);
    CV_LOG(L"Max texture Height: %d\n", maxTexture);
    // The one reported limit is used for both sides; the other limits are fixed values, not
    // queried.
    mCaps.maxTextureWidth = mCaps.maxTextureHeight = static_cast<std::uint32_t>(maxTexture);
    mCaps.maxPrimitiveCount = 0x7FFFFFFF;
    mCaps.maxVertexIndex = 0xFFFFFFFFu;
    mCaps.moreThanTwoBlendStages = true;
    mCaps.vertexShaders1 = mCaps.vertexShaders2 = mCaps.pixelShaders1 = mCaps.pixelShaders2 = true;
    // The three DXT caps follow the S3TC extension alone.
    mS3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    mCaps.dxt1 = mCaps.dxt3 = mCaps.dxt5 = mS3tc;
    mCaps.scissorTest = true;
    mCaps.anisotropicMin = mCaps.anisotropicMag = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                                  epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    mResetOnBeginScene = false;
    mTargetChangeResetsAll = false;
    mTargetChangeResetsClip = true;

    // This single vertex array stays bound for the life of the context; every attribute and
    // element-buffer binding made later lands in it.
    glGenVertexArrays(1, &mVao);
    glBindVertexArray(mVao);
    setFixedState();
    glViewport(0, 0, mWidth, mHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // One cleared, presented frame; glGetError then reports an error from any GL call made since
    // the context was created.
    SDL_GL_SwapWindow(sdlWindow);
    if (glGetError() != GL_NO_ERROR)
    {
        CV_LOG_ERROR(L"RenderGL: the device refused its first frame\n");
        return CV_FAIL;
    }
    // The base initialisation runs only after the device has shown that it can draw.
    return Render::InitRender(window, param);
}

void RenderGL::setFixedState()
{
    // The engine's quads run clockwise on screen; counter-clockwise triangles are culled.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

CVResultEnum RenderGL::PrepareSwitchScreenMode()
{
    // GL objects survive a mode switch; what was recorded is dropped.
    commandBuffer().Rewind();
    return CV_OK;
}

CVResultEnum RenderGL::SwitchScreenMode(const RenderInitParam& param)
{
    CV_LOG_DEBUG(L"RenderGL::SwitchScreenMode(%d, %d)\n", param.clientWidth, param.clientHeight);
    mWidth = param.clientWidth;
    mHeight = param.clientHeight;
    mWindowed = param.windowed;
    SetProjectionFromParam(param);
    // With a target bound, the target's own size sets the viewport; the back-buffer size applies
    // on the next SetRenderTarget(nullptr).
    if (mTarget == nullptr)
        glViewport(0, 0, mWidth, mHeight);
    // The next draws send every state again.
    ForgetDeviceState();
    return CV_OK;
}

void RenderGL::ShaderSourcePaths(const std::wstring& folder, std::wstring& vertexPath, std::wstring& pixelPath) const
{
    // The game names the folder of its HLSL sources ("…/DX/"); our GLSL texts sit beside it in "GL/".
    std::wstring base = folder;
    // Example: "shaders/DX/" gives "shaders/GL/VS.glsl" and "shaders/GL/PS.glsl". A folder not
    // ending in "DX/" is used as it is, so "x/" gives "x/VS.glsl".
    const std::wstring dx = L"DX/";
    if (base.size() >= dx.size() && base.compare(base.size() - dx.size(), dx.size(), dx) == 0)
        base.replace(base.size() - dx.size(), dx.size(), L"GL/");
    vertexPath = base + L"VS.glsl";
    pixelPath = base + L"PS.glsl";
}

CVResultEnum RenderGL::CreateTexture(std::unique_ptr<Texture>& outTexture)
{
    // Textures require a context; shaders and buffers are created here without this check.
    if (mContext == nullptr)
        return CV_FAIL;
    outTexture = std::make_unique<TextureGL>(*this);
    return CV_OK;
}

CVResultEnum RenderGL::CreateShader(const std::string& vertexSource, const std::string& pixelSource,
                                    std::unique_ptr<ShaderImpl>& out)
{
    auto shader = std::make_unique<ShaderGL>(*this);
    CV_RETURN_IF_FAILED(shader->Build(vertexSource, pixelSource, "from folder"));
    out = std::move(shader);
    return CV_OK;
}

CVResultEnum RenderGL::CreateGeomShader(std::unique_ptr<ShaderImpl>& out)
{
    auto shader = std::make_unique<ShaderGL>(*this);
    const BuiltinShaderSources s = geomShaderSources();
    CV_RETURN_IF_FAILED(shader->Build(s.vertex, s.pixel, "geometry"));
    out = std::move(shader);
    return CV_OK;
}

CVResultEnum RenderGL::CreateTexturedMultShader(std::unique_ptr<ShaderImpl>& out)
{
    auto shader = std::make_unique<ShaderGL>(*this);
    const BuiltinShaderSources s = texturedMultShaderSources();
    CV_RETURN_IF_FAILED(shader->Build(s.vertex, s.pixel, "textured-multiply"));
    out = std::move(shader);
    return CV_OK;
}

CVResultEnum RenderGL::CreateTexturedTintShader(std::unique_ptr<ShaderImpl>& out)
{
    auto shader = std::make_unique<ShaderGL>(*this);
    const BuiltinShaderSources s = texturedTintShaderSources();
    CV_RETURN_IF_FAILED(shader->Build(s.vertex, s.pixel, "textured-tint"));
    out = std::move(shader);
    return CV_OK;
}

CVResultEnum RenderGL::CreateVertexBuffer(std::uint32_t formatIndex, std::uint32_t count, bool dynamic,
                                          std::unique_ptr<VertexBufferImpl>& out)
{
    auto buffer = std::make_unique<VertexBufferGL>(*this);
    CV_RETURN_IF_FAILED(buffer->CreateVertices(formatIndex, count, dynamic));
    out = std::move(buffer);
    return CV_OK;
}

CVResultEnum RenderGL::CreateIndexBuffer(std::uint32_t indexSize, std::uint32_t count, bool dynamic,
                                         std::unique_ptr<IndexBufferImpl>& out)
{
    // GL indices are 16 or 32 bits only; DrawIndexedPrimitive picks the index type from this size.
    if (indexSize != 2 && indexSize != 4)
        return CV_FAIL;
    auto buffer = std::make_unique<IndexBufferGL>(*this);
    CV_RETURN_IF_FAILED(buffer->Create(indexSize, count, dynamic));
    out = std::move(buffer);
    return CV_OK;
}

bool RenderGL::IsDeviceReady()
{
    // Without a context the device is never ready.
    if (mContext == nullptr)
        return false;
    // A minimised window cannot be drawn; GL keeps every object, so nothing needs restoring.
    const Uint32 flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(mWindow));
    return (flags & SDL_WINDOW_MINIMIZED) == 0;
}

CVResultEnum RenderGL::Clear(std::uint32_t flags, const Color4& color, float depth, std::uint32_t stencil)
{
    GLbitfield mask = 0;
    if (flags & ClearTarget)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & ClearDepth)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & ClearStencil)
        mask |= GL_STENCIL_BUFFER_BIT;
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepth(depth);
    glClearStencil(static_cast<GLint>(stencil));
    // A clear covers the whole target, whatever the clip and the depth-write state.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(mask);
    // The clip state is restored from the cached flag, not read back from GL.
    if (mScissorEnabled)
        glEnable(GL_SCISSOR_TEST);
    return CV_OK;
}

CVResultEnum RenderGL::DoPresent()
{
    // When mSwapOnPresent is off, the window is not swapped, but the fence is still placed.
    if (mSwapOnPresent)
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(mWindow));
    // The previous frame's fence is deleted first, so at most one fence exists at a time.
    forgetFrameFence();
    // The new fence marks the end of this frame's commands; previousFrameFinished polls it during
    // the next frame's uploads.
    mFrameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    const GLenum error = glGetError();
    // glGetError reports the first error recorded since it was last read, not only one from this
    // present.
    if (error != GL_NO_ERROR)
    {
        CV_LOG_ERROR(L"RenderGL: present after a device error 0x%x\n", error);
        return CV_FAIL;
    }
    return CV_OK;
}

CVResultEnum RenderGL::SetRenderTarget(Texture* target)
{
    auto* texture = static_cast<TextureGL*>(target);
    // A texture without a framebuffer is refused before any state changes, so the current target
    // stays bound.
    if (texture != nullptr && texture->framebuffer() == 0)
        return CV_FAIL;
    mTarget = texture;
    glBindFramebuffer(GL_FRAMEBUFFER, texture != nullptr ? texture->framebuffer() : 0);
    const int w = texture != nullptr ? texture->width() : mWidth;
    const int h = texture != nullptr ? texture->height() : mHeight;
    // The height is kept for applyScissor, which flips rectangles against it.
    mTargetHeight = h;
    glViewport(0, 0, w, h);
    // The stored clip rectangle is flipped again for the new target's height.
    applyScissor();
    return CV_OK;
}

void RenderGL::useProgram(unsigned program)
{
    mCurrentProgram = program;
    glUseProgram(program);
}

CVResultEnum RenderGL::SetShader(ShaderImpl* shader)
{
    useProgram(shader != nullptr ? static_cast<ShaderGL*>(shader)->program() : 0);
    return CV_OK;
}

CVResultEnum RenderGL::SetVertexFormat(std::uint32_t formatIndex)
{
    // An out-of-range index fails here; a valid one is replaced by the buffer's own format when
    // SetVertexBuffer runs.
    if (formatIndex >= VertexFormatCount())
        return CV_FAIL;
    // The attributes are set up with the buffer, which the stream always sends right after.
    mFormatIndex = formatIndex;
    return CV_OK;
}

void RenderGL::applyVertexAttributes()
{
    // With no vertex buffer nothing is touched, and the arrays enabled for the last buffer stay as
    // they were.
    if (mVertexBuffer == nullptr)
        return;
    const VertexFormat& f = VertexFormatAt(mFormatIndex);
    // glVertexAttribPointer captures the current array binding, so the buffer must be bound before
    // the loop.
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<VertexBufferGL*>(mVertexBuffer)->id());
    // Only locations 0 to 3 are tracked; location 4 is never enabled.
    bool used[5] = {false, false, false, false, false};
    std::uint32_t texSet = 0;
    for (const VertexElement& e : f.elements)
    {
        if (e.semantic == SemanticTexCoord && texSet++ != 0)
            continue; // programs read the first set only
        const GLuint loc = attributeLocation(e.semantic);
        if (loc >= 4)
            continue;
        used[loc] = true;
        glEnableVertexAttribArray(loc);
        // Offsets are byte offsets into the bound buffer, passed as pointers as GL's buffer API
        // requires.
        const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(e.offset));
        const auto stride = static_cast<GLsizei>(f.stride);
        if (e.semantic == SemanticDiffuse || e.semantic == SemanticSpecular)
            // 0xAARRGGBB little-endian: the BGRA size swizzles it into (r, g, b, a).
            glVertexAttribPointer(loc, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
        else
            glVertexAttribPointer(loc, static_cast<GLint>(e.components), GL_FLOAT, GL_FALSE, stride, offset);
    }
    // Each location left unused is disabled and given the constant (1, 1, 1, 1), so a program
    // reading a missing colour gets opaque white.
    for (GLuint loc = 0; loc < 4; ++loc)
        if (!used[loc])
        {
            glDisableVertexAttribArray(loc);
            glVertexAttrib4f(loc, 1.0f, 1.0f, 1.0f, 1.0f);
        }
}

CVResultEnum RenderGL::SetVertexBuffer(VertexBufferImpl* buffer)
{
    mVertexBuffer = buffer;
    // The buffer's own format replaces any index set by SetVertexFormat.
    if (buffer != nullptr)
        mFormatIndex = buffer->formatIndex();
    applyVertexAttributes();
    return CV_OK;
}

CVResultEnum RenderGL::SetIndexBuffer(IndexBufferImpl* buffer)
{
    // The element binding belongs to the vertex array's state, so it is stored in the one vertex
    // array made at InitRender. mIndexSize keeps the size of the last non-null buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer != nullptr ? static_cast<IndexBufferGL*>(buffer)->id() : 0);
    if (buffer != nullptr)
        mIndexSize = buffer->elementSize();
    return CV_OK;
}

CVResultEnum RenderGL::SetBlendMode(BlendMode mode)
{
    const bool blendOn = mode == BlendAlpha || mode == BlendAdditive;
    // While counting, a change between blended and unblended drawing closes the current query and
    // opens one tagged with the new state, so takeFragmentCounts can split the totals.
    if (mCountFragments && blendOn != mBlendOn)
    {
        endFragmentQuery();
        beginFragmentQuery(blendOn);
    }
    if (mode == BlendOpaque || blendOn)
        mBlendOn = blendOn;
    // Separate alpha factors (one, one): the target's alpha becomes source + destination alpha.
    switch (mode)
    {
    case BlendOpaque:
        glDisable(GL_BLEND);
        break;
    case BlendAlpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
        break;
    // Additive adds the alpha-weighted source colour to the destination; alpha is summed as for
    // BlendAlpha.
    case BlendAdditive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
        break;
    // Other modes leave GL blending as it was.
    default:
        break;
    }
    return CV_OK;
}

CVResultEnum RenderGL::SetPointSampling(bool on)
{
    // Nearest sampling happens only while mPointSamplingAllowed is set.
    on = on && mPointSamplingAllowed;
    if (on && mNearestSampler == 0)
    {
        // The textures' own wrap state, with nearest filtering.
        glGenSamplers(1, &mNearestSampler);
        glSamplerParameteri(mNearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(mNearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(mNearestSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(mNearestSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Only texture unit 0 is affected; binding 0 returns that unit to the texture's own
    // parameters.
    glBindSampler(0, on ? mNearestSampler : 0);
    return CV_OK;
}

CVResultEnum RenderGL::SetScissorEnable(bool enable)
{
    mScissorEnabled = enable;
    if (enable)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    return CV_OK;
}

CVResultEnum RenderGL::SetScissorRect(const DeviceRect& rect)
{
    mScissor = rect;
    applyScissor();
    return CV_OK;
}

void RenderGL::applyScissor()
{
    // GL's window origin is the bottom left.
    const int h = mTarget != nullptr ? mTargetHeight : mHeight;
    // Example: target height 600 and a rectangle at y 100 with h 50 give a GL y of 600 − 150 =
    // 450. Negative sizes become 0, since GL rejects negative scissor sizes.
    glScissor(mScissor.x, h - (mScissor.y + mScissor.h), mScissor.w > 0 ? mScissor.w : 0,
              mScissor.h > 0 ? mScissor.h : 0);
}

CVResultEnum RenderGL::SetDepthState(bool enable, bool write)
{
    // The depth write mask is set only when testing is turned on; disabling the test leaves the
    // mask as it was.
    if (enable)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
    else
        glDisable(GL_DEPTH_TEST);
    return CV_OK;
}

CVResultEnum RenderGL::DrawPrimitive(PrimitiveType type, std::uint32_t firstVertex, std::uint32_t primitiveCount)
{
    // Each call is counted for takeDrawCalls.
    ++mDrawCalls;
    glDrawArrays(glPrimitive(type), static_cast<GLint>(firstVertex),
                 static_cast<GLsizei>(elementCount(type, primitiveCount)));
    return CV_OK;
}

CVResultEnum RenderGL::DrawIndexedPrimitive(PrimitiveType type, std::uint32_t /*vertexBufferBase*/,
                                            std::uint32_t firstIndex, std::uint32_t primitiveCount,
                                            std::uint32_t minVertexIndex, std::uint32_t vertexCount)
{
    // The vertex base argument is not used; indices address the vertex buffer from its start.
    const GLenum indexType = mIndexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // Byte offset into the bound element buffer: first index 6 with 2-byte indices is 12 bytes.
    const std::uintptr_t offset = static_cast<std::uintptr_t>(firstIndex) * mIndexSize;
    // Inclusive upper bound for the range hint: 4 vertices from 0 give 3, and with no vertex count
    // it equals the minimum.
    const GLuint last = vertexCount > 0 ? minVertexIndex + vertexCount - 1 : minVertexIndex;
    ++mDrawCalls;
    if (type != PrimTriangleList)
    {
        glDrawRangeElements(glPrimitive(type), minVertexIndex, last,
                            static_cast<GLsizei>(elementCount(type, primitiveCount)), indexType,
                            reinterpret_cast<const void*>(offset));
        return CV_OK;
    }
    // Triangle lists go out in pieces of whole quads. llvmpipe cuts longer indexed draws at
    // arbitrary triangle counts, and a quad cut that way is drawn as two triangles that shade the
    // pixels along its diagonal twice; pieces of this size reach its rectangle path whole.
    for (std::uint32_t done = 0; done < primitiveCount; done += kTrianglesPerIndexedPiece)
    {
        // Example: 1000 triangles go out as 340, 340 and 320; with 2-byte indices the second piece
        // starts 340 × 3 × 2 = 2040 bytes past offset.
        const std::uint32_t count = std::min(kTrianglesPerIndexedPiece, primitiveCount - done);
        glDrawRangeElements(GL_TRIANGLES, minVertexIndex, last, static_cast<GLsizei>(count * 3), indexType,
                            reinterpret_cast<const void*>(offset + std::uintptr_t(done) * 3 * mIndexSize));
    }
    return CV_OK;
}

CVResultEnum RenderGL::ReadPixels(const RenderTarget* target, std::vector<std::uint32_t>& outPixels, int& outWidth,
                                  int& outHeight)
{
    if (mContext == nullptr)
        return CV_FAIL;
    const auto* texture = target != nullptr ? static_cast<const TextureGL*>(target->texture()) : nullptr;
    const int w = texture != nullptr ? texture->width() : mWidth;
    const int h = texture != nullptr ? texture->height() : mHeight;
    GLint previous = 0;
    // The read binding is saved here and restored after the read, so the caller's read framebuffer
    // stays as it was.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, texture != nullptr ? texture->framebuffer() : 0);
    // The default framebuffer is read from its back buffer.
    if (texture == nullptr)
        glReadBuffer(GL_BACK);
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // BGRA bytes read into 32-bit words give 0xAARRGGBB values on a little-endian machine.
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (glGetError() != GL_NO_ERROR)
        return CV_FAIL;
    // GL reads bottom row first.
    outPixels.resize(rows.size());
    // Rows are flipped: with h 600, GL's row 0 lands in row 599.
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                    outPixels.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
    outWidth = w;
    outHeight = h;
    return CV_OK;
}

bool RenderGL::SetVerticalSync(bool on)
{
    if (mContext == nullptr)
        return false;
    // Returns true only when sync was requested and set; turning it off reports false even when
    // that succeeded.
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
}

void RenderGL::Finish()
{
    glFinish();
}

bool RenderGL::previousFrameFinished() const
{
    // Before the first present, or after the fence is dropped, the frame counts as unfinished, so
    // buffers orphan their storage.
    if (mFrameFence == nullptr)
        return false;
    // A zero timeout and no flush flag make this a poll, never a wait.
    const GLenum state = glClientWaitSync(static_cast<GLsync>(mFrameFence), 0, 0);
    return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

void RenderGL::setFragmentCounting(bool on)
{
    // Asking for the current state again, or asking without a context, changes nothing.
    if (on == mCountFragments || mContext == nullptr)
        return;
    mCountFragments = on;
    if (on)
    {
        mQueriesUsed = 0;
        mQueryBlended.clear();
        // Counts restart from an empty set, with the first query tagged by the blend state in
        // force.
        beginFragmentQuery(mBlendOn);
    }
    else
        endFragmentQuery();
}

void RenderGL::beginFragmentQuery(bool blended)
{
    // Query objects are pooled: a new one is made only when every existing one is already in use
    // this round.
    if (mQueriesUsed == mQueries.size())
    {
        GLuint id = 0;
        glGenQueries(1, &id);
        mQueries.push_back(id);
    }
    mQueryBlended.resize(mQueriesUsed + 1);
    mQueryBlended[mQueriesUsed] = blended;
    glBeginQuery(GL_SAMPLES_PASSED, mQueries[mQueriesUsed++]);
    mQueryOpen = true;
}

void RenderGL::endFragmentQuery()
{
    if (mQueryOpen)
        glEndQuery(GL_SAMPLES_PASSED);
    mQueryOpen = false;
}

void RenderGL::takeFragmentCounts(double& opaque, double& blended)
{
    opaque = blended = 0.0;
    if (!mCountFragments)
        return;
    // The open query must end before its result is read; GL_QUERY_RESULT then waits until each
    // result is available.
    endFragmentQuery();
    for (std::size_t i = 0; i < mQueriesUsed; ++i)
    {
        GLuint64 n = 0;
        glGetQueryObjectui64v(mQueries[i], GL_QUERY_RESULT, &n);
        (mQueryBlended[i] ? blended : opaque) += static_cast<double>(n);
    }
    // The pool is reused from its start, and counting continues with the current blend state.
    mQueriesUsed = 0;
    mQueryBlended.clear();
    beginFragmentQuery(mBlendOn);
}

std::uint64_t RenderGL::takeDrawCalls()
{
    // Returns the calls made since the last take and starts the count again from zero.
    const std::uint64_t n = mDrawCalls;
    mDrawCalls = 0;
    return n;
}

void RenderGL::forgetFrameFence()
{
    // With no fence, only the pointer is cleared.
    if (mFrameFence != nullptr)
        glDeleteSync(static_cast<GLsync>(mFrameFence));
    mFrameFence = nullptr;
}

} // namespace render
