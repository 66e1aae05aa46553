// Mob shader, pixel stage: texture x vertex colour x the unit's fill colour "color2".
#version 330 core
uniform sampler2D TextureSampler;
uniform vec4 color2;
in vec4 vColor;
in vec2 vTexCoord;
out vec4 outColor;
void main()
{
    outColor = texture(TextureSampler, vTexCoord) * vColor * color2;
}
