#pragma once
// A texture resource: an image file (or a layer of a layered image) decoded once into a device
// texture and shared by name. Atlas layers own no device texture: they hold a handle to their atlas
// texture and draw a part of it. Created through `ResourceManager::getResource<ResourceTexture>`;
// the texture registry key is the image path (container root + layer name for layers).

#include "Core/File/ImageInfo.h"
#include "Core/Resource/Resource.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Resource/Texture.h"

#include <memory>
#include <string>

namespace file {
class ImageContainer;
}

namespace resource {

class ResourceTexture final : public Resource, public base::ImageInfo
{
public:
    ResourceTexture() = default;
    ~ResourceTexture() override;

    CVResultEnum release() override;

    /// The renderer that creates the device texture; loading fails without one.
    void setRender(render::TextureFactory* render) { mRender = render; }
    render::TextureFactory* render() const { return mRender; }
    /// Makes the texture a layer of a layered image (the container must outlive the load).
    void setContainer(file::ImageContainer* container, const std::wstring& layerName)
    {
        mContainer = container;
        mLayerName = layerName;
    }

    /// The device texture; null until loaded, and always null for atlas layers (see atlas()).
    render::Texture* deviceTexture() const { return mDeviceTexture.get(); }
    /// The atlas texture this layer lies in; empty unless inAtlas.
    const ResourceHandle<ResourceTexture>& atlas() const { return mAtlas; }
    const std::wstring& layerName() const { return mLayerName; }

protected:
    CVResultEnum onLoad() override;
    CVResultEnum onUnload() override;

private:
    CVResultEnum loadLayer();
    CVResultEnum loadFile();
    CVResultEnum createDeviceTexture(render::ImageData& image);

    ResourceHandle<ResourceTexture> mAtlas;
    render::TextureFactory* mRender = nullptr;
    std::unique_ptr<render::Texture> mDeviceTexture;
    file::ImageContainer* mContainer = nullptr;
    std::wstring mLayerName;
};

using TextureHandle = ResourceHandle<ResourceTexture>;

} // namespace resource
