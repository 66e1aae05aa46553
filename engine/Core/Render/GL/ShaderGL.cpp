/*
 * Compiles a vertex and a fragment stage from GLSL text, links them into one program with four
 * attribute names bound to locations 0 to 3, and hands out variable objects that write uniforms
 * into that program. Scalar variables look up their uniform location once. On each set they make
 * their program current only for the update, then put back the one the renderer had in use, so a
 * set never changes which program the replay draws with. Texture variables point their sampler at
 * unit 0 once, when created, and later only bind a texture there. The program is deleted only
 * while the shared context flag still reads true.
 */
#include "Core/Render/GL/ShaderGL.h"

#include "Core/App/Log.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/GL/TextureGL.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace render {

namespace {

// The reported length counts the terminating null, so a length of 1 or less means there is no
// message. The buffer gets one extra zero byte, so the text stays terminated however many bytes
// the driver writes.
std::string infoLog(GLuint object, bool program)
{
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return {};
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// Returns the shader object whether or not it compiled, so the caller must delete it in both
// cases; ok carries the compile status. Messages from a successful compile, such as warnings, are
// logged as ordinary output.
GLuint compileStage(GLenum stage, const std::string& source, const char* what, bool& ok)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    const std::string messages = infoLog(shader, false);
    const wchar_t* stageName = stage == GL_VERTEX_SHADER ? L"vertex" : L"pixel";
    ok = status == GL_TRUE;
    if (!ok)
        CV_LOG_ERROR(L"Shader %s: the %s stage does not compile:\n%s\n", what, stageName, messages);
    else if (!messages.empty())
        CV_LOG(L"%s", messages);
    return shader;
}

/// Runs a uniform update with the variable's program in use, then restores the current one.
template <class F> int withProgram(RenderGL& gl, GLuint program, GLint location, F&& set)
{
    // A location of -1 means the uniform was not found, or the variable was made for an
    // unsupported stage; every set then returns 1 without touching GL.
    if (location < 0)
        return 1;
    // glUseProgram is called directly rather than through RenderGL::useProgram, so the renderer's
    // record of the current program stays valid, and the program that was current is restored
    // afterwards.
    const unsigned previous = gl.currentProgram();
    if (previous != program)
        glUseProgram(program);
    set();
    if (previous != program)
        glUseProgram(previous);
    return 0;
}

class ScalarVariableGL final : public ShaderScalarVariableImpl
{
public:
    ScalarVariableGL(ShaderGL& shader, GLint location) : mShader(shader), mLocation(location) {}
    int SetMatrix(const math::Matrix4* matrix) override
    {
        // A null matrix fails with 1 before any program is made current.
        if (matrix == nullptr)
            return 1;
        return withProgram(mShader.renderGL(), mShader.program(), mLocation,
                           [&] { glUniformMatrix4fv(mLocation, 1, GL_FALSE, &matrix->m[0][0]); });
    }
    int SetVector(const float* v) override
    {
        // v must point to at least four floats.
        return withProgram(mShader.renderGL(), mShader.program(), mLocation,
                           [&] { glUniform4f(mLocation, v[0], v[1], v[2], v[3]); });
    }
    int SetFloat(float x) override
    {
        return withProgram(mShader.renderGL(), mShader.program(), mLocation, [&] { glUniform1f(mLocation, x); });
    }

private:
    ShaderGL& mShader;
    GLint mLocation;
};

class TextureVariableGL final : public ShaderTextureVariableImpl
{
public:
    int SetTexture(Texture* texture) override
    {
        // The one sampler of every program reads unit 0.
        glActiveTexture(GL_TEXTURE0);
        // A null texture unbinds unit 0.
        glBindTexture(GL_TEXTURE_2D, texture != nullptr ? static_cast<TextureGL*>(texture)->id() : 0);
        return 0;
    }
};

} // namespace

// Holds its own copy of the renderer's shared context flag, so the destructor can check whether GL
// calls are still allowed.
ShaderGL::ShaderGL(RenderGL& render) : ShaderImpl(render), mGL(render), mContextAlive(render.contextAlive()) {}

ShaderGL::~ShaderGL()
{
    if (mProgram != 0 && mContextAlive && *mContextAlive)
    {
        // Switching the renderer to program 0 first keeps it from holding a deleted name as its
        // current program.
        if (mGL.currentProgram() == mProgram)
            mGL.useProgram(0);
        glDeleteProgram(mProgram);
    }
}

// Fails early on empty source text. Each failure path deletes every shader object created so far.
// On success the stage objects are released right after linking, because the linked program no
// longer needs them.
CVResultEnum ShaderGL::Build(const std::string& vertexSource, const std::string& pixelSource, const char* what)
{
    if (vertexSource.empty() || pixelSource.empty())
    {
        CV_LOG_ERROR(L"Shader %s: a stage has no source text\n", what);
        return CV_FAIL;
    }
    bool ok = false;
    const GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource, what, ok);
    if (!ok)
    {
        glDeleteShader(vs);
        return CV_FAIL;
    }
    const GLuint ps = compileStage(GL_FRAGMENT_SHADER, pixelSource, what, ok);
    if (!ok)
    {
        glDeleteShader(vs);
        glDeleteShader(ps);
        return CV_FAIL;
    }
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vs);
    glAttachShader(mProgram, ps);
    // Folder shaders may leave out the layout qualifiers; these names get the fixed locations.
    glBindAttribLocation(mProgram, 0, "inPos");
    glBindAttribLocation(mProgram, 1, "inColor");
    glBindAttribLocation(mProgram, 2, "inSpecular");
    glBindAttribLocation(mProgram, 3, "inTexCoord");
    glLinkProgram(mProgram);
    glDeleteShader(vs);
    glDeleteShader(ps);
    GLint status = GL_FALSE;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &status);
    if (status != GL_TRUE)
    {
        CV_LOG_ERROR(L"Shader %s does not link:\n%s\n", what, infoLog(mProgram, true));
        glDeleteProgram(mProgram);
        // Resetting to 0 means program() and the destructor both see that there is no program.
        mProgram = 0;
        return CV_FAIL;
    }
    return CV_OK;
}

std::unique_ptr<ShaderScalarVariableImpl> ShaderGL::CreateScalarVariable(const char* name, int stage)
{
    // Stages other than vertex and pixel get a variable at location -1, so every set on it returns
    // 1 and nothing is logged here.
    if (stage != StageVertex && stage != StagePixel)
        return std::make_unique<ScalarVariableGL>(*this, -1);
    // Both GLSL stages share one uniform namespace, so the lookup does not depend on the stage
    // that was asked for.
    const GLint location = glGetUniformLocation(mProgram, name);
    if (location < 0)
        CV_LOG_ERROR(L"Shader: no constant '%s'; setting it will fail\n", name);
    return std::make_unique<ScalarVariableGL>(*this, location);
}

std::unique_ptr<ShaderTextureVariableImpl> ShaderGL::CreateTextureVariable(const char* name)
{
    const GLint location = glGetUniformLocation(mProgram, name);
    if (location < 0)
    {
        CV_LOG_ERROR(L"Shader: no sampler '%s'\n", name);
        return nullptr;
    }
    // Assigning the sampler's unit needs the program to be current, so it is made current briefly
    // and the renderer's program is restored. A missing sampler gives null instead of a variable.
    const unsigned previous = mGL.currentProgram();
    glUseProgram(mProgram);
    glUniform1i(location, 0);
    glUseProgram(previous);
    return std::make_unique<TextureVariableGL>();
}

} // namespace render
