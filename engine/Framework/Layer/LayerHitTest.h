#pragma once
// Mouse events on layer trees. A frame runs HitTestDown/Up/Move/Drag/Wheel on its root layer with
// the pointer (screen coordinates for a screen's root): the tree is searched from the topmost layer
// down, and the first layer whose content holds the point is hit. The event goes to that layer's
// listener or, when it has none, to the nearest enclosing layer that has one, with the point in
// the notified layer's coordinates.
//
//   class Panel : public layer::HitTestListener {
//       CVResultEnum OnMouseDown(const layer::Point3& p, int button) override { ...; return CV_OK; }
//   };
//   panelLayer->SetListener(&panel);
//   bool handled = false;
//   CV_RETURN_IF_FAILED(layer::HitTestDown(root, {x, y, 0}, 1, handled));
//
// A handler may leave the event's state at HitNotHandled (event().state) to let the search go on
// below the hit layer. A handler's non-zero result ends the search and is returned.

#include "Core/App/ResultCode.h"
#include "Framework/Layer/Layer.h"

#include <cstdint>

namespace layer {

/// Where a hit test stands.
enum HitState : std::uint32_t
{
    HitHandled = 0,
    HitNotHandled = 1,
    HitHandBack = 2, // handled; give the event back to the notified layer's own content
};

/// Bits of a listener's bubble mask.
enum BubbleBits : std::uint32_t
{
    BubbleDown = 0x01,
    BubbleUp = 0x02,
    BubbleMove = 0x08,
    BubbleDrag = 0x10,
    BubbleWheel = 0x20,
};

enum class MouseEventKind
{
    Down,
    Up,
    Move,
    Drag,
    Wheel,
};

/// One mouse event: the pointer in the tree root's parent coordinates.
struct MouseEvent
{
    MouseEventKind kind = MouseEventKind::Move;
    float x = 0.0f;
    float y = 0.0f;
    int button = 0;         // down and up; 1 is the primary button
    std::int16_t delta = 0; // wheel
};

/// The state of one hit test, passed through the search and to the handlers.
struct HitTestParam
{
    Layer* hitLayer = nullptr;
    Point3 hitPoint;             // in the hit layer's coordinates
    Layer* notifiedLayer = nullptr;
    Point3 notifiedPoint;        // in the notified layer's coordinates
    HitTestListener* listener = nullptr;
    std::uint32_t state = HitNotHandled;
    bool bubbled = false;
    bool descendantHandled = false;
};

/// What a handler may read about the event it is handling (and change: the state).
struct HitEvent
{
    Layer* hitLayer = nullptr;
    Layer* notifiedLayer = nullptr;
    Point3 point; // in the notified layer's coordinates
    std::uint32_t state = HitHandled;
    bool descendantHandled = false;
};

/// The receiver of mouse events: widgets, traps, screens. Every handler returns CV_OK by default.
class HitTestListener
{
public:
    virtual ~HitTestListener() = default;
    virtual CVResultEnum OnMouseDown(const Point3& point, int button);
    virtual CVResultEnum OnMouseUp(const Point3& point, int button);
    virtual CVResultEnum OnMouseMove(const Point3& point);
    virtual CVResultEnum OnMouseDrag(const Point3& point);
    virtual CVResultEnum OnMouseWheel(const Point3& point, int delta);
    // Bubbled events: delivered again to enclosing listeners whose bubble mask has the event's bit.
    virtual CVResultEnum OnBubbledMouseDown(const Point3& point, int button);
    virtual CVResultEnum OnBubbledMouseUp(const Point3& point, int button);
    virtual CVResultEnum OnBubbledMouseMove(const Point3& point);
    virtual CVResultEnum OnBubbledMouseDrag(const Point3& point);
    virtual CVResultEnum OnBubbledMouseWheel(const Point3& point, int delta);

    /// The event being handled (valid inside a handler).
    HitEvent& event() { return mEvent; }
    const HitEvent& event() const { return mEvent; }
    std::uint32_t bubbleMask() const { return mBubbleMask; }
    void setBubbleMask(std::uint32_t mask) { mBubbleMask = mask; }

private:
    HitEvent mEvent;
    std::uint32_t mBubbleMask = 0;
};

/// Runs one hit test of the event on a root layer; handled tells whether some layer took it.
CVResultEnum HitTest(Layer* root, const MouseEvent& event, bool& handled);
/// The same, per event kind (point in the root's parent coordinates, z = 0).
CVResultEnum HitTestDown(Layer* root, const Point3& point, int button, bool& handled);
CVResultEnum HitTestUp(Layer* root, const Point3& point, int button, bool& handled);
CVResultEnum HitTestMove(Layer* root, const Point3& point, bool& handled);
CVResultEnum HitTestDrag(Layer* root, const Point3& point, bool& handled);
CVResultEnum HitTestWheel(Layer* root, const Point3& point, int delta, bool& handled);

/// The topmost layer that would be hit at point, listeners or not (every layer with content is a
/// candidate); null when none. For tools and tests: nothing is notified.
Layer* FindTopmostLayer(Layer* root, const Point3& point);

} // namespace layer
