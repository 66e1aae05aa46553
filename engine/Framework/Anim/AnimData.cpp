/*
 * Loads an animation resource: onLoad reads the file through the file manager and parses it with
 * readAnimFile. For each entry that skipped() does not exclude, it then fetches the mesh library
 * of the entry's object and resolves the entry's mesh by its layer name. Libraries are cached by
 * object name during one load, so entries that share an object load it once. mData and mLibraries
 * are replaced only after every entry has resolved. setRender must come before Load, because
 * onLoad hands mRender on to each library.
 */
#include "Framework/Anim/AnimData.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/PathUtil.h"
#include "Core/File/TextEncoding.h"

namespace animation {

AnimData::AnimData() = default;
AnimData::~AnimData() = default;

CVResultEnum AnimData::release() { return resource::ResourceManager::releaseResource(this); }

std::size_t AnimData::drivingCount() const
{
    // Counts the entries that skipped() does not exclude; an animation made only of null or
    // screen_res entries gives 0.
    std::size_t n = 0;
    for (const AnimEntry& e : mData.entries)
        if (!e.skipped())
            ++n;
    return n;
}

const AnimEntry* AnimData::soleEntry() const
{
    const AnimEntry* found = nullptr;
    for (const AnimEntry& e : mData.entries)
    {
        if (e.skipped())
            continue;
        // A second driving entry ends the scan at once, because more than one driving entry counts
        // as none.
        if (found)
            return nullptr;
        found = &e;
    }
    return found;
}

CVResultEnum AnimData::onLoad()
{
    std::vector<std::uint8_t> bytes;
    if (file::FileManager::instance().readFile(resourceName(), bytes) != CV_OK)
    {
        CV_LOG_ERROR(L"Animation '%s' cannot be read\n", resourceName());
        return CV_FAIL;
    }
    AnimFileData data;
    std::string why;
    if (!readAnimFile(bytes, data, why))
    {
        CV_LOG_ERROR(L"Animation '%s' is damaged: %s\n", resourceName(), why);
        return CV_FAIL;
    }
    const std::wstring folder = file::directoryOf(resourceName());
    std::map<std::string, resource::ResourceHandle<lightwave::MeshLibrary>> libraries;
    for (AnimEntry& e : data.entries)
    {
        if (e.skipped())
            continue;
        auto it = libraries.find(e.object);
        if (it == libraries.end())
        {
            auto lib = resource::ResourceManager::getResource<lightwave::MeshLibrary>(folder + toWide(e.object) +
                                                                                      L".lib");
            // A missing library fails the whole load; nothing has been assigned to the members
            // yet, so the earlier data stays.
            if (!lib)
                return CV_FAIL;
            lib->setRender(mRender);
            if (!lib->isLoaded() && lib->Load() != CV_OK)
            {
                CV_LOG_ERROR(L"Animation '%s': the mesh library of '%s' does not load\n", resourceName(), e.object);
                return CV_FAIL;
            }
            it = libraries.emplace(e.object, std::move(lib)).first;
        }
        e.mesh = it->second->findMesh(e.layer);
        if (!e.mesh)
        {
            CV_LOG_ERROR(L"Animation '%s': object '%s' has no mesh '%s'\n", resourceName(), e.object, e.layer);
            return CV_FAIL;
        }
    }
    mData = std::move(data);
    mLibraries = std::move(libraries);
    return CV_OK;
}

CVResultEnum AnimData::onUnload()
{
    mData = AnimFileData();
    mLibraries.clear();
    return CV_OK;
}

AnimDataHandle loadAnimData(const std::wstring& path, render::TextureFactory* render)
{
    AnimDataHandle anim = resource::ResourceManager::getResource<AnimData>(path);
    if (!anim)
        return {};
    anim->setRender(render);
    // An already loaded resource is returned as it is, without reading the file again.
    if (!anim->isLoaded() && anim->Load() != CV_OK)
        return {};
    return anim;
}

} // namespace animation
