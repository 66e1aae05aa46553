#pragma once
// The game's six bitmap fonts by name ("main_32_1", "main_32_2", "main_42_1", "main_42_2",
// "main_42_3", "main_80"), loaded from "td/data/fonts/" through the resource manager, so every
// holder of a name shares one font. A font that fails to load is logged once and reads as null;
// text drawn with a null font draws nothing.

#include "Core/Render/Font/BMFont.h"
#include "Core/Resource/ResourceManager.h"

#include <map>
#include <string>

namespace render {
class TextureFactory;
}

class TDFonts
{
public:
    /// Loads the six fonts with their pages through render (null: descriptions only, no pages).
    void load(render::TextureFactory* render);
    /// The font of that name, or null when it is not loaded.
    render::Font* get(const std::string& name) const;

    static constexpr const char* kNames[] = {"main_32_1", "main_32_2", "main_42_1", "main_42_2", "main_42_3",
                                             "main_80"};

private:
    std::map<std::string, resource::ResourceHandle<render::BMFont>> mFonts;
};
