#pragma once
// The mesh library resource of a dialog animation: the meshes of one object, each with its
// vertices (render::SVertex2D, v flipped), its indices relative to its first vertex, its bounding
// box and the image of its texture from the "images/" folder beside the library. Resource name:
// the file path.
//
//   auto lib = resource::ResourceManager::getResource<lightwave::MeshLibrary>(L"data/anims/panel.lib");
//   lib->setRender(render);
//   if (!lib->isLoaded()) CV_RETURN_IF_FAILED(lib->Load());
//   const lightwave::Mesh* m = lib->findMesh("options");

#include "Core/Render/VertexFormat.h"
#include "Core/Resource/Resource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace render {
class Image;
class TextureFactory;
} // namespace render

namespace lightwave {

struct Mesh
{
    std::string name;
    std::wstring texture;
    std::vector<std::uint32_t> indices; // relative to the mesh's first vertex
    std::vector<render::SVertex2D> vertices;
    float minX = 0.0f, minY = 0.0f, minZ = 0.0f;
    float maxX = 0.0f, maxY = 0.0f, maxZ = 0.0f;
    render::Image* image = nullptr; // owned by the library
};

class MeshLibrary final : public resource::Resource
{
public:
    MeshLibrary();
    ~MeshLibrary() override;

    CVResultEnum release() override;
    void setRender(render::TextureFactory* render) { mRender = render; }
    /// The mesh named exactly name, or null.
    const Mesh* findMesh(const std::string& name) const;
    const std::vector<Mesh>& meshes() const { return mMeshes; }

protected:
    CVResultEnum onLoad() override;
    CVResultEnum onUnload() override;

private:
    render::TextureFactory* mRender = nullptr;
    std::vector<Mesh> mMeshes;
    std::map<std::wstring, std::unique_ptr<render::Image>> mTextures;
};

} // namespace lightwave
