#pragma once
// What the tutorial puts on screen: the shown step's pictures and texts, and the skip button. They
// are layers (an image container, a text container and the button, in this order) appended to a
// root layer given by the game (the root frame's, so they draw above the battle, the panel and the
// windows and below the dialog and banner slots). None of them takes pointer input through the
// layer tree: the tutorial's hooks hit-test the skip button themselves.
//
// Pictures come from the layered folder "td/data/tutorial": every layer whose full name starts
// with the step's folder. A layer with a picture becomes an image layer at its position; a box (a
// layer without a picture, or one whose name carries "|box") becomes a text, wrapped to its width
// in "main_32_1" with a little air between its lines, centred on it, and shrunk if it would
// otherwise spill out of it. Without a renderer (tests, tools) image layers stay empty and
// the button is hit-tested on its layer's rectangle.

#include "Core/Render/MathTypes.h"
#include "Framework/Layer/Layer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tutorial {

inline constexpr const wchar_t* kPictureFolder = L"td/data/tutorial";
inline constexpr const wchar_t* kSkipFolder = L"td/data/tutorial/skip";
inline constexpr const wchar_t* kSkipFirst = L"button/b4_over";  // also the hit rectangle
inline constexpr const wchar_t* kSkipSecond = L"button/b4_normal";
inline constexpr const wchar_t* kTextFont = L"main_32_1";
inline constexpr const wchar_t* kLabelFont = L"main_42_3";
inline constexpr float kLabelWrap = 400.0f; // the skip label's wrapping width
inline constexpr float kTextLineGap = 6.0f;  // added between the lines of a lesson's text

} // namespace tutorial

namespace file {
class ImageContainer;
}
namespace render {
class Image;
}
namespace layer {
class ImageLayer;
class TextLayer;
} // namespace layer

/// A button made of two pictures and a label, drawn about its centre (the layer's position).
class HUDLayerButton : public layer::Layer
{
public:
    /// first: the picture that also gives the hit rectangle (rect, in the folder's coordinates).
    HUDLayerButton(render::Image* first, render::Image* second, const math::Rect& rect, const std::wstring& label);
    ~HUDLayerButton() override;

    virtual void click(float, float) {}
    /// Visible and strictly inside the first picture's rectangle (the scale is not applied).
    bool hitTest(float x, float y) const;
    /// The rectangle hitTest looks at, where the button stands now.
    math::Rect area() const { return {position().x + mHit.x, position().y + mHit.y, mHit.w, mHit.h}; }
    void hover(float x, float y) { hovered = hitTest(x, y); }
    /// Shrinks towards 0.9 while hovered, grows back to 1 otherwise.
    void update(float dt);

    float scale = 1.0f;
    bool hovered = false;
    const std::wstring& label() const;
    /// Whether the lit (first) picture shows: the plain one over it steps aside while hovered.
    bool litShown() const;

private:
    std::unique_ptr<layer::ImageLayer> mFirst;
    std::unique_ptr<layer::ImageLayer> mSecond;
    std::unique_ptr<layer::TextLayer> mText;
    math::Rect mHit; // relative to the button's centre
};

class TutorialOverlay
{
public:
    TutorialOverlay();
    ~TutorialOverlay();
    TutorialOverlay(const TutorialOverlay&) = delete;
    TutorialOverlay& operator=(const TutorialOverlay&) = delete;

    /// The layer the pictures are appended to while a step is shown (null: none, nothing drawn).
    void setRoot(layer::Layer* root);
    /// Lays out the pictures and texts of folder; texts maps a box's full name to its text.
    void show(const std::wstring& folder, const std::map<std::wstring, std::wstring>& texts);
    /// Removes and deletes the pictures and texts and takes the three layers off the root.
    void hide();
    /// Hides or shows the three layers without changing what they hold (the in-level menu).
    void setVisible(bool visible);

    HUDLayerButton& skipButton() { return *mSkip; }
    /// Puts the skip button where its layout has it (top right), or mirrored to the top left
    /// where a screen keeps its own counter at the top right (the shop).
    void placeSkip(bool mirrored);
    /// The shown step's image layers and text layers (tests look at them).
    const std::vector<std::unique_ptr<layer::ImageLayer>>& images() const { return mImages; }
    const std::vector<std::unique_ptr<layer::TextLayer>>& texts() const { return mTexts; }
    /// The box each of texts() is laid out in (same order), in the folder's coordinates.
    const std::vector<math::Rect>& textBoxes() const { return mTextBoxes; }
    bool attached() const { return mImageContainer.parent() != nullptr; }

private:
    std::unique_ptr<file::ImageContainer> mFolder;
    layer::Layer* mRoot = nullptr;
    layer::Layer mImageContainer;
    layer::Layer mTextContainer;
    std::vector<std::unique_ptr<layer::ImageLayer>> mImages;
    std::vector<std::unique_ptr<layer::TextLayer>> mTexts;
    std::vector<math::Rect> mTextBoxes;
    std::unique_ptr<HUDLayerButton> mSkip;
    math::Rect mSkipRect;
};
