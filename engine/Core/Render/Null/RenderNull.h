#pragma once
// The headless back end: no device, every replayed command is kept in a list that tests read.
// Textures are `render::TextureNull`s (pixels kept in memory); shaders accept any non-empty source
// and bind every variable name, logging each applied constant as a command.

#include "Core/Render/Render.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace render {

/// One replayed device call.
struct NullCommand
{
    std::uint32_t op = 0;                // the opcode the call was replayed from
    std::array<std::uint32_t, 6> u{};    // integer arguments in call order
    const void* object = nullptr;        // texture, shader, buffer or matrix argument
    Color4 color;                        // clear colour, or a vector constant
    DeviceRect rect;                     // scissor rectangle
    std::string name;                    // constant name (opcode 7 entries)
};

class RenderNull final : public Render
{
public:
    RenderNull();
    ~RenderNull() override;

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
    bool IsDeviceReady() override { return mDeviceReady; }
    CVResultEnum Clear(std::uint32_t flags, const Color4& color, float depth, std::uint32_t stencil) override;
    CVResultEnum BeginScene() override;
    CVResultEnum EndScene() override;
    CVResultEnum DoPresent() override;
    CVResultEnum SetRenderTarget(Texture* target) override;
    CVResultEnum SetShader(ShaderImpl* shader) override;
    CVResultEnum SetVertexFormat(std::uint32_t formatIndex) override;
    CVResultEnum SetVertexBuffer(VertexBufferImpl* buffer) override;
    CVResultEnum SetIndexBuffer(IndexBufferImpl* buffer) override;
    CVResultEnum SetBlendMode(BlendMode mode) override;
    CVResultEnum SetPointSampling(bool on) override;
    CVResultEnum SetScissorEnable(bool enable) override;
    CVResultEnum SetScissorRect(const DeviceRect& rect) override;
    CVResultEnum SetDepthState(bool enable, bool write) override;
    CVResultEnum DrawPrimitive(PrimitiveType type, std::uint32_t firstVertex, std::uint32_t primitiveCount) override;
    CVResultEnum DrawIndexedPrimitive(PrimitiveType type, std::uint32_t vertexBufferBase, std::uint32_t firstIndex,
                                      std::uint32_t primitiveCount, std::uint32_t minVertexIndex,
                                      std::uint32_t vertexCount) override;

    /// Test controls: device readiness, and a call that fails (by opcode) during replay.
    void setDeviceReady(bool ready) { mDeviceReady = ready; }
    void failOpcode(std::uint32_t op) { mFailOp = op; }
    /// Sets the capability bytes (the defaults are the GL and DX9 ones: false, false, true).
    void setCaps(bool resetOnBeginScene, bool targetChangeResetsAll, bool targetChangeResetsClip);

    /// Everything replayed since the last clearLog().
    const std::vector<NullCommand>& log() const { return mLog; }
    void clearLog() { mLog.clear(); }
    /// The opcodes of the log, in order.
    std::vector<std::uint32_t> opcodes() const;
    /// Appends one entry (also used by the null shader variables).
    CVResultEnum record(const NullCommand& command);
    int presentCount() const { return mPresents; }

private:
    std::vector<NullCommand> mLog;
    bool mDeviceReady = true;
    std::uint32_t mFailOp = 0xFFFFFFFFu;
    int mPresents = 0;
};

} // namespace render
