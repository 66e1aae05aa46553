/*
 * Loads the fixed bitmap fonts into a name-keyed map and hands out raw pointers owned by the
 * stored handles.
 */
#include "td/View/TDFonts.h"

#include "Core/App/Log.h"
#include "td/Data/DataFiles.h"

void TDFonts::load(render::TextureFactory* render)
{
    for (const char* name : kNames)
    {
        // A name already loaded is skipped, so calling load again keeps the fonts and pointers
        // already given out.
        if (mFonts.count(name))
            continue;
        auto font = resource::ResourceManager::getResource<render::BMFont>(L"td/data/fonts/" + td::widen(name));
        if (!font)
            continue;
        font->setRender(render);
        if (!font->isLoaded() && font->Load() != CV_OK)
        {
            CV_LOG_ERROR(L"font '%s' cannot be loaded; its texts are not drawn\n", td::widen(name));
            continue;
        }
        mFonts[name] = font;
    }
}

render::Font* TDFonts::get(const std::string& name) const
{
    auto it = mFonts.find(name);
    return it == mFonts.end() ? nullptr : it->second.get();
}
