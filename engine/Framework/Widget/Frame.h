#pragma once
// A frame: one unit of the frame manager's stack (a screen, a dialog, a window). It is a widget
// whose root layer is an invisible hit rectangle (setRect, logical coordinates) that the other
// widgets' layers are added to. The manager draws its root layer, hit tests it for pointer input,
// gives keys to it while it is the active frame, and updates its widgets' listeners once per frame.
//
// BaseBoard is the frame a screen derives from: it is its own listener and the hit listener of
// its root layer, so a screen overrides what it needs:
//
//   class TitleScreen : public widget::BaseBoard {
//       CVResultEnum Init() override;                               // becomes the current screen
//       CVResultEnum Update(float dt) override;                     // once per frame
//       CVResultEnum Draw(render::Graphics* g) override;            // below the board's layers
//       CVResultEnum OnPointerDown(const input::Point& p, int button) override;  // nothing above took it
//       CVResultEnum OnKeyDown(int key) override;                   // while active
//   };
//
// Frames are deleted by the frame manager (RemoveFrame with delete) at its safe point.

#include "Core/App/ResultCode.h"
#include "Core/Input/InputListener.h"
#include "Framework/Layer/RectHitLayer.h"
#include "Framework/Widget/Widget.h"

namespace render {
class Graphics;
}

namespace widget {

class FrameManager;

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class Frame : public Widget
{
public:
    Frame();
    ~Frame() override;

    /// The hit area (the root layer's rectangle), in logical coordinates.
    void setRect(const Rect& rect);
    const Rect& rect() const { return mRect; }
    layer::RectHitLayer* hitLayer() const { return mHitLayer; }
    /// The manager whose stack holds the frame; null outside a stack.
    FrameManager* manager() const { return mManager; }
    /// True while this is the manager's active frame (it receives the keys).
    bool active() const { return mActive; }
    /// Binds the listener and its PreDraw/PostDraw as the root layer's hooks (null unbinds both).
    void SetListener(WidgetListener* listener) override;

    /// The widget under the pointer in this frame (hover tracking); null for none.
    void SetHoveredWidget(Widget* widget);
    Widget* hoveredWidget() const { return mHovered; }

    virtual CVResultEnum OnActivate() { return CV_OK; }
    virtual CVResultEnum OnDeactivate() { return CV_OK; }

private:
    friend class FrameManager;
    friend class Widget;

    Rect mRect;
    layer::RectHitLayer* mHitLayer;
    FrameManager* mManager = nullptr;
    bool mActive = false;
    Widget* mHovered = nullptr;
};

/// A frame that is its own listener and its root layer's hit listener; screens derive from it.
class BaseBoard : public Frame, public WidgetListener, public WidgetHitTestListener
{
public:
    BaseBoard();
    ~BaseBoard() override;

    /// Runs when the board becomes the current screen; an error is returned by setScreen.
    virtual CVResultEnum Init() { return CV_OK; }
    /// Draws below the board's child layers (bound through PreDraw).
    virtual CVResultEnum Draw(render::Graphics*) { return CV_OK; }
    // Pointer events that reached the board's own area (no layer above took them), in logical
    // coordinates. Presses and releases are not delivered while the board is disabled.
    virtual CVResultEnum OnPointerDown(const input::Point&, int) { return CV_OK; }
    virtual CVResultEnum OnPointerUp(const input::Point&, int) { return CV_OK; }
    virtual CVResultEnum OnPointerMove(const input::Point&) { return CV_OK; }
    virtual CVResultEnum OnPointerDrag(const input::Point&) { return CV_OK; }
    virtual CVResultEnum OnPointerWheel(const input::Point&, int) { return CV_OK; }

    // WidgetListener
    CVResultEnum PreDraw(render::Graphics* graphics, layer::Layer* layer) override;
    // WidgetHitTestListener: forward to the pointer hooks above.
    CVResultEnum OnPress(const layer::Point3& point, int button) override;
    CVResultEnum OnRelease(const layer::Point3& point, int button) override;
    CVResultEnum OnMove(const layer::Point3& point) override;
    CVResultEnum OnDrag(const layer::Point3& point) override;
    CVResultEnum OnWheel(const layer::Point3& point, int delta) override;
};

} // namespace widget
