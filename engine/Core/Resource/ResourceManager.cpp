#include "Core/Resource/ResourceManager.h"

namespace resource {

ResourceManager::ResourceManager() = default;

// Destroying the destroyers discards the registries; resources still held are left alone.
ResourceManager::~ResourceManager()
{
    while (!mDestroyers.empty())
        mDestroyers.pop_back();
}

void ResourceManager::addDestroyer(std::unique_ptr<Destroyer> destroyer) { mDestroyers.push_back(std::move(destroyer)); }

} // namespace resource
