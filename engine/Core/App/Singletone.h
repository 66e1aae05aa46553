#pragma once
// Process-wide services. Every service derives from base::Singletone<T>; the first call of
// T::instance() creates it, and the registry destroys all of them at process exit, oldest first,
// except where a declared dependency or a registered pair asks for a dependent to go earlier.
//
//   class ResourceManager : public base::Singletone<ResourceManager> { ... };
//   resource::ResourceManager::instance().load(...);
//
// A type without a default constructor (the application) is created through a factory set once
// with setFactory() before the first instance() call.

#include "Core/App/NoCopy.h"

#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

namespace base {

class SingletoneBase : private NoCopy
{
public:
    virtual ~SingletoneBase();
    /// Services that must outlive this one. Default: none.
    virtual std::vector<SingletoneBase*> getDependencies() { return {}; }

protected:
    /// Appends the new instance to the registry (creating the registry and its exit handler).
    SingletoneBase();
};

/// The live services in construction order and the declared (destroy first, destroy second) pairs.
class SingletoneRegistry final
{
public:
    static SingletoneRegistry& global();

    void add(SingletoneBase* object);
    /// Forgets an object that is being destroyed outside the teardown.
    void remove(SingletoneBase* object);
    /// Records that `first` must be destroyed before `second`.
    void addPair(SingletoneBase* first, SingletoneBase* second);

    /// The live services in the order teardown would destroy them (the registry is reordered).
    const std::vector<SingletoneBase*>& order();
    /// Orders the registry, then destroys its entries front to back until it is empty.
    void destroyAll();

    std::size_t size() const { return mObjects.size(); }

private:
    std::vector<SingletoneBase*> mObjects;
    std::vector<std::pair<SingletoneBase*, SingletoneBase*>> mPairs;
    bool mTearingDown = false;
};

/// Declares that `first` is destroyed before `second` at exit.
void registerSingletoneDependency(SingletoneBase* first, SingletoneBase* second);

template <class T> class Singletone : public SingletoneBase
{
public:
    using Factory = T* (*)();

    /// The instance, created on the first call.
    static T& instance()
    {
        if (!sInstance)
        {
            sInstance = create();
            sSelf = sInstance;
        }
        return *sInstance;
    }
    /// The instance if it exists, else nullptr; never creates.
    static T* instancePtr() { return sInstance; }
    static bool exists() { return sInstance != nullptr; }
    /// Makes instance() create through `factory` (used for abstract service types).
    static void setFactory(Factory factory) { sFactory = factory; }

protected:
    Singletone() = default;
    /// Makes an object built without instance() the instance (the application does this, so a
    /// directly constructed application is the one every accessor finds).
    static void adoptInstance(T* object)
    {
        if (!sInstance)
        {
            sInstance = object;
            sSelf = object;
        }
    }
    ~Singletone() override
    {
        if (sSelf == this)
        {
            sInstance = nullptr;
            sSelf = nullptr;
        }
    }

private:
    static T* create()
    {
        if (sFactory)
            return sFactory();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            return new T();
        else
            std::abort(); // an abstract service was used before its factory was set
    }

    inline static T* sInstance = nullptr;
    inline static Singletone* sSelf = nullptr; // the same object as sInstance, seen as this base
    inline static Factory sFactory = nullptr;
};

} // namespace base
