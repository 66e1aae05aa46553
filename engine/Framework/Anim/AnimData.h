#pragma once
// The animation resource of a dialog effect: an animation file (resource name = its path) read
// into entries whose channels drive a layer, with the mesh libraries of their objects
// ((folder of the file) + object name + ".lib") loaded and each entry's mesh resolved by its layer
// name. Entries for the "null" and "screen_res" objects and "null" layers load no library.
//
//   auto anim = resource::ResourceManager::getResource<animation::AnimData>(L"data/anims/drop_in.anim");
//   anim->setRender(render);
//   if (!anim->isLoaded() && anim->Load() != CV_OK) ...          // logged: no effect
//   const animation::AnimEntry* e = anim->soleEntry();           // the one entry that drives

#include "Core/Resource/Resource.h"
#include "Core/Resource/ResourceManager.h"
#include "Framework/Anim/AnimFile.h"
#include "Framework/Anim/MeshLibrary.h"

#include <map>
#include <string>

namespace render {
class TextureFactory;
}

namespace animation {

class AnimData final : public resource::Resource
{
public:
    AnimData();
    ~AnimData() override;

    CVResultEnum release() override;
    void setRender(render::TextureFactory* render) { mRender = render; }

    const std::string& sceneName() const { return mData.scene; }
    float startTime() const { return mData.start; }
    float endTime() const { return mData.end; }
    const std::vector<AnimEntry>& entries() const { return mData.entries; }
    /// The entries that drive a layer (the skipped ones not counted).
    std::size_t drivingCount() const;
    /// The only driving entry, or null when there are none or several.
    const AnimEntry* soleEntry() const;

protected:
    CVResultEnum onLoad() override;
    CVResultEnum onUnload() override;

private:
    render::TextureFactory* mRender = nullptr;
    AnimFileData mData;
    std::map<std::string, resource::ResourceHandle<lightwave::MeshLibrary>> mLibraries;
};

using AnimDataHandle = resource::ResourceHandle<AnimData>;

/// Gets the animation named path, gives it render and loads it unless loaded; empty on failure
/// (logged).
AnimDataHandle loadAnimData(const std::wstring& path, render::TextureFactory* render);

} // namespace animation
