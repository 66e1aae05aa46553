/*
 * Engine-side shader constants and their serialisation into the command stream. Each Set stores a
 * value and, only when it differs, marks the variable changed and its owning ShaderImpl
 * constants-dirty. WriteConstants then records the changed variables by their index in the list,
 * and at replay ReadConstants finds each variable by that index and calls its Read, which passes
 * the value to the back-end implementation. Shader and ShaderTextured create the variables through
 * bindVariables, in a fixed order that defines those indices.
 */
#include "Core/Render/Shader.h"

#include "Core/Render/CommandBuffer.h"
#include "Core/Render/Render.h"

namespace render {

ShaderScalarVariableImpl::~ShaderScalarVariableImpl() = default;

int ShaderScalarVariableImpl::SetVector3(float x, float y, float z)
{
    // w is 1 so that the four-float SetVector receives a point, (x, y, z) becoming (x, y, z, 1).
    const float v[4] = {x, y, z, 1.0f};
    return SetVector(v);
}

int ShaderScalarVariableImpl::SetVector2(float x, float y)
{
    const float v[4] = {x, y, 0.0f, 1.0f};
    return SetVector(v);
}

ShaderTextureVariableImpl::~ShaderTextureVariableImpl() = default;

ShaderVariable::~ShaderVariable() = default;

void ShaderVariable::MarkChanged()
{
    mChanged = true;
    mOwner.MarkConstantsDirty();
}

// ---- Four-float variable ----------------------------------------------------------------------

void ShaderScalarVariable<math::Point4, 1>::Set(const math::Point4& value)
{
    // Equal values leave the flags alone, so unchanged constants are not written into the stream
    // again.
    if (value == mValue)
        return;
    mValue = value;
    MarkChanged();
}

CVResultEnum ShaderScalarVariable<math::Point4, 1>::Write(CommandBuffer& stream) const
{
    const float v[4] = {mValue.x, mValue.y, mValue.z, mValue.w};
    return stream.Write(v, sizeof(v)) == sizeof(v) ? CV_OK : CV_FAIL;
}

CVResultEnum ShaderScalarVariable<math::Point4, 1>::Read(CommandBuffer& stream)
{
    float v[4];
    if (stream.Read(v, sizeof(v)) != sizeof(v))
        return CV_FAIL;
    // The four floats are consumed before this check, so a failure here still leaves the stream
    // past the value.
    if (!mImpl)
        return CV_FAIL;
    return mImpl->SetVector(v) == 0 ? CV_OK : CV_FAIL;
}

// ---- Matrix pointer -----------------------------------------------------------------------------

void ShaderScalarPointer<math::Matrix4, 1>::Set(const math::Matrix4* value)
{
    // Only the pointer is compared: changing the matrix in place behind the same pointer marks
    // nothing changed.
    if (value == mValue)
        return;
    mValue = value;
    MarkChanged();
}

CVResultEnum ShaderScalarPointer<math::Matrix4, 1>::Write(CommandBuffer& stream) const
{
    return stream.PutHandle(mValue);
}

CVResultEnum ShaderScalarPointer<math::Matrix4, 1>::Read(CommandBuffer& stream)
{
    const math::Matrix4* value = nullptr;
    CV_RETURN_IF_FAILED(stream.GetHandle(value));
    if (!mImpl)
        return CV_FAIL;
    return mImpl->SetMatrix(value) == 0 ? CV_OK : CV_FAIL;
}

// ---- Texture ------------------------------------------------------------------------------------

void ShaderTextureVariable<1>::Set(Texture* value)
{
    if (value == mValue)
        return;
    mValue = value;
    MarkChanged();
}

CVResultEnum ShaderTextureVariable<1>::Write(CommandBuffer& stream) const
{
    return stream.PutHandle(mValue);
}

CVResultEnum ShaderTextureVariable<1>::Read(CommandBuffer& stream)
{
    Texture* value = nullptr;
    CV_RETURN_IF_FAILED(stream.GetHandle(value));
    if (!mImpl)
        return CV_FAIL;
    return mImpl->SetTexture(value) == 0 ? CV_OK : CV_FAIL;
}

// ---- Implementation -----------------------------------------------------------------------------

ShaderImpl::ShaderImpl(Render& render) : mRender(&render)
{
    mRender->RegisterShader(this);
}

ShaderImpl::~ShaderImpl()
{
    mVariables.clear();
    // Null after DetachRender, when the renderer went first and its registry no longer exists.
    if (mRender != nullptr)
        mRender->UnregisterShader(this);
}

void ShaderImpl::MarkAllChanged()
{
    for (auto& v : mVariables)
        v->MarkChanged();
    // Set explicitly as well, so the shader is dirty even when it has no variables and the loop
    // runs zero times.
    mConstantsDirty = true;
}

CVResultEnum ShaderImpl::WriteConstants(CommandBuffer& stream)
{
    // The record starts with the count, so it is taken in a first pass; with variables 0 and 2 of
    // three changed, the stream gets 2, then (0, value), then (2, value).
    std::uint8_t count = 0;
    for (const auto& v : mVariables)
        if (v->changed())
            ++count;
    CV_RETURN_IF_FAILED(stream.Put(count));
    for (std::size_t i = 0; i < mVariables.size(); ++i)
    {
        if (!mVariables[i]->changed())
            continue;
        CV_RETURN_IF_FAILED(stream.Put(static_cast<std::uint8_t>(i)));
        CV_RETURN_IF_FAILED(mVariables[i]->Write(stream));
    }
    // Reached only when every write succeeded; a failed write leaves the shader dirty.
    mConstantsDirty = false;
    return CV_OK;
}

CVResultEnum ShaderImpl::ReadConstants(CommandBuffer& stream)
{
    std::uint8_t count = 0;
    CV_RETURN_IF_FAILED(stream.Get(count));
    for (std::uint8_t n = 0; n < count; ++n)
    {
        std::uint8_t index = 0;
        CV_RETURN_IF_FAILED(stream.Get(index));
        // An index outside this shader's list fails the read, which stops the playback.
        if (index >= mVariables.size())
            return CV_FAIL;
        CV_RETURN_IF_FAILED(mVariables[index]->Read(stream));
    }
    return CV_OK;
}

// ---- Shader wrappers -------------------------------------------------------------------------------

Shader::~Shader() = default;

CVResultEnum Shader::InitFromImpl(Render& render, std::unique_ptr<ShaderImpl> impl)
{
    mRender = &render;
    mImpl = std::move(impl);
    if (!mImpl)
        return CV_FAIL;
    // mRender is stored even when the implementation is null, before the early failure above.
    return bindVariables();
}

void Shader::ReleaseImpl()
{
    // Dropped first because it points into the implementation's variable list, which is deleted
    // next.
    mProjection = nullptr;
    mImpl.reset();
}

CVResultEnum Shader::bindVariables()
{
    if (!mImpl)
        return CV_FAIL;
    auto var = mImpl->CreateScalarVariable(mProjectionName.c_str(), StageVertex);
    if (!var)
        return CV_FAIL;
    // The first variable added, so "Proj" always has index 0 in the constants record.
    mProjection = mImpl->AddVariable(std::make_unique<ShaderScalarPointer<math::Matrix4, 1>>(*mImpl, std::move(var)));
    return CV_OK;
}

void Shader::SetProjection(const math::Matrix4* projection)
{
    // Before bindVariables or after ReleaseImpl there is no variable, and the call does nothing.
    if (mProjection != nullptr)
        mProjection->Set(projection);
}

CVResultEnum ShaderTextured::bindVariables()
{
    // The base binds first, so the sampler follows "Proj" and gets index 1.
    CV_RETURN_IF_FAILED(Shader::bindVariables());
    auto var = mImpl->CreateTextureVariable(mSamplerName.c_str());
    if (!var)
        return CV_FAIL;
    mTexture = mImpl->AddVariable(std::make_unique<ShaderTextureVariable<1>>(*mImpl, std::move(var)));
    return CV_OK;
}

void ShaderTextured::SetTexture(Texture* texture)
{
    if (mTexture != nullptr)
        mTexture->Set(texture);
}

} // namespace render
