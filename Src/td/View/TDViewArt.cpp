/*
 * Resolves the battle's interface pictures by name through the registry's "td/ui" set, and maps
 * tower row ids and ability words to icon names with fixed tables. load stores the registry before
 * filling the named fields, since picture returns null until a registry is set.
 */
#include "td/View/TDViewArt.h"

#include "td/Data/TDResources.h"

#include <cstring>

namespace {

struct RowIcon
{
    int id;
    const wchar_t* icon;
};

// Several row ids share one icon; lookups scan in order and return the first match.
constexpr RowIcon kRowIcons[] = {
    {10000, L"ui/tower_01"}, {10001, L"ui/tower_01"}, {10002, L"ui/tower_01"}, {10100, L"ui/tower_03"},
    {10200, L"ui/tower_02"}, {20000, L"ui/tower_05"}, {20001, L"ui/tower_05"}, {20002, L"ui/tower_05"},
    {20100, L"ui/tower_04"}, {20200, L"ui/tower_06"}, {30000, L"ui/tower_09"}, {30001, L"ui/tower_09"},
    {30002, L"ui/tower_09"}, {30100, L"ui/tower_11"}, {30200, L"ui/tower_10"}, {40000, L"ui/tower_08"},
    {40001, L"ui/tower_08"}, {40002, L"ui/tower_08"}, {40100, L"ui/tower_12"}, {40200, L"ui/tower_07"},
};

struct AddonIcon
{
    const char* word;
    const wchar_t* icon;
};

constexpr AddonIcon kAddonIcons[] = {
    {"dot", L"ui/acid_01"},      {"aim", L"ui/beam_01"},    {"splash", L"ui/aoe_01"}, {"fsplash", L"ui/burn_01"},
    {"stun", L"ui/dazed_01"},    {"boost", L"ui/hammer_01"}, {"gold", L"ui/money_01"}, {"tele", L"ui/portal_01"},
    {"air", L"ui/wing_01"},      {"star1", L"ui/might_01"}, {"star2", L"ui/might_02"},
};

} // namespace

// Calling load again re-resolves every field against the given registry, and a frame absent from
// the set leaves its field null.
void TDViewArt::load(TDResources& resources)
{
    mResources = &resources;
    radius = picture(L"ui/radius");
    brush = picture(L"ui/brush");
    might1 = picture(L"ui/might_01");
    might2 = picture(L"ui/might_02");
    powerBuff = picture(L"ui/power_buff");
    waveHint = picture(L"ui/wave_hint");
    lvl2 = picture(L"ui/lvl2");
    lvl3 = picture(L"ui/lvl3");
    sell = picture(L"ui/sell");
    buy = picture(L"ui/buy");
}

const render::Image* TDViewArt::picture(const std::wstring& name) const
{
    if (!mResources)
        return nullptr;
    const TDFrameEntry* frame = mResources->findFrame(L"td/ui", name, L"");
    return frame ? frame->image : nullptr;
}

const wchar_t* TDViewArt::towerIconName(int rowId)
{
    for (const RowIcon& r : kRowIcons)
        if (r.id == rowId)
            return r.icon;
    return nullptr;
}

const wchar_t* TDViewArt::addonIconName(const std::string& word)
{
    // Words compare by content through std::string, and a word not in the table gives null.
    for (const AddonIcon& a : kAddonIcons)
        if (word == a.word)
            return a.icon;
    return nullptr;
}
