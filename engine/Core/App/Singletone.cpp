#include "Core/App/Singletone.h"

#include <algorithm>
#include <cstdlib>

namespace base {
namespace {

SingletoneRegistry* gRegistry = nullptr;

void destroyRegistryAtExit()
{
    if (!gRegistry)
        return;
    gRegistry->destroyAll();
    delete gRegistry;
    gRegistry = nullptr;
}

std::ptrdiff_t indexOf(const std::vector<SingletoneBase*>& list, const SingletoneBase* object)
{
    const auto it = std::find(list.begin(), list.end(), object);
    return it == list.end() ? -1 : it - list.begin();
}

} // namespace

SingletoneBase::SingletoneBase() { SingletoneRegistry::global().add(this); }

SingletoneBase::~SingletoneBase()
{
    if (gRegistry)
        gRegistry->remove(this);
}

SingletoneRegistry& SingletoneRegistry::global()
{
    if (!gRegistry)
    {
        gRegistry = new SingletoneRegistry();
        std::atexit(&destroyRegistryAtExit);
    }
    return *gRegistry;
}

void SingletoneRegistry::add(SingletoneBase* object)
{
    if (object && indexOf(mObjects, object) < 0)
        mObjects.push_back(object);
}

void SingletoneRegistry::remove(SingletoneBase* object)
{
    const std::ptrdiff_t index = indexOf(mObjects, object);
    if (index >= 0)
        mObjects.erase(mObjects.begin() + index);
    std::erase_if(mPairs, [object](const auto& pair) { return pair.first == object || pair.second == object; });
}

void SingletoneRegistry::addPair(SingletoneBase* first, SingletoneBase* second)
{
    if (first && second && first != second)
        mPairs.emplace_back(first, second);
}

const std::vector<SingletoneBase*>& SingletoneRegistry::order()
{
    // Passes repeat until nothing moves. A cycle of dependencies would never settle, so the number
    // of passes is bounded; the order is then whatever the last pass left.
    const std::size_t maxPasses = 4 * (mObjects.size() + mPairs.size()) * (mObjects.size() + 1) + 4;
    for (std::size_t pass = 0; pass < maxPasses; ++pass)
    {
        bool changed = false;
        // (a) the first entry that has a dependency in front of it swaps places with it.
        for (std::size_t i = 0; i < mObjects.size() && !changed; ++i)
        {
            // getDependencies may create a service, which appends to mObjects: copy the pointer.
            SingletoneBase* entry = mObjects[i];
            for (SingletoneBase* dependency : entry->getDependencies())
            {
                const std::ptrdiff_t d = indexOf(mObjects, dependency);
                const std::ptrdiff_t e = indexOf(mObjects, entry);
                if (d >= 0 && d < e)
                {
                    std::swap(mObjects[static_cast<std::size_t>(d)], mObjects[static_cast<std::size_t>(e)]);
                    changed = true;
                    break;
                }
            }
        }
        // (b) every pair (first, second) puts first ahead of second.
        for (const auto& [first, second] : mPairs)
        {
            const std::ptrdiff_t f = indexOf(mObjects, first);
            const std::ptrdiff_t s = indexOf(mObjects, second);
            if (f >= 0 && s >= 0 && s < f)
            {
                std::swap(mObjects[static_cast<std::size_t>(f)], mObjects[static_cast<std::size_t>(s)]);
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    return mObjects;
}

void SingletoneRegistry::destroyAll()
{
    if (mTearingDown)
        return;
    mTearingDown = true;
    order();
    while (!mObjects.empty())
    {
        SingletoneBase* front = mObjects.front();
        mObjects.erase(mObjects.begin());
        std::erase_if(mPairs, [front](const auto& pair) { return pair.first == front || pair.second == front; });
        delete front;
    }
    mPairs.clear();
    mTearingDown = false;
}

void registerSingletoneDependency(SingletoneBase* first, SingletoneBase* second)
{
    SingletoneRegistry::global().addPair(first, second);
}

} // namespace base
