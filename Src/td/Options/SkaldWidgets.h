#pragma once
// The game's themed widgets, built from the layers of a layered folder: SkaldDialog (a dialog that
// takes no input while its show or hide effect plays), SkaldButton (a normal and a highlighted
// picture that cross-fade; held down, both are drawn darker and lower at once and the button
// shrinks), SkaldSwitchButton (selected, not selected and highlighted pictures, held down drawn
// like a button; a selected switch cannot be pressed again; grows while hovered) and
// SkaldSlider (a bar shown up to its knob, the knob dragged or sent gliding to a pressed point,
// with a sparkle at the knob).
//
//   SkaldButton ok;
//   ok.Setup(dialog.folder(), &dialog, L"buttons/close/ok_in", L"buttons/close/ok_ac", L"buttons/close/ok_sh");
//   ok.button().SetClickListener(&dialog);
//   dialog.AttachChild(&ok.button());

#include "Framework/Gui/GameControl.h"
#include "Framework/Gui/GameControlHelper.h"
#include "Framework/Layer/ImageLayer.h"
#include "Framework/Widget/Button.h"
#include "Framework/Widget/Dialog.h"
#include "Framework/Widget/Slider.h"

#include <memory>
#include <string>

namespace file {
class ImageContainer;
}
namespace layer {
class ParticlesLayer;
}
namespace render {
class ParticleEmitter;
}

/// A dialog built from a layered folder; disabled until its show effect ends and again when it
/// starts closing.
class SkaldDialog : public widget::Dialog, public gui::GameControlHelper
{
public:
    explicit SkaldDialog(std::string name);
    ~SkaldDialog() override;

    CVResultEnum OnShown() override;
    CVResultEnum Close(bool deleteOnClose) override;
    /// Escape closes the dialog as its close button would, once it has finished coming in.
    CVResultEnum OnKeyDown(int key) override;
};

/// The look of a SkaldButton or SkaldSwitchButton: highlight and press follow the visual state.
class SkaldMediator : public widget::ButtonMediator
{
public:
    float highlight = 0.0f;
    float press = 0.0f;
    float selection = 0.0f;
};

class SkaldButton : public gui::GameControl
{
public:
    SkaldButton();
    ~SkaldButton() override;

    /// Normal picture (state 0), highlighted picture (state 1) and the layer that takes the
    /// pointer; the first missing layer's result is returned.
    CVResultEnum Setup(file::ImageContainer* folder, widget::Widget* owner, const std::wstring& normal,
                       const std::wstring& highlighted, const std::wstring& hit);
    /// Advances highlight and press and applies opacities and scale (the button's Update).
    void animate(float dt);

    widget::Button& button() { return mButton; }
    const SkaldMediator& look() const { return *mLook; }

private:
    class Look;
    widget::Button mButton;
    SkaldMediator* mLook; // owned by the button
};

class SkaldSwitchButton : public gui::GameControl
{
public:
    SkaldSwitchButton();
    ~SkaldSwitchButton() override;

    CVResultEnum Setup(file::ImageContainer* folder, widget::Widget* owner, const std::wstring& notSelected,
                       const std::wstring& highlighted, const std::wstring& selected, const std::wstring& hit);
    /// A selected switch's pictures take no pointer input.
    void setSelected(bool selected);
    bool selected() const { return mSelected; }
    void animate(float dt);

    widget::Button& button() { return mButton; }
    const SkaldMediator& look() const { return *mLook; }

private:
    class Look;
    void applyOpacities();

    widget::Button mButton;
    SkaldMediator* mLook;
    layer::ImageLayer* mHit = nullptr;
    bool mSelected = false;
};

/// An image drawn only from its left edge up to a width.
class SliderLayer : public layer::ImageLayer
{
public:
    using ImageLayer::ImageLayer;
    CVResultEnum Draw(render::Graphics* graphics) override;
    void setVisibleWidth(float width) { mVisibleWidth = width; }
    float visibleWidth() const { return mVisibleWidth; }

private:
    float mVisibleWidth = 0.0f;
};

class SkaldSlider : public gui::GameControl, public widget::WidgetListener
{
public:
    SkaldSlider();
    ~SkaldSlider() override;

    /// Bar, knob and the press area (a hit layer: pressing it sends the knob gliding there).
    CVResultEnum Setup(file::ImageContainer* folder, widget::Widget* owner, const std::wstring& bar,
                       const std::wstring& knob, const std::wstring& pressArea);
    /// Sets the value without telling anyone and places the knob.
    void setValueQuietly(float value);

    widget::Slider& slider() { return mSlider; }
    float minX() const { return mMinX; }
    float maxX() const { return mMaxX; }
    float knobX() const;
    bool dragging() const { return mDragging; }
    bool moving() const { return mMoving; }

    /// Places the knob at x (slider coordinates), the bar up to it and the sparkle on it.
    void placeKnob(float x);
    /// A press at x (slider coordinates): on the knob starts a drag, elsewhere a glide.
    CVResultEnum pressAt(float x, bool onKnob);
    CVResultEnum dragTo(float x);
    CVResultEnum release();

    // widget::WidgetListener
    CVResultEnum Update(float dt) override;
    CVResultEnum OnCapturedDrag(const widget::CaptureRecord& capture, const layer::Point3& point) override;
    CVResultEnum OnCapturedUp(const widget::CaptureRecord& capture, const layer::Point3& point, int button) override;

private:
    class Hit;
    float xForValue(float value) const;
    float valueForX(float x) const;

    widget::Slider mSlider;
    std::unique_ptr<Hit> mHit;
    SliderLayer* mBar = nullptr;
    layer::Layer* mKnobBox = nullptr;
    layer::ImageLayer* mKnob = nullptr;
    layer::ImageLayer* mPressArea = nullptr;
    layer::ParticlesLayer* mSparkleLayer = nullptr;
    std::unique_ptr<render::ParticleEmitter> mSparkle;
    float mBarX = 0.0f;
    float mMinX = 0.0f;
    float mMaxX = 0.0f;
    float mPress = 0.0f;
    float mStartX = 0.0f;
    float mTargetX = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    bool mMoving = false;
    bool mDragging = false;
};
