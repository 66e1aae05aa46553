#pragma once
// HUDWindow: a screen window built from a layered image folder. Root layers become pictures
// (drawn by their order key), layers below "button" become buttons, layers directly in "text"
// become text slots; texts are set by slot name and drawn centred in their slot. Every menu,
// dialog and level window derives from it; the HUD stack owns them. A window closes itself by
// clearing `alive`.

#include "td/Data/TDFrameEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace file {
class ImageContainer;
}
namespace render {
class Font;
class Graphics;
} // namespace render

class HUDWindow
{
public:
    /// An empty window (no folder).
    HUDWindow();
    /// A window built from the layered folder at path (loadLayout).
    explicit HUDWindow(const std::wstring& path);
    virtual ~HUDWindow();
    HUDWindow(const HUDWindow&) = delete;
    HUDWindow& operator=(const HUDWindow&) = delete;

    /// Pictures, then buttons (each in its look), then texts.
    virtual void draw(render::Graphics& g);
    /// Advances the age and the buttons.
    virtual void update(float dt);
    virtual void refresh() {}
    virtual void onClosed() {}
    /// The window leaves the HUD stack (popped, closed or cleared by a level load).
    virtual void onRemoved() {}
    /// Stores the pointer and gives it to every button (hover).
    virtual void mouseMove(float x, float y);
    /// Releases every held button.
    virtual void mouseUp(float x, float y);
    /// Holds the first visible button containing the point (edges included).
    virtual void mouseDown(float x, float y);
    virtual void wheel(int) {}
    virtual void charTyped(wchar_t) {}
    virtual void keyPressed(int) {}
    /// Index of the first button containing the point (edges included), else -1.
    virtual int indexAt(float x, float y) const;
    /// Name of the first visible, enabled button containing the point, after the click sound;
    /// else "" (a disabled button stays silent).
    virtual std::wstring nameAt(float x, float y);

    /// Replaces the text of the slot, or adds it.
    void setText(const std::wstring& slot, const std::wstring& text);
    const std::wstring* text(const std::wstring& slot) const;
    void setImageVisible(const std::wstring& name, bool visible);
    TDButtonFrame* findButton(const std::wstring& name);
    TDFrameEntry* findImage(const std::wstring& name);
    const TDFrameEntry* findTextSlot(const std::wstring& name) const;
    /// The shade the window lays over the whole picture (a visible layer "dim" spanning it, with
    /// the window at rest), or null. It dims the margins of a wide window too, and its bars.
    const TDFrameEntry* pictureShade() const;

    /// The point every window scales about (the buttons too).
    static void setScalingCentre(float cx, float cy);
    /// Whether (x, y) lies in the rectangle, edges included.
    static bool contains(const base::ImageRect& r, float x, float y);
    /// Draws text centred on (cx, cy), scaled by scale about that point.
    static void drawTextCentred(render::Graphics& g, render::Font* font, const std::wstring& text, float cx,
                                float cy, float scale = 1.0f);
    /// The one wrapped text draw: text wrapped to wrapWidth (0: no wrapping), its lines centred or
    /// left-aligned, the block's horizontal centre (centred) or left edge at x and its vertical
    /// centre at cy, scaled by scale about that point and tinted by color.
    static void drawTextBlock(render::Graphics& g, render::Font* font, const std::wstring& text, float x, float cy,
                              float wrapWidth, float scale, const Color4& color, bool centred);
    /// The size of text in font wrapped to wrapWidth (0: no wrapping); 0 x 0 without a font.
    static std::pair<float, float> measureText(render::Font* font, const std::wstring& text, float wrapWidth);
    /// Draws text with its left edge at x and vertically centred on cy.
    static void drawTextLeft(render::Graphics& g, render::Font* font, const std::wstring& text, float x, float cy);

    std::int32_t drawPass = 0; // 1: modal windows, drawn after the battle overlays
    std::vector<std::unique_ptr<TDButtonFrame>> buttons;
    std::map<std::wstring, std::unique_ptr<TDFrameEntry>> textSlots;
    std::vector<std::unique_ptr<TDFrameEntry>> images;
    std::vector<std::pair<std::wstring, std::wstring>> texts;
    /// Text slots whose text wraps to the slot's width and shrinks, if it must, to its height.
    std::vector<std::wstring> wrappedSlots;
    /// Text slots whose one line shrinks, if it must, to the slot's width (counters that grow).
    std::vector<std::wstring> fittedSlots;
    render::Font* font = nullptr;
    float age = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scale = 1.0f;
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    bool alive = true;
    std::int32_t phase = 0;

protected:
    /// Builds the pictures, buttons and text slots of the folder at path.
    void loadLayout(const std::wstring& path);
    /// The folder while the window is being built (null otherwise).
    file::ImageContainer* folder() const { return mFolder.get(); }
    /// Opens the folder for a subclass's own build steps; closeFolder releases it.
    bool openFolder(const std::wstring& path);
    void closeFolder();
    /// A picture entry for the layer name of the open folder (null without such a layer).
    std::unique_ptr<TDFrameEntry> makeEntry(const std::wstring& layerName) const;
    void drawImages(render::Graphics& g);
    void drawTexts(render::Graphics& g);

private:
    std::unique_ptr<file::ImageContainer> mFolder;
};
