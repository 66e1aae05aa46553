// Mob shader, vertex stage: the textured vertex layout, position x "Proj".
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
