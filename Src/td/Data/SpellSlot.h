#pragma once
// Spell slots from "td/spells_sheet.csv": which table row each spell button casts and which two
// pictures it shows. Lines are "name;protoId;icon;iconAlt;key" with no header; a line whose first
// field is exactly "#" is a comment. The battle map object loads the slots once, at its creation.

#include <memory>
#include <string>
#include <vector>

namespace render {
class Image;
class TextureFactory;
} // namespace render

struct SpellSlot
{
    std::string name;
    int protoId = 0;
    std::string icon;    // picture of the ready button
    std::string iconAlt; // picture of the greyed button
    int key = 0;         // the HUD's spell buttons find their slot by it
    // The two pictures, loaded by name (loadSpellIcons); empty until then or when missing.
    std::shared_ptr<render::Image> iconImage;
    std::shared_ptr<render::Image> iconAltImage;
};

/// Slots in file order. An int column missing on a line keeps the previous line's value.
std::vector<SpellSlot> parseSpellSlots(const std::string& bytes);
/// Reads "td/spells_sheet.csv" from the data folder (a missing file gives no slots).
std::vector<SpellSlot> loadSpellSlots();
/// Loads every slot's icon and iconAlt pictures through render; a picture that cannot be loaded
/// is logged and left empty (its button draws nothing).
void loadSpellIcons(std::vector<SpellSlot>& slots, render::TextureFactory* render);
/// First slot with the key, or null.
SpellSlot* findSpellSlot(std::vector<SpellSlot>& slots, int key);
const SpellSlot* findSpellSlot(const std::vector<SpellSlot>& slots, int key);
