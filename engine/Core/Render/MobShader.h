#pragma once
// The mob shader: a textured shader loaded as a resource from a content folder, with a second
// colour "color2" that the battle scene sets per unit (its fill colour). The folder is named the way
// the game names it ("td/Shaders/MobShader/DX/"); the back end maps it to its own source files
// (the GL back end reads "VS.glsl" and "PS.glsl" from the sibling "GL/" folder).
//
//   MobShaderHandle shader;
//   if (render.LoadMobShader(L"td/Shaders/MobShader/DX/", shader) != CV_OK) ... draw without it
//   shader->SetColor2({r, g, b, a});
//   g.SetShader(shader.get());

#include "Core/App/ResultCode.h"
#include "Core/Render/Shader.h"
#include "Core/Resource/Resource.h"
#include "Core/Resource/ResourceManager.h"

#include <string>

class TMobShader final : public resource::Resource, public render::ShaderTextured
{
public:
    CVResultEnum release() override;
    /// "color2" (pixel stage) first, then "Proj" and "TextureSampler": indices 0, 1, 2.
    CVResultEnum bindVariables() override;
    /// Replaces "color2" and marks it changed, only when the value differs.
    void SetColor2(const math::Point4& color);
    math::Point4 color2() const;

protected:
    /// Reads the pixel and then the vertex source through the file manager and compiles them.
    CVResultEnum onLoad() override;
    /// Deletes the compiled shader and its variables; a later Load compiles again.
    CVResultEnum onUnload() override;

private:
    render::ShaderScalarVariable<math::Point4, 1>* mColor2 = nullptr;
};

using MobShaderHandle = resource::ResourceHandle<TMobShader>;

namespace render {

class Render;

/// Gets the mob shader resource of a folder, gives it the renderer and loads it. On success the
/// handle goes to out; on failure out is left as it was and the code is returned.
CVResultEnum LoadMobShader(Render& render, const std::wstring& folder, MobShaderHandle& out);

} // namespace render
