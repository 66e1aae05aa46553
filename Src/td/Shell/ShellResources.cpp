/*
 * Keeps one process-wide record of named fonts, the renderer and four optional callbacks (sound,
 * music, audio activity, visible area), reached only through ShellResources' static methods.
 * Setters store into the record, and the play and query methods forward to the stored callback
 * when one is set, otherwise doing nothing or returning a default. Fonts come either from
 * loadFonts, which loads each listed font through the resource manager with the current renderer,
 * or from setFont. setRenderer therefore has to run before loadFonts for the fonts to get a
 * renderer.
 */
#include "td/Shell/ShellResources.h"

#include "Core/App/Log.h"
#include "Core/Render/Font/BMFont.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"

namespace {

struct Shared
{
    std::map<std::wstring, std::shared_ptr<render::Font>> fonts;
    render::Render* render = nullptr;
    std::function<void(const std::string&)> sound;
    std::function<void(const std::string&)> music;
    std::function<void(bool)> activity;
    std::function<app::FloatRect()> visibleArea;
};

// Never destroyed: the game object and windows may reach it during the process's exit.
Shared& shared()
{
    static Shared* s = new Shared();
    return *s;
}

const wchar_t* const kFontNames[] = {L"main_32_1", L"main_32_2", L"main_42_1",
                                     L"main_42_2", L"main_80",   L"main_42_3"};

} // namespace

render::Font* ShellResources::font(const std::wstring& name)
{
    auto it = shared().fonts.find(name);
    // The raw pointer stays valid only while the map or another shared_ptr copy still holds the
    // font; an unknown name gives null.
    return it == shared().fonts.end() ? nullptr : it->second.get();
}

void ShellResources::loadFonts()
{
    for (const wchar_t* name : kFontNames)
    {
        auto handle = resource::ResourceManager::getResource<render::BMFont>(std::wstring(L"td/data/fonts/") + name);
        if (!handle)
            continue;
        handle->setRender(shared().render);
        // A font that is already loaded is reused without calling Load. Only a failed Load is
        // logged; a missing resource is skipped silently.
        if (!handle->isLoaded() && handle->Load() != CV_OK)
        {
            CV_LOG_ERROR(L"font '%s' cannot be loaded: its texts stay empty\n", name);
            continue;
        }
        // The handle keeps the font registered; the shared pointer releases it with the last user.
        auto* holder = new resource::ResourceHandle<render::BMFont>(std::move(handle));
        // The shared_ptr points at the font inside the holder, and its deleter deletes the holder.
        // A copy taken elsewhere therefore keeps the font alive after releaseFonts clears the map.
        // A repeated name replaces the earlier entry.
        shared().fonts[name] = std::shared_ptr<render::Font>(holder->get(), [holder](render::Font*) { delete holder; });
    }
}

void ShellResources::releaseFonts() { shared().fonts.clear(); }

void ShellResources::setFont(const std::wstring& name, std::shared_ptr<render::Font> font)
{
    shared().fonts[name] = std::move(font);
}

render::TextureFactory* ShellResources::textures() { return shared().render; }

render::Render* ShellResources::renderer() { return shared().render; }

void ShellResources::setRenderer(render::Render* render) { shared().render = render; }

void ShellResources::playSound(const std::string& tag)
{
    if (shared().sound)
        shared().sound(tag);
}

void ShellResources::setSoundPlayer(std::function<void(const std::string&)> player)
{
    shared().sound = std::move(player);
}

void ShellResources::playMusic(const std::string& path)
{
    if (shared().music)
        shared().music(path);
}

void ShellResources::setMusicPlayer(std::function<void(const std::string&)> player)
{
    shared().music = std::move(player);
}

void ShellResources::setAudioActive(bool active)
{
    if (shared().activity)
        shared().activity(active);
}

void ShellResources::setAudioActivity(std::function<void(bool)> handler) { shared().activity = std::move(handler); }

app::FloatRect ShellResources::visibleArea()
{
    if (shared().visibleArea)
        return shared().visibleArea();
    return {0.0f, 0.0f, 1024.0f, 768.0f};
}

void ShellResources::setVisibleAreaSource(std::function<app::FloatRect()> source)
{
    shared().visibleArea = std::move(source);
}
