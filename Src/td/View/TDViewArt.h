#pragma once
// The interface pictures of the battle, taken once from the sprite set "td/ui": the range circle,
// the path brush, might and boost marks, the wave hint icon, the context menu's item icons by tower
// row id and its small ability icons by "addons" word. Pictures belong to the sprite registry; a
// name the set lacks gives null and the drawing skips it.

#include <string>

namespace render {
class Image;
}
class TDResources;

class TDViewArt
{
public:
    /// Looks every picture up in the registry's set "td/ui" (loading nothing new).
    void load(TDResources& resources);
    /// Any frame of "td/ui" by its full name ("ui/radius"), or null.
    const render::Image* picture(const std::wstring& name) const;

    /// Icon name of a tower row in the context menu ("ui/tower_01"), or null for other ids.
    static const wchar_t* towerIconName(int rowId);
    /// Ability icon name of an "addons" word ("dot" gives "ui/acid_01"), or null.
    static const wchar_t* addonIconName(const std::string& word);

    /// The diameter the range circle picture is drawn for at scale 1.
    static constexpr float kRadiusPictureSize = 336.0f;

    const render::Image* radius = nullptr;
    const render::Image* brush = nullptr;
    const render::Image* might1 = nullptr;
    const render::Image* might2 = nullptr;
    const render::Image* powerBuff = nullptr;
    const render::Image* waveHint = nullptr;
    const render::Image* lvl2 = nullptr;
    const render::Image* lvl3 = nullptr;
    const render::Image* sell = nullptr;
    const render::Image* buy = nullptr;

private:
    TDResources* mResources = nullptr;
};
