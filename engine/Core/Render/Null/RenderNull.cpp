/*
 * Implements the headless back end. Each device call builds a NullCommand and passes it to record,
 * which appends it to mLog. record reports failure only when the opcode equals the one set through
 * failOpcode. Shaders made here create variables that also record OpShaderConstants entries tagged
 * with the variable name, so constant uploads appear in the same log in call order. Textures are
 * TextureNull objects, and buffers use the shared buffer implementations.
 */
#include "Core/Render/Null/RenderNull.h"

#include "Core/Resource/Null/TextureNull.h"

namespace render {

namespace {

// Logs each constant upload under its name: a matrix goes into object by address, and a vector
// goes into color as its four floats. The method returns 0 on success and 1 when record fails.
class NullScalarVariable final : public ShaderScalarVariableImpl
{
public:
    NullScalarVariable(RenderNull& render, std::string name) : mRender(render), mName(std::move(name)) {}
    int SetMatrix(const math::Matrix4* matrix) override
    {
        NullCommand c;
        c.op = OpShaderConstants;
        c.object = matrix;
        c.name = mName;
        return mRender.record(c) == CV_OK ? 0 : 1;
    }
    int SetVector(const float* v) override
    {
        NullCommand c;
        c.op = OpShaderConstants;
        c.color = Color4(v[0], v[1], v[2], v[3]);
        c.name = mName;
        return mRender.record(c) == CV_OK ? 0 : 1;
    }
    int SetFloat(float x) override
    {
        // A float is logged as the vector (x, 0, 0, 0), so tests read it from the first component
        // of color.
        const float v[4] = {x, 0, 0, 0};
        return SetVector(v);
    }

private:
    RenderNull& mRender;
    std::string mName;
};

class NullTextureVariable final : public ShaderTextureVariableImpl
{
public:
    NullTextureVariable(RenderNull& render, std::string name) : mRender(render), mName(std::move(name)) {}
    int SetTexture(Texture* texture) override
    {
        NullCommand c;
        c.op = OpShaderConstants;
        // A null texture is logged with a null object rather than being rejected.
        c.object = texture;
        c.name = mName;
        return mRender.record(c) == CV_OK ? 0 : 1;
    }

private:
    RenderNull& mRender;
    std::string mName;
};

class NullShader final : public ShaderImpl
{
public:
    // The RenderNull reference is kept because the variables call record on the RenderNull itself.
    explicit NullShader(RenderNull& render) : ShaderImpl(render), mNull(render) {}
    // The stage is ignored and every name yields a variable, so variable creation through this
    // shader never returns null.
    std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariable(const char* name, int /*stage*/) override
    {
        return std::make_unique<NullScalarVariable>(mNull, name);
    }
    std::unique_ptr<ShaderTextureVariableImpl> CreateTextureVariable(const char* name) override
    {
        return std::make_unique<NullTextureVariable>(mNull, name);
    }

private:
    RenderNull& mNull;
};

} // namespace

RenderNull::RenderNull() = default;

RenderNull::~RenderNull()
{
    // Base objects are released here, while the derived members such as mLog still exist.
    ReleaseBaseObjects();
}

void RenderNull::setCaps(bool resetOnBeginScene, bool targetChangeResetsAll, bool targetChangeResetsClip)
{
    mResetOnBeginScene = resetOnBeginScene;
    mTargetChangeResetsAll = targetChangeResetsAll;
    mTargetChangeResetsClip = targetChangeResetsClip;
}

CVResultEnum RenderNull::InitRender(void* window, const RenderInitParam& param)
{
    // Reports large limits before the base initialisation: 16384-texel textures, the full 32-bit
    // vertex index range and scissor support.
    mCaps.maxTextureWidth = mCaps.maxTextureHeight = 16384;
    mCaps.maxVertexIndex = 0xFFFFFFFFu;
    mCaps.scissorTest = true;
    return Render::InitRender(window, param);
}

CVResultEnum RenderNull::PrepareSwitchScreenMode()
{
    // With no device to lose, the only step is rewinding the command buffer.
    commandBuffer().Rewind();
    return CV_OK;
}

CVResultEnum RenderNull::SwitchScreenMode(const RenderInitParam& param)
{
    // The projection follows the new parameters, and the record of device state is then forgotten.
    SetProjectionFromParam(param);
    ForgetDeviceState();
    return CV_OK;
}

CVResultEnum RenderNull::CreateTexture(std::unique_ptr<Texture>& outTexture)
{
    outTexture = std::make_unique<TextureNull>();
    return CV_OK;
}

CVResultEnum RenderNull::CreateShader(const std::string& vertexSource, const std::string& pixelSource,
                                      std::unique_ptr<ShaderImpl>& out)
{
    // Nothing to compile; an empty text stands for a missing file.
    if (vertexSource.empty() || pixelSource.empty())
        return CV_FAIL;
    out = std::make_unique<NullShader>(*this);
    return CV_OK;
}

CVResultEnum RenderNull::CreateGeomShader(std::unique_ptr<ShaderImpl>& out)
{
    // Built-in shaders have no source here, so each one gets the same NullShader that binds any
    // variable name.
    out = std::make_unique<NullShader>(*this);
    return CV_OK;
}

CVResultEnum RenderNull::CreateTexturedMultShader(std::unique_ptr<ShaderImpl>& out)
{
    out = std::make_unique<NullShader>(*this);
    return CV_OK;
}

CVResultEnum RenderNull::CreateTexturedTintShader(std::unique_ptr<ShaderImpl>& out)
{
    out = std::make_unique<NullShader>(*this);
    return CV_OK;
}

CVResultEnum RenderNull::CreateVertexBuffer(std::uint32_t formatIndex, std::uint32_t count, bool dynamic,
                                            std::unique_ptr<VertexBufferImpl>& out)
{
    auto b = std::make_unique<VertexBufferImpl>(*this);
    // If creation fails, the macro returns early and out keeps its previous value.
    CV_RETURN_IF_FAILED(b->CreateVertices(formatIndex, count, dynamic));
    out = std::move(b);
    return CV_OK;
}

CVResultEnum RenderNull::CreateIndexBuffer(std::uint32_t indexSize, std::uint32_t count, bool dynamic,
                                           std::unique_ptr<IndexBufferImpl>& out)
{
    // Only 2- and 4-byte indices are accepted; an indexSize of 1 fails before any buffer is made,
    // and out is left unchanged.
    if (indexSize != 2 && indexSize != 4)
        return CV_FAIL;
    auto b = std::make_unique<IndexBufferImpl>(*this);
    CV_RETURN_IF_FAILED(b->Create(indexSize, count, dynamic));
    out = std::move(b);
    return CV_OK;
}

CVResultEnum RenderNull::record(const NullCommand& command)
{
    // Each call is logged before the failure check, so the failing call itself shows in the log
    // and tests can see how far replay went.
    mLog.push_back(command);
    return command.op == mFailOp ? CV_FAIL : CV_OK;
}

std::vector<std::uint32_t> RenderNull::opcodes() const
{
    std::vector<std::uint32_t> ops;
    // One opcode per log entry, in the same order as the log.
    ops.reserve(mLog.size());
    for (const NullCommand& c : mLog)
        ops.push_back(c.op);
    return ops;
}

CVResultEnum RenderNull::Clear(std::uint32_t flags, const Color4& color, float depth, std::uint32_t stencil)
{
    NullCommand c;
    c.op = OpClear;
    // u holds flags, stencil and then depth truncated to an integer, so a depth of 1.0 logs 1 and
    // a depth of 0.5 logs 0.
    c.u = {flags, stencil, static_cast<std::uint32_t>(depth), 0, 0, 0};
    c.color = color;
    return record(c);
}

CVResultEnum RenderNull::BeginScene()
{
    NullCommand c;
    c.op = OpBeginScene;
    return record(c);
}

CVResultEnum RenderNull::EndScene()
{
    NullCommand c;
    c.op = OpEndScene;
    return record(c);
}

CVResultEnum RenderNull::DoPresent()
{
    // Presents are counted apart from the log, so clearLog does not reset this count.
    ++mPresents;
    NullCommand c;
    c.op = OpPresent;
    return record(c);
}

CVResultEnum RenderNull::SetRenderTarget(Texture* target)
{
    NullCommand c;
    // A null target is logged under its own opcode, OpResetRenderTarget, with a null object.
    c.op = target != nullptr ? OpSetRenderTarget : OpResetRenderTarget;
    c.object = target;
    return record(c);
}

CVResultEnum RenderNull::SetShader(ShaderImpl* shader)
{
    NullCommand c;
    c.op = OpSetShader;
    c.object = shader;
    return record(c);
}

CVResultEnum RenderNull::SetVertexFormat(std::uint32_t formatIndex)
{
    NullCommand c;
    c.op = OpSetVertexFormat;
    c.u[0] = formatIndex;
    return record(c);
}

CVResultEnum RenderNull::SetVertexBuffer(VertexBufferImpl* buffer)
{
    NullCommand c;
    c.op = OpSetVertexBuffer;
    c.object = buffer;
    return record(c);
}

CVResultEnum RenderNull::SetIndexBuffer(IndexBufferImpl* buffer)
{
    NullCommand c;
    c.op = OpSetIndexBuffer;
    c.object = buffer;
    return record(c);
}

CVResultEnum RenderNull::SetBlendMode(BlendMode mode)
{
    NullCommand c;
    c.op = OpSetBlendMode;
    // The blend mode is stored as its integer value in the first slot.
    c.u[0] = mode;
    return record(c);
}

CVResultEnum RenderNull::SetPointSampling(bool on)
{
    NullCommand c;
    c.op = OpSetPointSampling;
    c.u[0] = on ? 1u : 0u;
    return record(c);
}

CVResultEnum RenderNull::SetScissorEnable(bool enable)
{
    NullCommand c;
    // Scissor calls are logged under the clip opcodes.
    c.op = OpSetClipEnable;
    c.u[0] = enable ? 1 : 0;
    return record(c);
}

CVResultEnum RenderNull::SetScissorRect(const DeviceRect& rect)
{
    NullCommand c;
    c.op = OpSetClipRect;
    c.rect = rect;
    return record(c);
}

CVResultEnum RenderNull::SetDepthState(bool enable, bool write)
{
    NullCommand c;
    c.op = OpSetDepthState;
    c.u[0] = enable ? 1 : 0;
    c.u[1] = write ? 1 : 0;
    return record(c);
}

CVResultEnum RenderNull::DrawPrimitive(PrimitiveType type, std::uint32_t firstVertex, std::uint32_t primitiveCount)
{
    NullCommand c;
    c.op = OpDraw;
    // u holds type, first vertex and primitive count, and the remaining three slots stay 0.
    c.u = {type, firstVertex, primitiveCount, 0, 0, 0};
    return record(c);
}

CVResultEnum RenderNull::DrawIndexedPrimitive(PrimitiveType type, std::uint32_t vertexBufferBase,
                                              std::uint32_t firstIndex, std::uint32_t primitiveCount,
                                              std::uint32_t minVertexIndex, std::uint32_t vertexCount)
{
    NullCommand c;
    c.op = OpDrawIndexed;
    // All six integer slots are used, in parameter order.
    c.u = {type, vertexBufferBase, firstIndex, primitiveCount, minVertexIndex, vertexCount};
    return record(c);
}

} // namespace render
