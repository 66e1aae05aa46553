#pragma once
// The OpenGL 3.3 core back end, on a context created for an SDL window. It executes the replayed
// commands, creates textures (DXT data as compressed textures), dynamic buffers and GLSL programs.
//
// Conventions of this back end: pixel centres lie at .5, so no half-pixel shift is applied to
// vertices; render targets are framebuffer objects, stored bottom-up, so drawing one flips v; GL's
// scissor rectangle has its origin at the bottom left. GL has no device loss: a minimised window
// only makes frames skip. Neither the window nor the render targets have a depth buffer (everything
// is drawn in painter's order), so an enabled depth test passes every pixel.

#include "Core/Render/Render.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace render {

class ShaderGL;
class TextureGL;

class RenderGL final : public Render
{
public:
    RenderGL();
    ~RenderGL() override;

    /// window is an SDL_Window* created with SDL_WINDOW_OPENGL.
    CVResultEnum InitRender(void* window, const RenderInitParam& param) override;
    CVResultEnum PrepareSwitchScreenMode() override;
    CVResultEnum SwitchScreenMode(const RenderInitParam& param) override;
    CVResultEnum CreateTexture(std::unique_ptr<Texture>& outTexture) override;
    CVResultEnum CreateShader(const std::string& vertexSource, const std::string& pixelSource,
                              std::unique_ptr<ShaderImpl>& out) override;
    CVResultEnum CreateGeomShader(std::unique_ptr<ShaderImpl>& out) override;
    CVResultEnum CreateTexturedMultShader(std::unique_ptr<ShaderImpl>& out) override;
    CVResultEnum CreateTexturedTintShader(std::unique_ptr<ShaderImpl>& out) override;
    CVResultEnum CreateVertexBuffer(std::uint32_t formatIndex, std::uint32_t count, bool dynamic,
                                    std::unique_ptr<VertexBufferImpl>& out) override;
    CVResultEnum CreateIndexBuffer(std::uint32_t indexSize, std::uint32_t count, bool dynamic,
                                   std::unique_ptr<IndexBufferImpl>& out) override;
    bool IsDeviceReady() override;
    CVResultEnum Clear(std::uint32_t flags, const Color4& color, float depth, std::uint32_t stencil) override;
    CVResultEnum BeginScene() override { return CV_OK; }
    CVResultEnum EndScene() override { return CV_OK; }
    CVResultEnum DoPresent() override;
    CVResultEnum SetRenderTarget(Texture* target) override;
    CVResultEnum SetShader(ShaderImpl* shader) override;
    CVResultEnum SetVertexFormat(std::uint32_t formatIndex) override;
    CVResultEnum SetVertexBuffer(VertexBufferImpl* buffer) override;
    CVResultEnum SetIndexBuffer(IndexBufferImpl* buffer) override;
    CVResultEnum SetBlendMode(BlendMode mode) override;
    CVResultEnum SetScissorEnable(bool enable) override;
    CVResultEnum SetScissorRect(const DeviceRect& rect) override;
    CVResultEnum SetDepthState(bool enable, bool write) override;
    CVResultEnum SetPointSampling(bool on) override;
    CVResultEnum DrawPrimitive(PrimitiveType type, std::uint32_t firstVertex, std::uint32_t primitiveCount) override;
    CVResultEnum DrawIndexedPrimitive(PrimitiveType type, std::uint32_t vertexBufferBase, std::uint32_t firstIndex,
                                      std::uint32_t primitiveCount, std::uint32_t minVertexIndex,
                                      std::uint32_t vertexCount) override;

    void ShaderSourcePaths(const std::wstring& folder, std::wstring& vertexPath,
                           std::wstring& pixelPath) const override;
    bool RenderTargetsBottomUp() const override { return true; }
    float PixelAlignmentOffset() const override { return 0.0f; }

    /// Reads a render target (or the back buffer for null) as top-down 0xAARRGGBB pixels.
    CVResultEnum ReadPixels(const RenderTarget* target, std::vector<std::uint32_t>& outPixels, int& outWidth,
                            int& outHeight);
    /// Waits until the device has finished every command sent so far (benchmarks).
    void Finish();
    /// True once the device has finished everything sent up to the last present; false before the
    /// first present.
    bool previousFrameFinished() const;
    /// Presents without swapping buffers (benchmarks that time the device work alone).
    void setSwapOnPresent(bool swap) { mSwapOnPresent = swap; }
    /// Off: texel-exact draws are filtered like the others (benchmarks measure the gain).
    void setPointSamplingAllowed(bool allowed) { mPointSamplingAllowed = allowed; }

    /// On: every replayed draw's fragments are counted by the device, split by whether blending
    /// was on (benchmarks: the pixels a frame really writes).
    void setFragmentCounting(bool on);
    /// The fragments counted since the last call (waits for the device), and starts over.
    void takeFragmentCounts(double& opaque, double& blended);
    /// Draw calls sent to the device since the last call, and starts over (benchmarks).
    std::uint64_t takeDrawCalls();

    bool s3tcSupported() const { return mS3tc; }
    bool SetVerticalSync(bool on) override;
    /// Shared flag that tells device objects whether the context still exists.
    const std::shared_ptr<bool>& contextAlive() const { return mContextAlive; }
    /// The program in use (variables bind their own program around uniform updates).
    unsigned currentProgram() const { return mCurrentProgram; }
    void useProgram(unsigned program);

private:
    void setFixedState();
    void applyScissor();
    void applyVertexAttributes();
    void releaseContext();
    void forgetFrameFence();
    void beginFragmentQuery(bool blended);
    void endFragmentQuery();

    void* mWindow = nullptr;
    void* mContext = nullptr;
    std::shared_ptr<bool> mContextAlive;
    int mWidth = 0;
    int mHeight = 0;
    bool mWindowed = true;
    bool mS3tc = false;
    bool mSwapOnPresent = true;
    unsigned mVao = 0;
    unsigned mNearestSampler = 0; // bound to unit 0 while point sampling, else none
    bool mPointSamplingAllowed = true;
    unsigned mCurrentProgram = 0;
    std::uint32_t mFormatIndex = 0;
    VertexBufferImpl* mVertexBuffer = nullptr;
    std::uint32_t mIndexSize = 2;
    TextureGL* mTarget = nullptr;
    int mTargetHeight = 0;
    bool mScissorEnabled = false;
    DeviceRect mScissor;
    void* mFrameFence = nullptr; // GLsync set at each present
    bool mCountFragments = false;
    bool mBlendOn = false;
    bool mQueryOpen = false;
    std::vector<unsigned> mQueries;       // samples-passed queries, reused
    std::vector<bool> mQueryBlended;      // whether each used query ran with blending on
    std::size_t mQueriesUsed = 0;
    std::uint64_t mDrawCalls = 0;
};

} // namespace render
