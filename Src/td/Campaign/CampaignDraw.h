#pragma once
// Drawing helpers of the campaign screens: pictures placed by their centre, texts wrapped to a
// width and tinted, and the layers a screen takes from its folder besides the ordinary ones.

#include "td/Data/TDFrameEntry.h"
#include "td/Shell/ButtonLook.h"

#include <memory>
#include <string>
#include <vector>

namespace render {
class Font;
class Graphics;
} // namespace render

namespace campaign {

/// The picture of entry centred on (cx, cy), scaled by scale about its centre; nothing without one.
void drawCentred(render::Graphics& g, const TDFrameEntry* entry, float cx, float cy, float scale = 1.0f,
                 const Color4& color = Color4(1.0f, 1.0f, 1.0f, 1.0f));
/// text centred on (cx, cy), wrapped to width (0: no wrapping), scaled by scale about its centre.
void drawText(render::Graphics& g, render::Font* font, const std::wstring& text, float cx, float cy, float width,
              float scale = 1.0f, const Color4& color = Color4(1.0f, 1.0f, 1.0f, 1.0f));
/// text with its left edge at x, vertically centred on cy, wrapped to width (0: none).
void drawTextLeft(render::Graphics& g, render::Font* font, const std::wstring& text, float x, float cy, float width,
                  float scale = 1.0f, const Color4& color = Color4(1.0f, 1.0f, 1.0f, 1.0f));
/// The font of the screens by name ("main_80", "main_42_3", "main_32_2").
render::Font* font(const wchar_t* name);

/// How a window button looks now: the one look of every screen button.
using ButtonLook = ::ButtonLook;

/// Remembers the window button a press went down on, until the release.
struct HeldButton
{
    std::wstring name;
    /// The visible button containing the point (edges included) is held; none elsewhere.
    void press(const std::vector<std::unique_ptr<TDButtonFrame>>& buttons, float x, float y);
    void release() { name.clear(); }
};

/// The look of a button the pointer is or is not over, held down or not.
ButtonLook lookFor(bool hovered, bool held);
ButtonLook lookOf(const TDButtonFrame& button, const HeldButton& held);
/// The picture of entry centred on (cx, cy) at scale in look: shaded, sunk and lit.
void drawInLook(render::Graphics& g, const TDFrameEntry* entry, float cx, float cy, float scale,
                const ButtonLook& look);
/// Every visible button in its look, with the window's scale.
void drawButtons(render::Graphics& g, const std::vector<std::unique_ptr<TDButtonFrame>>& buttons, float windowScale,
                 const HeldButton& held);

} // namespace campaign
