#pragma once
// A linked GLSL program. Vertex attributes sit at fixed locations (0 position, 1 diffuse colour,
// 2 specular colour, 3 texture coordinates); the one sampler uses texture unit 0.

#include "Core/Render/Shader.h"

#include <memory>
#include <string>

namespace render {

class RenderGL;

class ShaderGL final : public ShaderImpl
{
public:
    explicit ShaderGL(RenderGL& render);
    ~ShaderGL() override;

    /// Compiles and links; logs the compiler's messages and fails on errors.
    CVResultEnum Build(const std::string& vertexSource, const std::string& pixelSource, const char* what);

    std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariable(const char* name, int stage) override;
    std::unique_ptr<ShaderTextureVariableImpl> CreateTextureVariable(const char* name) override;

    unsigned program() const { return mProgram; }
    RenderGL& renderGL() const { return mGL; }

private:
    RenderGL& mGL;
    std::shared_ptr<bool> mContextAlive;
    unsigned mProgram = 0;
};

/// The GLSL texts of the three built-in shaders.
struct BuiltinShaderSources
{
    const char* vertex;
    const char* pixel;
};
BuiltinShaderSources geomShaderSources();
BuiltinShaderSources texturedMultShaderSources();
BuiltinShaderSources texturedTintShaderSources();

} // namespace render
