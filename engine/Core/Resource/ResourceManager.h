#pragma once
// The resource manager: one registry per resource type, keyed by name, handing out counted handles.
//
//   resource::ResourceHandle<resource::ResourceTexture> tex =
//       resource::ResourceManager::getResource<resource::ResourceTexture>(L"td/ui/panel.png");
//   if (tex && !tex->isLoaded()) CV_RETURN_IF_FAILED(tex->Load());
//
// Asking twice for the same name gives the same object. Copies of a handle share one count; when
// the last copy goes the resource's `release` runs, which unloads, unregisters and deletes it
// (concrete types implement `release` with `ResourceManager::releaseResource(this)`). Registries are
// created on first use and discarded when the manager is destroyed at exit; resources still held
// then are not deleted. Main thread only.

#include "Core/App/ResultCode.h"
#include "Core/App/Singletone.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace resource {

/// Discards one type's registry when the manager goes.
class Destroyer
{
public:
    virtual ~Destroyer() = default;
};

/// A counted reference to a resource of type T. Empty when default-constructed or when the resource
/// could not be initialised.
template <class T> class ResourceHandle
{
public:
    ResourceHandle() = default;
    ResourceHandle(T* resource, std::int32_t* count) : mResource(resource), mCount(count)
    {
        if (mCount)
            ++*mCount;
    }
    ResourceHandle(const ResourceHandle& other) : ResourceHandle(other.mResource, other.mCount) {}
    ResourceHandle(ResourceHandle&& other) noexcept
        : mResource(std::exchange(other.mResource, nullptr)), mCount(std::exchange(other.mCount, nullptr))
    {
    }
    ResourceHandle& operator=(const ResourceHandle& other)
    {
        if (this != &other)
        {
            ResourceHandle copy(other);
            swap(copy);
        }
        return *this;
    }
    ResourceHandle& operator=(ResourceHandle&& other) noexcept
    {
        if (this != &other)
        {
            release();
            mResource = std::exchange(other.mResource, nullptr);
            mCount = std::exchange(other.mCount, nullptr);
        }
        return *this;
    }
    ~ResourceHandle() { release(); }

    /// Drops this reference; the last one releases the resource. The handle is empty afterwards.
    void release()
    {
        T* resource = std::exchange(mResource, nullptr);
        std::int32_t* count = std::exchange(mCount, nullptr);
        if (!count)
            return;
        --*count;
        if (*count < 1 && resource)
            static_cast<void>(resource->release());
    }
    void swap(ResourceHandle& other) noexcept
    {
        std::swap(mResource, other.mResource);
        std::swap(mCount, other.mCount);
    }

    T* get() const { return mResource; }
    T* operator->() const { return mResource; }
    T& operator*() const { return *mResource; }
    explicit operator bool() const { return mResource != nullptr; }
    /// References currently held (0 for an empty handle).
    std::int32_t useCount() const { return mCount ? *mCount : 0; }

private:
    T* mResource = nullptr;
    std::int32_t* mCount = nullptr;
};

class ResourceManager final : public base::Singletone<ResourceManager>
{
public:
    /// Use instance(): the one manager of the process, created on first use and destroyed by the
    /// singleton registry after the application.
    ResourceManager();
    ~ResourceManager() override;

    /// The handle of the resource of type T named name, creating (and `init`ing) it when absent.
    /// Empty when `init` failed (nothing is registered then).
    template <class T> static ResourceHandle<T> getResource(const std::wstring& name);
    /// Unregisters, unloads and deletes a resource whose last handle went. Returns the failure of
    /// its unload (the resource then stays registered and alive).
    template <class T> static CVResultEnum releaseResource(T* resource);
    /// Number of live resources of type T (for tests and tools).
    template <class T> static std::size_t registeredCount();

    /// Appends a registry destroyer (called once per type, on the registry's first use).
    void addDestroyer(std::unique_ptr<Destroyer> destroyer);

private:
    template <class T> struct Entry
    {
        T* resource;
        std::int32_t* count;
    };
    template <class T> using Map = std::map<std::wstring, Entry<T>>;

    template <class T> class MapDestroyer final : public Destroyer
    {
    public:
        ~MapDestroyer() override
        {
            delete registrySlot<T>();
            registrySlot<T>() = nullptr;
        }
    };

    /// The process-wide registry pointer of type T (null before first use and after teardown).
    template <class T> static Map<T>*& registrySlot()
    {
        static Map<T>* map = nullptr;
        return map;
    }
    template <class T> static Map<T>& registry();

    std::vector<std::unique_ptr<Destroyer>> mDestroyers;
};

template <class T> ResourceManager::Map<T>& ResourceManager::registry()
{
    Map<T>*& slot = registrySlot<T>();
    if (!slot)
    {
        slot = new Map<T>();
        instance().addDestroyer(std::make_unique<MapDestroyer<T>>());
    }
    return *slot;
}

template <class T> ResourceHandle<T> ResourceManager::getResource(const std::wstring& name)
{
    Map<T>& map = registry<T>();
    auto it = map.find(name);
    if (it != map.end())
        return ResourceHandle<T>(it->second.resource, it->second.count);

    auto resource = std::make_unique<T>();
    resource->setResourceName(name);
    if (resource->init() != CV_OK)
        return {};
    auto* count = new std::int32_t(0);
    T* raw = resource.release();
    map.emplace(name, Entry<T>{raw, count});
    return ResourceHandle<T>(raw, count);
}

template <class T> CVResultEnum ResourceManager::releaseResource(T* resource)
{
    Map<T>* map = registrySlot<T>();
    if (!map)
        return CV_OK; // the registry was discarded at exit; the resource is left alone
    for (auto it = map->begin(); it != map->end(); ++it)
    {
        if (it->second.resource != resource)
            continue;
        if (resource->isLoaded())
            CV_RETURN_IF_FAILED(resource->UnLoad());
        std::int32_t* count = it->second.count;
        map->erase(it);
        delete resource;
        delete count;
        return CV_OK;
    }
    return CV_OK;
}

template <class T> std::size_t ResourceManager::registeredCount()
{
    Map<T>* map = registrySlot<T>();
    return map ? map->size() : 0;
}

} // namespace resource
