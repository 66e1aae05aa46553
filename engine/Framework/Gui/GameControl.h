#pragma once
// A control drawn as a set of state images (normal, over, pressed, ...) taken from a layered
// folder and centred on the control's position. The control is a layer: give it to a Button as
// root layer and let a LayerStateMediator switch its state layers.
//
//   auto* play = new gui::GameControl();
//   play->Init(folder, screen, nullptr, nullptr, false);       // or OpenFolder
//   layer::ImageLayer* normal = nullptr;
//   layer::ImageLayer* over = nullptr;
//   play->AddStateImage(0, L"button/b2_normal", normal);
//   play->AddStateImage(1, L"button/b2_over", over);
//   play->Centre();                                             // position = the images' centre
//   screen->rootLayer()->AddChild(play);

#include "Core/Render/MathTypes.h"
#include "Framework/Gui/GameControlHelper.h"
#include "Framework/Layer/Layer.h"

#include <array>
#include <vector>

namespace gui {

class GameControl : public layer::Layer, public GameControlHelper
{
public:
    static constexpr int kMaxStates = 4;

    GameControl() = default;
    ~GameControl() override;

    /// Loads the layer at path as state image index and extends the union rectangle. A missing
    /// layer is logged and leaves the state empty (CV_FAIL).
    CVResultEnum AddStateImage(int index, const std::wstring& layerPath, layer::ImageLayer*& out);
    /// Moves the control to the centre of the union rectangle (floored), places every state image
    /// relative to it and adds them as children.
    void Centre();
    /// Shows state index only (states without an image fall back to 0).
    void ShowState(int index);
    /// The look of a control held down by the pointer: every state image drawn darker and
    /// kPressDrop units lower, at once; false puts them back.
    void SetPressedLook(bool pressed);
    bool pressedLook() const { return mPressedLook; }
    /// Makes a layer drawn on the control (a caption, a child of this control) sink with the
    /// pressed look, so that it stays on its button.
    void AddPressFollower(layer::Layer* follower);

    static constexpr float kPressDrop = 2.0f;
    static constexpr float kPressShade = 0.72f;

    bool hasRect() const { return mHasRect; }
    const math::Rect& rect() const { return mRect; }
    layer::ImageLayer* stateLayer(int index) const;
    int stateCount() const { return mCount; }

private:
    math::Rect mRect;
    bool mHasRect = false;
    std::array<layer::ImageLayer*, kMaxStates> mStates{};
    std::vector<layer::Layer*> mFollowers;
    int mCount = 0;
    bool mPressedLook = false;
};

} // namespace gui
