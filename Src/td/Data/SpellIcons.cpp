// The pictures of the spell slots (apart from the sheet reader, which needs no renderer).

#include "td/Data/SpellSlot.h"

#include "Core/App/Log.h"
#include "Core/Resource/Image.h"
#include "td/Data/DataFiles.h"

namespace {

// An empty name means the slot has no picture and is not logged; a failed load or a null image is
// logged and gives null.
std::shared_ptr<render::Image> loadIcon(render::TextureFactory* render, const std::string& name)
{
    if (name.empty())
        return nullptr;
    std::unique_ptr<render::Image> image;
    if (resource::loadImage(render, td::widen(name), nullptr, image) != CV_OK || !image)
    {
        CV_LOG_ERROR(L"Spell picture '%s' cannot be loaded\n", name);
        return nullptr;
    }
    // The owned image is handed over to the shared pointer type that the slot fields hold.
    return std::shared_ptr<render::Image>(std::move(image));
}

} // namespace

// Overwrites both pictures of every slot, so a second call reloads them and a failed load resets
// the field to null.
void loadSpellIcons(std::vector<SpellSlot>& slots, render::TextureFactory* render)
{
    for (SpellSlot& slot : slots)
    {
        slot.iconImage = loadIcon(render, slot.icon);
        slot.iconAltImage = loadIcon(render, slot.iconAlt);
    }
}
