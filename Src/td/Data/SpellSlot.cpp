/*
 * Parses the spell sheet into SpellSlot values and finds slots by key. Each line loses its
 * carriage return, is trimmed and is split on semicolons into name, protoId, icon, iconAlt and
 * key, in that order. The slots keep file order, and lookups return the earliest match.
 */
#include "td/Data/SpellSlot.h"

#include "Core/App/Log.h"
#include "td/Data/DataFiles.h"
#include "td/Data/TextSplitter.h"

std::vector<SpellSlot> parseSpellSlots(const std::string& bytes)
{
    std::vector<SpellSlot> slots;
    TextSplitter lines(bytes, '\n', true);
    std::string line;
    // Declared outside the loop so their values carry over from one line to the next.
    int protoId = 0;
    int key = 0;
    while (lines.next(line))
    {
        // A Windows line ending would otherwise end up in the last picture name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        TextSplitter fields(std::string(TextSplitter::trim(line)), ';', false);
        SpellSlot slot;
        (void)fields.next(slot.name);
        // Comment lines are skipped before any int field is read, so they leave the carried-over
        // protoId and key untouched.
        if (slot.name == "#")
            continue;
        (void)fields.nextInt(protoId);
        (void)fields.next(slot.icon);
        (void)fields.next(slot.iconAlt);
        (void)fields.nextInt(key);
        slot.protoId = protoId;
        slot.key = key;
        slots.push_back(std::move(slot));
    }
    return slots;
}

std::vector<SpellSlot> loadSpellSlots()
{
    const std::wstring path = L"td/spells_sheet.csv";
    const std::string bytes = td::readDataFile(path);
    if (bytes.empty())
    {
        CV_LOG_ERROR(L"Cannot read '%s'; there are no spell slots\n", path);
        return {};
    }
    return parseSpellSlots(bytes);
}

// Linear search over the slots; with duplicate keys the slot that comes first in file order is
// returned.
SpellSlot* findSpellSlot(std::vector<SpellSlot>& slots, int key)
{
    for (SpellSlot& slot : slots)
        if (slot.key == key)
            return &slot;
    return nullptr;
}

const SpellSlot* findSpellSlot(const std::vector<SpellSlot>& slots, int key)
{
    // The const overload reuses the mutable search, and the result is reachable only through a
    // const pointer.
    return findSpellSlot(const_cast<std::vector<SpellSlot>&>(slots), key);
}
