/*
 * Loads the mesh library resource: readMeshLibraryFile reads and checks the file, then each record
 * becomes a self-contained Mesh with its own vertices, relative indices, bounding box and image.
 * Images are loaded once per distinct texture name into mTextures, which owns them, while each
 * Mesh keeps a raw pointer. The new meshes replace mMeshes only after every image has loaded, and
 * onUnload drops both.
 */
#include "Framework/Anim/MeshLibrary.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/PathUtil.h"
#include "Core/Resource/Image.h"
#include "Core/Resource/ResourceManager.h"
#include "Framework/Anim/MeshLibraryFile.h"

#include <algorithm>

namespace lightwave {

MeshLibrary::MeshLibrary() = default;
MeshLibrary::~MeshLibrary() = default;

CVResultEnum MeshLibrary::release() { return resource::ResourceManager::releaseResource(this); }

const Mesh* MeshLibrary::findMesh(const std::string& name) const
{
    for (const Mesh& m : mMeshes)
        if (m.name == name)
            return &m;
    return nullptr;
}

CVResultEnum MeshLibrary::onLoad()
{
    std::vector<std::uint8_t> bytes;
    if (file::FileManager::instance().readFile(resourceName(), bytes) != CV_OK)
    {
        CV_LOG_ERROR(L"Mesh library '%s' cannot be read\n", resourceName());
        return CV_FAIL;
    }
    MeshLibraryFileData data;
    std::string why;
    if (!readMeshLibraryFile(bytes, data, why))
    {
        CV_LOG_ERROR(L"Mesh library '%s' is damaged: %s\n", resourceName(), why);
        return CV_FAIL;
    }

    const std::wstring imageFolder = file::directoryOf(resourceName()) + L"images/";
    std::vector<Mesh> meshes;
    meshes.reserve(data.meshes.size());
    for (const MeshRecord& r : data.meshes)
    {
        Mesh m;
        m.name = r.name;
        // The texture name is taken byte by byte; backslashes separate folders.
        for (char c : r.texture)
            m.texture.push_back(c == '\\' ? L'/' : static_cast<wchar_t>(static_cast<unsigned char>(c)));
        // The reader has checked that every index lies in the mesh's own vertex range, so
        // subtracting firstVertex never wraps: index 12 with firstVertex 10 becomes 2.
        for (std::uint32_t i = 0; i < r.indexCount; ++i)
            m.indices.push_back(data.indices[r.firstIndex + i] - r.firstVertex);
        for (std::uint32_t i = 0; i < r.vertexCount; ++i)
        {
            const MeshVertex& v = data.vertices[r.firstVertex + i];
            // Texture v is flipped: a file v of 0.25 becomes 0.75.
            m.vertices.push_back({v.x, v.y, v.z, 1.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, v.u, 1.0f - v.v});
            // The first vertex seeds the box; a mesh without vertices keeps the all-zero defaults.
            if (i == 0)
            {
                m.minX = m.maxX = v.x;
                m.minY = m.maxY = v.y;
                m.minZ = m.maxZ = v.z;
            }
            m.minX = std::min(m.minX, v.x);
            m.minY = std::min(m.minY, v.y);
            m.minZ = std::min(m.minZ, v.z);
            m.maxX = std::max(m.maxX, v.x);
            m.maxY = std::max(m.maxY, v.y);
            m.maxZ = std::max(m.maxZ, v.z);
        }
        if (!m.texture.empty() && !mTextures.count(m.texture))
        {
            std::unique_ptr<render::Image> image;
            if (resource::loadImage(mRender, imageFolder + m.texture, nullptr, image) != CV_OK)
            {
                CV_LOG_ERROR(L"Mesh library '%s': texture '%s' cannot be loaded\n", resourceName(),
                             imageFolder + m.texture);
                // One image that cannot load fails the whole load and drops every image loaded so
                // far.
                mTextures.clear();
                return CV_FAIL;
            }
            mTextures.emplace(m.texture, std::move(image));
        }
        if (!m.texture.empty())
            m.image = mTextures[m.texture].get();
        meshes.push_back(std::move(m));
    }
    mMeshes = std::move(meshes);
    return CV_OK;
}

CVResultEnum MeshLibrary::onUnload()
{
    mMeshes.clear();
    mTextures.clear();
    return CV_OK;
}

} // namespace lightwave
