#pragma once
// Shaders and their variables. A back end compiles a vertex/pixel pair into a `render::ShaderImpl`
// and binds named constants to variable implementations. The engine-side variables hold values;
// setting one only marks it changed, and the changed values travel through the command buffer
// (the constants record) to be applied when the frame is replayed.
//
// `render::Shader` wraps an implementation with its projection variable "Proj";
// `render::ShaderTextured` adds the sampler "TextureSampler". The renderer owns the three built-in
// shaders; folder shaders (the mob shader, MobShader.h) are resources.

#include "Core/App/ResultCode.h"
#include "Core/Render/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

class CommandBuffer;
class Render;
class ShaderImpl;
class Texture;

/// Shader stages of scalar variables.
enum ShaderStage : int
{
    StageVertex = 0,
    StagePixel = 1,
};

/// Back-end object bound to one named constant of one stage. Each setter returns 0 on success.
class ShaderScalarVariableImpl
{
public:
    virtual ~ShaderScalarVariableImpl();
    virtual int SetMatrix(const math::Matrix4* matrix) = 0;
    virtual int SetVector(const float* xyzw) = 0;
    /// Applied as (x, y, z, 1).
    virtual int SetVector3(float x, float y, float z);
    /// Applied as (x, y, 0, 1).
    virtual int SetVector2(float x, float y);
    virtual int SetFloat(float x) = 0;
};

/// Back-end sampler binding.
class ShaderTextureVariableImpl
{
public:
    virtual ~ShaderTextureVariableImpl();
    virtual int SetTexture(Texture* texture) = 0;
};

/// Engine-side variable: holds a value and serialises it into the constants record.
class ShaderVariable
{
public:
    explicit ShaderVariable(ShaderImpl& owner) : mOwner(owner) {}
    virtual ~ShaderVariable();
    ShaderVariable(const ShaderVariable&) = delete;
    ShaderVariable& operator=(const ShaderVariable&) = delete;

    /// Writes the value; CV_FAIL when the stream took fewer bytes.
    virtual CVResultEnum Write(CommandBuffer& stream) const = 0;
    /// Reads what Write wrote and applies it: CV_FAIL on a short read, else the implementation's result.
    virtual CVResultEnum Read(CommandBuffer& stream) = 0;

    /// Sets the changed flag and the owner's constants-dirty flag.
    void MarkChanged();
    bool changed() const { return mChanged; }

protected:
    ShaderImpl& mOwner;
    bool mChanged = true;
};

template <class T, int N> class ShaderScalarVariable;
template <class T, int N> class ShaderScalarPointer;
template <int N> class ShaderTextureVariable;

/// Four floats (colours, vectors); applied with SetVector.
template <> class ShaderScalarVariable<math::Point4, 1> final : public ShaderVariable
{
public:
    ShaderScalarVariable(ShaderImpl& owner, std::unique_ptr<ShaderScalarVariableImpl> impl)
        : ShaderVariable(owner), mImpl(std::move(impl))
    {
    }
    /// Replaces the value and marks the variable changed, only when it differs.
    void Set(const math::Point4& value);
    const math::Point4& value() const { return mValue; }
    CVResultEnum Write(CommandBuffer& stream) const override;
    CVResultEnum Read(CommandBuffer& stream) override;

private:
    std::unique_ptr<ShaderScalarVariableImpl> mImpl;
    math::Point4 mValue;
};

/// A matrix passed by pointer: the matrix is read at replay, so it must outlive the frame.
template <> class ShaderScalarPointer<math::Matrix4, 1> final : public ShaderVariable
{
public:
    ShaderScalarPointer(ShaderImpl& owner, std::unique_ptr<ShaderScalarVariableImpl> impl)
        : ShaderVariable(owner), mImpl(std::move(impl))
    {
    }
    void Set(const math::Matrix4* value);
    const math::Matrix4* value() const { return mValue; }
    CVResultEnum Write(CommandBuffer& stream) const override;
    CVResultEnum Read(CommandBuffer& stream) override;

private:
    std::unique_ptr<ShaderScalarVariableImpl> mImpl;
    const math::Matrix4* mValue = nullptr;
};

template <> class ShaderTextureVariable<1> final : public ShaderVariable
{
public:
    ShaderTextureVariable(ShaderImpl& owner, std::unique_ptr<ShaderTextureVariableImpl> impl)
        : ShaderVariable(owner), mImpl(std::move(impl))
    {
    }
    void Set(Texture* value);
    Texture* value() const { return mValue; }
    CVResultEnum Write(CommandBuffer& stream) const override;
    CVResultEnum Read(CommandBuffer& stream) override;

private:
    std::unique_ptr<ShaderTextureVariableImpl> mImpl;
    Texture* mValue = nullptr;
};

/// A compiled vertex/pixel pair of a back end with its variables (index = position in the list).
class ShaderImpl
{
public:
    explicit ShaderImpl(Render& render);
    virtual ~ShaderImpl();
    ShaderImpl(const ShaderImpl&) = delete;
    ShaderImpl& operator=(const ShaderImpl&) = delete;

    virtual void OnDeviceReset() { MarkAllChanged(); }
    virtual void OnDeviceLost() {}
    virtual void OnBound() {}
    /// Device constants are shared by all shaders: one that was switched away sends everything again.
    virtual void OnUnbound() { MarkAllChanged(); }
    /// A scalar constant of a stage (StageVertex, StagePixel), or null.
    virtual std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariable(const char* name, int stage) = 0;
    /// A sampler of the pixel stage, or null when the stage has no such name.
    virtual std::unique_ptr<ShaderTextureVariableImpl> CreateTextureVariable(const char* name) = 0;

    /// Appends a variable; returns it.
    template <class V> V* AddVariable(std::unique_ptr<V> variable)
    {
        V* raw = variable.get();
        mVariables.push_back(std::move(variable));
        return raw;
    }
    void MarkAllChanged();
    void MarkConstantsDirty() { mConstantsDirty = true; }
    bool constantsDirty() const { return mConstantsDirty; }
    const std::vector<std::unique_ptr<ShaderVariable>>& variables() const { return mVariables; }
    /// Deletes every variable (the shader is being unloaded).
    void ClearVariables() { mVariables.clear(); }

    /// The constants record after the opcode and handle: count, then (index, value) per changed
    /// variable. Clears constants-dirty.
    CVResultEnum WriteConstants(CommandBuffer& stream);
    /// Reads a constants record and applies each variable.
    CVResultEnum ReadConstants(CommandBuffer& stream);

    /// The renderer is going away before this shader: do not unregister from it later.
    void DetachRender() { mRender = nullptr; }

protected:
    Render* mRender;
    std::vector<std::unique_ptr<ShaderVariable>> mVariables;
    bool mConstantsDirty = true;
};

/// A shader the draw code uses: an implementation plus its projection variable.
class Shader
{
public:
    Shader() = default;
    virtual ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// Wraps a ready implementation (the built-in shaders) and binds its variables.
    CVResultEnum InitFromImpl(Render& render, std::unique_ptr<ShaderImpl> impl);
    /// Binds "Proj" (and more in derived shaders); CV_FAIL when a variable cannot be made.
    virtual CVResultEnum bindVariables();
    /// Deletes the implementation and its variables.
    void ReleaseImpl();

    /// Binds the projection; marks the variable changed only when the pointer differs.
    void SetProjection(const math::Matrix4* projection);

    ShaderImpl* impl() const { return mImpl.get(); }
    Render* render() const { return mRender; }
    void setRender(Render* render) { mRender = render; }

protected:
    Render* mRender = nullptr;
    std::unique_ptr<ShaderImpl> mImpl;
    std::string mProjectionName = "Proj";
    ShaderScalarPointer<math::Matrix4, 1>* mProjection = nullptr;
};

/// A shader that samples one texture through "TextureSampler".
class ShaderTextured : public Shader
{
public:
    CVResultEnum bindVariables() override;
    /// Binds the texture; marks the variable changed only when it differs.
    void SetTexture(Texture* texture);

protected:
    std::string mSamplerName = "TextureSampler";
    ShaderTextureVariable<1>* mTexture = nullptr;
};

} // namespace render
