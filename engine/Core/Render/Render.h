#pragma once
// The renderer. `render::Render` is the abstract device interface a back end implements
// (GL/RenderGL, Null/RenderNull) plus the recording layer built into the base: every state change
// and draw of a frame is serialised into the command buffer, redundant state is dropped and
// consecutive compatible draws are merged, and the stream is replayed on the device after the
// frame's present has been recorded.
//
// Frame protocol (the application frame calls these once per frame, in this order):
//   if (!render.BeginFrame()) skip the frame;     // device not ready: nothing is recorded
//   render.RecordBeginScene();
//   ... render::Graphics contexts draw ...
//   render.RecordEndScene(); render.RecordPresent();
//   render.Playback();

#include "Core/App/ResultCode.h"
#include "Core/Render/BufferCache.h"
#include "Core/Render/Color4.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/MathTypes.h"
#include "Core/Render/RenderStateBlock.h"
#include "Core/Render/RenderTypes.h"
#include "Core/Render/Shader.h"
#include "Core/Render/VertexFormat.h"
#include "Core/Resource/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

class RenderTarget;
struct TextureImage;

/// What InitRender and SwitchScreenMode need from the application's screen layout.
struct RenderInitParam
{
    std::int32_t clientWidth = 0;  // back-buffer size in pixels
    std::int32_t clientHeight = 0;
    bool windowed = true;
    /// True: the projection is CreateOrthoProjection(client size); false: `projection` is used as
    /// given (typically the view transform followed by the orthographic projection).
    bool defaultProjection = true;
    math::Matrix4 projection;
    /// Logical units to back-buffer pixels, for clip rectangles.
    ViewportMapping viewport;
};

/// What the device can do, recorded by the back end at InitRender.
struct RenderCaps
{
    std::uint32_t maxPrimitiveCount = 0;
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    std::uint32_t maxVertexIndex = 0;
    bool moreThanTwoBlendStages = false;
    bool vertexShaders1 = false;
    bool vertexShaders2 = false;
    bool pixelShaders1 = false;
    bool pixelShaders2 = false;
    bool dxt1 = false;
    bool dxt2 = false;
    bool dxt3 = false;
    bool dxt4 = false;
    bool dxt5 = false;
    bool scissorTest = false;
    bool anisotropicMin = false;
    bool anisotropicMag = false;
};

class Render : public TextureFactory
{
public:
    Render();
    ~Render() override;
    Render(const Render&) = delete;
    Render& operator=(const Render&) = delete;

    // ---- Device interface (back ends) -------------------------------------------------------

    /// Creates the device for the window (an SDL_Window* for the GL back end, unused by the null
    /// one), then runs the base part: built-in shaders, caches, projection, viewport mapping.
    virtual CVResultEnum InitRender(void* window, const RenderInitParam& param);
    /// Releases device objects before a windowed/full-screen switch.
    virtual CVResultEnum PrepareSwitchScreenMode() = 0;
    /// Takes the new back-buffer size, projection and mapping; resets the device.
    virtual CVResultEnum SwitchScreenMode(const RenderInitParam& param) = 0;
    /// Identity, then scale (2/w, -2/h, 1), then translate (-1, 1, 0).
    static void CreateOrthoProjection(float width, float height, bool flag, math::Matrix4& out);

    CVResultEnum CreateTexture(std::unique_ptr<Texture>& outTexture) override = 0;
    virtual CVResultEnum CreateShader(const std::string& vertexSource, const std::string& pixelSource,
                                      std::unique_ptr<ShaderImpl>& out) = 0;
    virtual CVResultEnum CreateGeomShader(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual CVResultEnum CreateTexturedMultShader(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual CVResultEnum CreateTexturedTintShader(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual CVResultEnum CreateVertexBuffer(std::uint32_t formatIndex, std::uint32_t count, bool dynamic,
                                            std::unique_ptr<VertexBufferImpl>& out) = 0;
    virtual CVResultEnum CreateIndexBuffer(std::uint32_t indexSize, std::uint32_t count, bool dynamic,
                                           std::unique_ptr<IndexBufferImpl>& out) = 0;
    /// False while drawing is impossible; the application then skips the frame.
    virtual bool IsDeviceReady() = 0;
    virtual CVResultEnum Clear(std::uint32_t flags, const Color4& color, float depth, std::uint32_t stencil) = 0;
    virtual CVResultEnum BeginScene() = 0;
    virtual CVResultEnum EndScene() = 0;
    virtual CVResultEnum DoPresent() = 0;
    virtual CVResultEnum SetRenderTarget(Texture* target) = 0;
    virtual CVResultEnum SetShader(ShaderImpl* shader) = 0;
    virtual CVResultEnum SetVertexFormat(std::uint32_t formatIndex) = 0;
    virtual CVResultEnum SetVertexBuffer(VertexBufferImpl* buffer) = 0;
    virtual CVResultEnum SetIndexBuffer(IndexBufferImpl* buffer) = 0;
    virtual CVResultEnum SetBlendMode(BlendMode mode) = 0;
    virtual CVResultEnum SetScissorEnable(bool enable) = 0;
    virtual CVResultEnum SetScissorRect(const DeviceRect& rect) = 0;
    virtual CVResultEnum SetDepthState(bool enable, bool write) = 0;
    /// Nearest-texel sampling for the draws that follow (see RenderStateBlock::pointSampling);
    /// back ends without a cheaper path ignore it.
    virtual CVResultEnum SetPointSampling(bool /*on*/) { return CV_OK; }
    virtual CVResultEnum DrawPrimitive(PrimitiveType type, std::uint32_t firstVertex, std::uint32_t primitiveCount) = 0;
    virtual CVResultEnum DrawIndexedPrimitive(PrimitiveType type, std::uint32_t vertexBufferBase,
                                              std::uint32_t firstIndex, std::uint32_t primitiveCount,
                                              std::uint32_t minVertexIndex, std::uint32_t vertexCount) = 0;
    /// Called after the cached state was forgotten at scene begin.
    virtual void OnStateReset() {}
    /// Asks for presents that wait for the vertical blank; false when the device does not offer it.
    virtual bool SetVerticalSync(bool) { return false; }
    /// Applies the wanted viewport mapping (truncating toward zero).
    virtual void LogicalRectToDevice(const math::Rect& logical, DeviceRect& out) const;

    /// Where a folder shader's sources live: the folder as the game names it ("…/DX/") mapped to
    /// this back end's file names.
    virtual void ShaderSourcePaths(const std::wstring& folder, std::wstring& vertexPath,
                                   std::wstring& pixelPath) const;
    /// True when render-target textures come out bottom-up (sampling them flips v).
    virtual bool RenderTargetsBottomUp() const { return false; }
    /// Subtracted from every vertex x and y after all transforms, so that texel centres meet pixel
    /// centres on devices whose pixel centres lie on integer coordinates (0.5); 0 where pixel
    /// centres already lie at .5 (GL).
    virtual float PixelAlignmentOffset() const { return 0.5f; }

    // ---- Frame protocol ------------------------------------------------------------------------

    /// Asks IsDeviceReady; when false the stream is rewound and the frame must be skipped.
    bool BeginFrame();
    CVResultEnum RecordBeginScene();
    CVResultEnum RecordEndScene();
    CVResultEnum RecordPresent();
    /// Replays the recorded stream on the device; stops at the first failure.
    CVResultEnum Playback();

    // ---- Recording (used by Graphics and the draw requests) -----------------------------------

    void SetTargetFromContext(const RenderStateBlock& state);
    CVResultEnum ApplyState(const RenderStateBlock& state, bool force);
    CVResultEnum QueueDraw(PrimitiveType type, std::uint32_t firstVertex, std::uint32_t primitiveCount);
    CVResultEnum QueueDrawIndexed(PrimitiveType type, std::uint32_t firstIndex, std::uint32_t primitiveCount,
                                  std::uint32_t minVertexIndex, std::uint32_t vertexCount);
    CVResultEnum RecordClear(std::uint32_t flags, const Color4& color, float depth, std::uint32_t stencil);
    CVResultEnum FlushPendingDraw();
    CVResultEnum FlushState();
    /// Forgets every emitted state, so the next draw sends everything (after a device reset).
    void ForgetDeviceState();
    /// A render target is going away: nothing may compare against it any more.
    void ForgetRenderTarget(const RenderTarget* target);

    // ---- Application helpers ------------------------------------------------------------------

    /// A render target of width x height pixels with an orthographic projection of that size.
    CVResultEnum CreateRenderTarget(int width, int height, std::unique_ptr<RenderTarget>& out);
    /// The drawable image of a render target (with the v flip of bottom-up back ends).
    TextureImage RenderTargetImage(const RenderTarget& target) const;
    /// Whether a frame can be drawn now (the device is ready).
    bool CanDrawNow() { return IsDeviceReady(); }

    // ---- Accessors ----------------------------------------------------------------------------

    CommandBuffer& commandBuffer() { return mCommands; }
    const math::Matrix4& projection() const { return mProjection; }
    const ViewportMapping& defaultViewport() const { return mDefaultViewport; }
    ShaderTextured* texturedMultShader() const { return mTexturedMult.get(); }
    ShaderTextured* texturedTintShader() const { return mTexturedTint.get(); }
    Shader* geomShader() const { return mGeom.get(); }
    /// The vertex cache of a format, or null when it has none.
    BufferDoubleCacheBase* vertexCache(std::uint32_t formatIndex) const;
    template <class V> BufferDoubleCache<VertexBuffer<V>>* vertexCacheOf() const
    {
        return static_cast<BufferDoubleCache<VertexBuffer<V>>*>(vertexCache(V::formatIndex()));
    }
    IndexCache16* indexCache16() const { return mIndexCache16.get(); }
    IndexCache32* indexCache32() const { return mIndexCache32.get(); }
    bool inScene() const { return mInScene; }
    bool recordMode() const { return mRecordMode; }
    const RenderCaps& caps() const { return mCaps; }
    const RenderStateBlock& emittedState() const { return mEmitted; }
    const RenderStateBlock& wantedState() const { return mWanted; }

    // Registries of live device objects (for device loss).
    void RegisterBuffer(Buffer* buffer);
    void UnregisterBuffer(Buffer* buffer);
    void RegisterShader(ShaderImpl* shader);
    void UnregisterShader(ShaderImpl* shader);
    const std::vector<Buffer*>& buffers() const { return mBuffers; }
    const std::vector<ShaderImpl*>& shaders() const { return mShaders; }

protected:
    /// Releases the shaders and caches (back ends call this before destroying their device).
    void ReleaseBaseObjects();
    /// Back to the defaults; forgetTarget also makes the next draw or clear re-send the target.
    void ResetStateBlocks(bool forgetTarget);
    void SetProjectionFromParam(const RenderInitParam& param);

    // Capability bytes of the back end.
    bool mResetOnBeginScene = false;
    bool mTargetChangeResetsAll = false;
    bool mTargetChangeResetsClip = true;
    RenderCaps mCaps;

private:
    CVResultEnum ReplayOne(std::uint32_t opcode, bool& done);
    CVResultEnum EmitTarget(RenderTarget* target);

    RenderStateBlock mEmitted;
    RenderStateBlock mWanted;
    bool mStateDirty = true;
    const RenderStateBlock* mLastApplied = nullptr;
    RenderTarget* mEmittedTarget = nullptr;
    bool mEmittedTargetKnown = false;
    CommandBuffer mCommands;
    bool mInScene = false;

    struct PendingDraw
    {
        bool indexed = false;
        PrimitiveType type = PrimNone;
        std::uint32_t start = 0;
        std::uint32_t count = 0;
        std::uint32_t minVertex = 0;
        std::uint32_t vertexCount = 0;
    };
    PendingDraw mPending;
    bool mRecordMode = true;

    math::Matrix4 mProjection;
    ViewportMapping mDefaultViewport;
    std::unique_ptr<Shader> mGeom;
    std::unique_ptr<ShaderTextured> mTexturedMult;
    std::unique_ptr<ShaderTextured> mTexturedTint;
    std::vector<std::unique_ptr<BufferDoubleCacheBase>> mVertexCaches;
    std::unique_ptr<IndexCache16> mIndexCache16;
    std::unique_ptr<IndexCache32> mIndexCache32;

    std::vector<Buffer*> mBuffers;
    std::vector<ShaderImpl*> mShaders;
};

/// What an image draw needs: the device texture, the image's size in pixels and, for a region of a
/// larger texture (atlas layers, render targets), the remapping of its texture coordinates.
struct TextureImage
{
    Texture* texture = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    bool hasMapping = false;
    float uScale = 1.0f;
    float uOffset = 0.0f;
    float vScale = 1.0f;
    float vOffset = 0.0f;
};

} // namespace render
