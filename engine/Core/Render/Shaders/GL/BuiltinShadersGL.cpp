// GLSL 330 texts of the built-in shader pairs: geometry (vertex colour only), textured-multiply
// (texture x vertex colour) and textured-tint (texture blended toward the vertex colour by the tint
// weights carried in the specular colour's green and blue bytes).
//
// Positions are row vectors in the engine; the matrices are uploaded untransposed, so "Proj * pos"
// here is the engine's pos x Proj.

#include "Core/Render/GL/ShaderGL.h"

namespace render {

namespace {

const char* const kVertexGeom = R"(//gVertexShaderGeomText
#version 330 core
layout(location = 0) in vec3 inPos;
layout(location = 1) in vec4 inColor;
uniform mat4 Proj;
out vec4 vColor;
void main()
{
    gl_Position = Proj * vec4(inPos, 1.0);
    vColor = inColor;
}
)";

const char* const kPixelGeom = R"(//gPixelShaderGeomText
#version 330 core
in vec4 vColor;
out vec4 outColor;
void main()
{
    outColor = vColor;
}
)";

const char* const kVertexTexturedMult = R"(//gVertexShaderTexturedMultText
#version 330 core
layout(location = 0) in vec4 inPos;
layout(location = 1) in vec4 inColor;
layout(location = 2) in vec4 inSpecular;
layout(location = 3) in vec2 inTexCoord;
uniform mat4 Proj;
out vec4 vColor;
out vec2 vTexCoord;
void main()
{
    gl_Position = Proj * inPos;
    vTexCoord = inTexCoord;
    vColor = inColor;
}
)";

const char* const kPixelTexturedMult = R"(//gPixelShaderTexturedMultText
#version 330 core
uniform sampler2D TextureSampler;
in vec4 vColor;
in vec2 vTexCoord;
out vec4 outColor;
void main()
{
    outColor = vColor * texture(TextureSampler, vTexCoord);
}
)";

const char* const kVertexTexturedTint = R"(//gVertexShaderTexturedTintText
#version 330 core
layout(location = 0) in vec4 inPos;
layout(location = 1) in vec4 inColor;
layout(location = 2) in vec4 inSpecular;
layout(location = 3) in vec2 inTexCoord;
uniform mat4 Proj;
out vec4 vColor;
out vec2 vTexCoord;
out vec2 vTint;
void main()
{
    gl_Position = Proj * inPos;
    vTexCoord = inTexCoord;
    vTint = inSpecular.gb;
    vColor = inColor;
}
)";

const char* const kPixelTexturedTint = R"(//gPixelShaderTexturedTintText
#version 330 core
uniform sampler2D TextureSampler;
in vec4 vColor;
in vec2 vTexCoord;
in vec2 vTint;
out vec4 outColor;
void main()
{
    vec4 t = texture(TextureSampler, vTexCoord);
    outColor.rgb = t.rgb * vTint.y + vColor.rgb * vTint.x;
    outColor.a = t.a * vColor.a;
}
)";

} // namespace

BuiltinShaderSources geomShaderSources()
{
    return {kVertexGeom, kPixelGeom};
}

BuiltinShaderSources texturedMultShaderSources()
{
    return {kVertexTexturedMult, kPixelTexturedMult};
}

BuiltinShaderSources texturedTintShaderSources()
{
    return {kVertexTexturedTint, kPixelTexturedTint};
}

} // namespace render
