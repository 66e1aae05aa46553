/*
 * Loads a texture resource from either a layer of an image container (when setContainer was
 * called) or a standalone image file named by the resource name. Both paths try candidate files in
 * order, decode the first one that works through the image loader and turn it into a device
 * texture with the renderer given by setRender. Atlas layers load their shared atlas texture
 * instead of creating one. release hands the object back to the resource manager.
 */
#include "Core/Resource/ResourceTexture.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/PathUtil.h"
#include "Core/Resource/ImageFiles.h"
#include "Core/Resource/ImageLoader.h"

namespace resource {

ResourceTexture::~ResourceTexture() = default;

// Runs when the last handle goes: releaseResource unloads the texture if it is loaded, unregisters
// it and deletes it, so nothing may touch this object after a CV_OK return.
CVResultEnum ResourceTexture::release() { return ResourceManager::releaseResource(this); }

// A container set through setContainer picks the layer path; without one, resourceName() is
// treated as a file path.
CVResultEnum ResourceTexture::onLoad() { return mContainer ? loadLayer() : loadFile(); }

CVResultEnum ResourceTexture::onUnload()
{
    mDeviceTexture.reset();
    return CV_OK;
}

CVResultEnum ResourceTexture::loadLayer()
{
    int index = 0;
    // index gets the match openLayer found; it seeds the candidate list and tells below which
    // candidate can reuse info's own stream.
    std::unique_ptr<file::ImageFileInfo> info = mContainer->openLayer(mLayerName, file::imageExtensions(), &index);
    if (!info)
        return CV_FAIL;
    // The layer's image info fills this texture's, which is where inAtlas, atlasPath and rect
    // below come from.
    copyImageInfo(*info);

    if (inAtlas)
    {
        // An atlas layer draws a region of its atlas and has no device texture of its own.
        mAtlas = ResourceManager::getResource<ResourceTexture>(atlasPath);
        if (!mAtlas)
            return CV_FAIL;
        mAtlas->setRender(mRender);
        if (!mAtlas->isLoaded())
            CV_RETURN_IF_FAILED(mAtlas->Load());
        return CV_OK;
    }

    // A layer of a folder may find more than one file of its name (see ImageFiles.h).
    const std::wstring stem = mContainer->path() + L"/" + mLayerName;
    // Only a layer stored as its own file, in a container with a source, gets alternative files; a
    // layer inside a layered file has just its one index.
    const std::vector<int> candidates = !info->fromLayeredFile && mContainer->source()
                                            ? imageFilesToTry(*mContainer->source(), stem, index)
                                            : std::vector<int>{index};
    for (int candidate : candidates)
    {
        std::unique_ptr<base::Stream> stream =
            candidate == index ? info->openStream() : mContainer->openStream(imageFileName(mLayerName, candidate));
        if (!stream)
            continue;
        CVResultEnum opened = CV_FAIL;
        std::unique_ptr<render::ImageData> image = render::ImageLoader::instance().create(
            *stream, imageDecoderExtension(candidate, mLayerName), info.get(), &opened, imageFileName(stem, candidate));
        // The first candidate that decodes wins and the rest are not tried; opened starts at
        // CV_FAIL so a create that never sets it counts as a failure.
        if (image && opened == CV_OK)
            return createDeviceTexture(*image);
    }
    // Point layers ("|center") have no pixels by design; anything else is damage.
    if (rect.width > 0.0f && rect.height > 0.0f)
        CV_LOG_ERROR(L"cannot decode layer '%s' of '%s'\n", mLayerName, mContainer->getRootPath());
    return CV_FAIL;
}

CVResultEnum ResourceTexture::loadFile()
{
    file::FileManager& files = file::FileManager::instance();
    int index = 0;
    std::unique_ptr<file::FileInfo> info = files.open(resourceName(), file::imageExtensions(), &index);
    if (!info)
        return CV_FAIL;
    const std::vector<int> candidates = imageFilesToTry(files, resourceName(), index);
    for (int candidate : candidates)
    {
        const std::wstring path = imageFileName(resourceName(), candidate);
        std::unique_ptr<base::Stream> stream = files.openStream(path);
        if (!stream)
            continue;
        CVResultEnum opened = CV_FAIL;
        std::unique_ptr<render::ImageData> image = render::ImageLoader::instance().create(
            *stream, imageDecoderExtension(candidate, resourceName()), nullptr, &opened, path);
        if (image && opened == CV_OK)
        {
            // A plain file takes its rect from the decoded size, where a layer got it from its
            // info.
            rect = {0.0f, 0.0f, float(image->width()), float(image->height())};
            return createDeviceTexture(*image);
        }
    }
    CV_LOG_ERROR(L"cannot decode image '%s'\n", info->path());
    return CV_FAIL;
}

CVResultEnum ResourceTexture::createDeviceTexture(render::ImageData& image)
{
    // Without a renderer the decoded image is dropped and the load fails.
    if (!mRender)
        return CV_FAIL;
    std::unique_ptr<render::Texture> texture;
    CV_RETURN_IF_FAILED(mRender->CreateTexture(texture));
    // CreateTexture can report success yet leave the pointer null, so both are checked.
    if (!texture)
        return CV_FAIL;
    CV_RETURN_IF_FAILED(texture->CreateFromImage(image));
    // Stored only after CreateFromImage succeeds, so a failed upload leaves no half-made device
    // texture behind.
    mDeviceTexture = std::move(texture);
    return CV_OK;
}

} // namespace resource
