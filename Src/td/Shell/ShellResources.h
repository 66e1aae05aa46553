#pragma once
// What the screens share: the six fonts by name, the texture factory pictures load through, and
// the seams to the sound system. Everything is optional, so the screens also run headless (tests,
// tools): without a renderer windows have no pictures, without fonts no text is drawn.

#include "Core/App/ScreenLayout.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace render {
class Font;
class Render;
class TextureFactory;
} // namespace render

class ShellResources
{
public:
    /// The font loaded under name ("main_42_3", "main_80", ...), or null.
    static render::Font* font(const std::wstring& name);
    /// Loads the six fonts of the screens from "td/data/fonts/" through the texture factory.
    static void loadFonts();
    /// Lets the fonts go (before the renderer does).
    static void releaseFonts();
    /// Puts a font under a name (tests give their own).
    static void setFont(const std::wstring& name, std::shared_ptr<render::Font> font);

    static render::TextureFactory* textures();
    /// The renderer the battle draws with (also the texture factory); null when headless.
    static render::Render* renderer();
    static void setRenderer(render::Render* render);

    /// Plays a sound tag ("simple" for a button click); nothing until a player is set.
    static void playSound(const std::string& tag);
    static void setSoundPlayer(std::function<void(const std::string&)> player);
    /// Starts a music track by path (td::music); nothing until a player is set.
    static void playMusic(const std::string& path);
    static void setMusicPlayer(std::function<void(const std::string&)> player);
    /// The part of the logical screen the window shows (wider than the 1024 x 768 picture on a
    /// wide window); the picture itself until a source is set.
    static app::FloatRect visibleArea();
    static void setVisibleAreaSource(std::function<app::FloatRect()> source);

    /// Pauses (false) or resumes (true) the audio; nothing until a handler is set.
    static void setAudioActive(bool active);
    static void setAudioActivity(std::function<void(bool)> handler);
};
