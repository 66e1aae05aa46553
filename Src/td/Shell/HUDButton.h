#pragma once
// Buttons that draw and hit-test themselves, held in a list by their window. HUDButton is the base
// (the spell buttons derive from it too); HUDButtonOver is the button of the menus: a picture for
// its style ("b1", "b2", ...) that turns to the style's "over" picture while pressed, a label from
// the strings table, and the look of ButtonLook: lit under the pointer, darkened and sunk with its
// label while held there.

#include "td/Data/TDFrameEntry.h"
#include "td/Shell/ButtonLook.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace file {
class ImageContainer;
}
namespace render {
class Font;
class Graphics;
} // namespace render

class HUDButton
{
public:
    HUDButton();
    virtual ~HUDButton();
    HUDButton(const HUDButton&) = delete;
    HUDButton& operator=(const HUDButton&) = delete;

    virtual void draw(render::Graphics&) {}
    virtual void update(float dt) { timer += dt; }
    virtual bool hitReady(float, float) { return false; }
    virtual bool hitTest(float, float) { return false; }
    virtual void mouseDown(float, float) {}
    virtual void mouseUp(float, float) {}
    virtual void mouseMove(float, float) {}

    render::Font* font = nullptr;
    bool visible = true;
    /// Cleared while a click on the button would not act: it shows no pointer states, a menu
    /// button takes no hits and stands faded, a spell button stands faded.
    bool enabled = true;
    float timer = 0.0f;
    float xOffset = 0.0f;
    bool hovered = false;
    float scale = 1.0f;
    bool pressed = false;
    std::int32_t index = 0;
    std::wstring name;
    float centreX = 0.0f;
    float centreY = 0.0f;
    std::wstring label;
    base::ImageRect labelRect;
};

class HUDButtonOver : public HUDButton
{
public:
    /// The group g of the open folder: style and name from "<style>_<name>", the position from
    /// "button/<g>/pos", the label rectangle from "button/<g>/label" (optional), the pictures
    /// "button/<style>_normal" and "button/<style>_over".
    HUDButtonOver(file::ImageContainer& folder, const std::wstring& group);
    ~HUDButtonOver() override;

    /// The current picture and label in its look().
    void draw(render::Graphics& g) override;
    /// Lit while hovered and not held; darkened and sunk while held under the pointer.
    ButtonLook look() const { return ButtonLook::of(visible && hovered, pressed, enabled); }
    /// Hover animation: towards 0.9 at 0.5 per second while hovered, back to 1 at 1 per second.
    void update(float dt) override;
    /// Visible, enabled and inside the current picture's rectangle moved by the x offset (edges included).
    bool hitTest(float x, float y) override;
    void mouseDown(float x, float y) override { pressed = hitTest(x, y); }
    void mouseUp(float, float) override { pressed = false; }
    void mouseMove(float x, float y) override { hovered = hitTest(x, y); }

    const TDFrameEntry& current() const { return pressed ? overEntry : normalEntry; }

    TDFrameEntry normalEntry;
    TDFrameEntry overEntry;
    bool labelShown = false;
    std::wstring style;
};

/// The menu step shared by the menus: one HUDButtonOver per group directly under "button" of the
/// open folder (only segments followed by "/": the style pictures are not groups), labelled with
/// the strings-table text of the whole group name.
std::vector<std::unique_ptr<HUDButtonOver>> makeMenuButtons(file::ImageContainer& folder);
