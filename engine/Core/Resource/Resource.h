#pragma once
// Base of everything loaded from content once and shared: textures, fonts, shaders, sounds,
// animations, mesh libraries. A resource has a name and a loaded flag; `Load` and `UnLoad` run the
// type's own steps. Resources are created and handed out by `resource::ResourceManager` through
// counted handles; when the last handle goes, `release` unloads and deletes the resource.

#include "Core/App/ResultCode.h"

#include <cstdint>
#include <string>

namespace resource {

class Resource
{
public:
    Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource();

    /// Called when the last handle goes: removes the resource from its registry, unloads it when
    /// loaded and deletes it. Each concrete type implements it (usually through
    /// `ResourceManager::releaseResource`). A failed unload is returned and nothing else happens.
    virtual CVResultEnum release() = 0;
    /// Called right after the name is set; a failure keeps the resource out of the registry.
    virtual CVResultEnum init() { return CV_OK; }

    /// Loads the resource (logs and succeeds when it is already loaded).
    CVResultEnum Load();
    /// Unloads the resource (logs and succeeds when it is not loaded).
    CVResultEnum UnLoad();

    const std::wstring& resourceName() const { return mName; }
    void setResourceName(const std::wstring& name) { mName = name; }
    bool isLoaded() const { return mLoaded != 0; }

protected:
    virtual CVResultEnum onLoad() = 0;
    virtual CVResultEnum onUnload() = 0;

private:
    std::wstring mName;
    std::uint8_t mLoaded = 0;
};

} // namespace resource
