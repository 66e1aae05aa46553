/*
 * Loads the mob shader as a resource. onLoad asks the renderer for the source paths of the
 * resource name, reads both files, compiles them and binds "color2" before the base textured
 * variables. The variables are handed to the compiled shader object, so each failure path and
 * onUnload clear the raw variable pointers before ReleaseImpl. LoadMobShader gives the resource
 * its renderer before loading it.
 */
#include "Core/Render/MobShader.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Render.h"

CVResultEnum TMobShader::release()
{
    return resource::ResourceManager::releaseResource(this);
}

CVResultEnum TMobShader::bindVariables()
{
    if (!mImpl)
        return CV_FAIL;
    auto var = mImpl->CreateScalarVariable("color2", render::StagePixel);
    if (!var)
        return CV_FAIL;
    // AddVariable takes ownership of the variable, and mColor2 keeps only a raw pointer that is
    // valid until ReleaseImpl.
    mColor2 = mImpl->AddVariable(
        std::make_unique<render::ShaderScalarVariable<math::Point4, 1>>(*mImpl, std::move(var)));
    return ShaderTextured::bindVariables();
}

void TMobShader::SetColor2(const math::Point4& color)
{
    // Before a successful load mColor2 is null, so the call does nothing and color2() returns an
    // all-zero Point4.
    if (mColor2 != nullptr)
        mColor2->Set(color);
}

math::Point4 TMobShader::color2() const
{
    return mColor2 != nullptr ? mColor2->value() : math::Point4{};
}

CVResultEnum TMobShader::onLoad()
{
    if (mRender == nullptr)
        return CV_FAIL;
    std::wstring vertexPath;
    std::wstring pixelPath;
    mRender->ShaderSourcePaths(resourceName(), vertexPath, pixelPath);
    // A missing file reads as an empty text, which no back end compiles.
    const std::string pixel = file::readTextFile(pixelPath);
    const std::string vertex = file::readTextFile(vertexPath);
    if (pixel.empty() || vertex.empty())
    {
        CV_LOG_ERROR(L"Mob shader: no source at '%s' or '%s'\n", vertexPath, pixelPath);
        return CV_FAIL;
    }
    std::unique_ptr<render::ShaderImpl> impl;
    // If compiling fails, the macro returns early and mImpl keeps its previous value.
    CV_RETURN_IF_FAILED(mRender->CreateShader(vertex, pixel, impl));
    mImpl = std::move(impl);
    const CVResultEnum bound = bindVariables();
    if (bound != CV_OK)
    {
        mColor2 = nullptr;
        mTexture = nullptr;
        ReleaseImpl();
    }
    return bound;
}

CVResultEnum TMobShader::onUnload()
{
    mColor2 = nullptr;
    mTexture = nullptr;
    ReleaseImpl();
    return CV_OK;
}

namespace render {

CVResultEnum LoadMobShader(Render& render, const std::wstring& folder, MobShaderHandle& out)
{
    MobShaderHandle handle = resource::ResourceManager::getResource<TMobShader>(folder);
    if (!handle)
        return CV_FAIL;
    // The renderer is set on every call, even for a resource that is already loaded, so a later
    // reload uses the latest renderer.
    handle->setRender(&render);
    // A shared resource that is already loaded is handed out without compiling it again.
    if (!handle->isLoaded())
        CV_RETURN_IF_FAILED(handle->Load());
    out = std::move(handle);
    return CV_OK;
}

} // namespace render
