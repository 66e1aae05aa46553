/*
 * Routes mouse events through a layer tree with a depth-first search that tests a layer's
 * children, last to first, before its own content. testLayer builds a chain of stack
 * ListenerContext records, so each visited layer knows the nearest enclosing layer with a
 * listener. The first layer whose content box and ContainsPoint accept the point is the hit.
 * deliver copies the search state into that listener's HitEvent, calls the handler through a
 * per-kind delegate, and reads back the state the handler left. The event then bubbles to
 * enclosing listeners whose mask has the event's bit. FindTopmostLayer runs the same search
 * without notifying anyone.
 */
#include "Framework/Layer/LayerHitTest.h"

#include "Core/App/Delegate.h"

namespace layer {

CVResultEnum HitTestListener::OnMouseDown(const Point3&, int) { return CV_OK; }
CVResultEnum HitTestListener::OnMouseUp(const Point3&, int) { return CV_OK; }
CVResultEnum HitTestListener::OnMouseMove(const Point3&) { return CV_OK; }
CVResultEnum HitTestListener::OnMouseDrag(const Point3&) { return CV_OK; }
CVResultEnum HitTestListener::OnMouseWheel(const Point3&, int) { return CV_OK; }
CVResultEnum HitTestListener::OnBubbledMouseDown(const Point3&, int) { return CV_OK; }
CVResultEnum HitTestListener::OnBubbledMouseUp(const Point3&, int) { return CV_OK; }
CVResultEnum HitTestListener::OnBubbledMouseMove(const Point3&) { return CV_OK; }
CVResultEnum HitTestListener::OnBubbledMouseDrag(const Point3&) { return CV_OK; }
CVResultEnum HitTestListener::OnBubbledMouseWheel(const Point3&, int) { return CV_OK; }

namespace {

using Dispatch = base::Delegate2<HitTestParam&, const MouseEvent&, CVResultEnum>;

// Picks the plain or bubbled handler from p.bubbled and passes the point in the notified layer's
// coordinates; only Down and Up pass the button, and only Wheel passes the delta.
CVResultEnum callHandler(HitTestParam& p, const MouseEvent& e)
{
    HitTestListener& l = *p.listener;
    const Point3& at = p.notifiedPoint;
    switch (e.kind)
    {
    case MouseEventKind::Down:
        return p.bubbled ? l.OnBubbledMouseDown(at, e.button) : l.OnMouseDown(at, e.button);
    case MouseEventKind::Up:
        return p.bubbled ? l.OnBubbledMouseUp(at, e.button) : l.OnMouseUp(at, e.button);
    case MouseEventKind::Move:
        return p.bubbled ? l.OnBubbledMouseMove(at) : l.OnMouseMove(at);
    case MouseEventKind::Drag:
        return p.bubbled ? l.OnBubbledMouseDrag(at) : l.OnMouseDrag(at);
    case MouseEventKind::Wheel:
        return p.bubbled ? l.OnBubbledMouseWheel(at, e.delta) : l.OnMouseWheel(at, e.delta);
    }
    // Reached only for a kind value outside the enum.
    return CV_OK;
}

/// One dispatch delegate per event kind, made on first use and kept for the process.
Dispatch& dispatchFor(MouseEventKind kind)
{
    // All five delegates wrap callHandler, so the kind is still resolved from the event inside
    // callHandler.
    static base::StaticDelegate2<HitTestParam&, const MouseEvent&, CVResultEnum> down(&callHandler);
    static base::StaticDelegate2<HitTestParam&, const MouseEvent&, CVResultEnum> up(&callHandler);
    static base::StaticDelegate2<HitTestParam&, const MouseEvent&, CVResultEnum> move(&callHandler);
    static base::StaticDelegate2<HitTestParam&, const MouseEvent&, CVResultEnum> drag(&callHandler);
    static base::StaticDelegate2<HitTestParam&, const MouseEvent&, CVResultEnum> wheel(&callHandler);
    switch (kind)
    {
    case MouseEventKind::Down:
        return down;
    case MouseEventKind::Up:
        return up;
    case MouseEventKind::Move:
        return move;
    case MouseEventKind::Drag:
        return drag;
    case MouseEventKind::Wheel:
        // Wheel and any out-of-range kind share the wheel delegate.
        break;
    }
    return wheel;
}

std::uint32_t bubbleBit(MouseEventKind kind)
{
    switch (kind)
    {
    case MouseEventKind::Down:
        return BubbleDown;
    case MouseEventKind::Up:
        return BubbleUp;
    case MouseEventKind::Move:
        return BubbleMove;
    case MouseEventKind::Drag:
        return BubbleDrag;
    case MouseEventKind::Wheel:
        // Wheel and any out-of-range kind map to BubbleWheel (0x20).
        break;
    }
    return BubbleWheel;
}

/// A visited layer: its local point and the nearest enclosing layer with a listener. The bubble
/// mask is read on the way down: a handler may delete layers of the path it was called from.
struct ListenerContext
{
    const ListenerContext* enclosing;
    Layer* layer;
    Point3 local;
    std::uint32_t bubbleMask;
};

struct Search
{
    const MouseEvent& event;
    bool notify;            // false: only find the topmost layer, call nobody
    HitTestParam param;
    // The notified layer whose handler answered HitHandBack; ancestors below it in the path return
    // early until that layer's own child loop is reached.
    Layer* handBackTo = nullptr;
    Layer* found = nullptr;
};

CVResultEnum deliver(Search& s, const ListenerContext& target, bool bubbled)
{
    HitTestListener* listener = target.layer->listener();
    HitTestParam& p = s.param;
    p.notifiedLayer = target.layer;
    p.notifiedPoint = target.local;
    p.listener = listener;
    p.bubbled = bubbled;
    // The handler reads the event through its listener, so the search state is copied in first;
    // after the call, only the state is copied back, so a handler's change to event().state steers
    // the rest of the search.
    HitEvent& copy = listener->event();
    copy.hitLayer = p.hitLayer;
    copy.notifiedLayer = p.notifiedLayer;
    copy.point = p.notifiedPoint;
    copy.state = p.state;
    copy.descendantHandled = p.descendantHandled;
    const CVResultEnum result = dispatchFor(s.event.kind).invoke(p, s.event);
    p.state = copy.state;
    return result;
}

CVResultEnum testLayer(Search& s, Layer* layer, const Point3& q, const ListenerContext* enclosing)
{
    // An invisible or non-hit-testable layer skips its whole subtree.
    if (!layer->visible() || !layer->hitTestable())
        return CV_OK;
    // The point is tested against the box in parent space before it is converted; a miss there
    // skips the layer and all its children.
    if (!layer->parentSpaceBox().containsInParent(q))
        return CV_OK;

    // A layer turned out of the screen plane (and its subtree) is drawn for effects only.
    if (layer->tilted())
        return CV_OK;
    ListenerContext self{enclosing, layer, layer->parentToLocal(q),
                         layer->listener() ? layer->listener()->bubbleMask() : 0u};
    // Children see this layer as their enclosing listener only when it has one; otherwise the
    // nearer listener above passes through.
    const ListenerContext* forChildren = layer->listener() ? &self : enclosing;
    HitTestParam& p = s.param;

    {
        const std::vector<Layer*>& children = layer->children();
        // Walks from the last child to the first, because later children are drawn on top; the
        // post-decrement form stops cleanly at index 0 with an unsigned index.
        for (std::size_t i = children.size(); i-- > 0;)
        {
            // A handler that removes children shrinks the vector during the loop, so indices that
            // are now past the end are skipped rather than read.
            if (i >= children.size())
                continue; // a handler took children out
            CV_RETURN_IF_FAILED(testLayer(s, children[i], self.local, forChildren));
            // A handled event ends the whole search, with each level returning in turn.
            if (p.state == HitHandled)
                return CV_OK;
            if (p.state == HitHandBack)
            {
                // Levels between the hit and the layer that asked for the hand-back return at
                // once. At that layer, the search resumes as not handled with descendantHandled
                // set, and its own content is tested next.
                if (s.handBackTo != layer)
                    return CV_OK;
                p.state = HitNotHandled;
                p.descendantHandled = true;
                s.handBackTo = nullptr;
                break;
            }
        }
        if (p.state == HitHandBack)
            p.state = HitNotHandled;
    }

    // A layer without content is never hit itself; it can only be reached through its children.
    if (!layer->hasContent())
        return CV_OK;
    const ListenerContext* target = layer->listener() ? &self : enclosing;
    // When notifying, a hit with no listener to tell is skipped so the search goes on below.
    // FindTopmostLayer does not notify, so it counts every content layer.
    if (s.notify && !target)
        return CV_OK;
    const Box3& box = layer->contentBox();
    const Point3& at = self.local;
    // X and y use a half-open box: with x from 0 to 100, x = 100 misses. In z, only points at or
    // in front of the box's minimum z pass.
    if (at.x < box.min[0] || at.x >= box.max[0] || at.y < box.min[1] || at.y >= box.max[1] || at.z > box.min[2])
        return CV_OK;
    // The box is only a quick reject; the subclass gives the exact answer.
    if (!layer->ContainsPoint(at))
        return CV_OK;

    // The hit is marked handled before delivery, so a handler that leaves the state alone ends the
    // search.
    p.state = HitHandled;
    p.hitLayer = layer;
    p.hitPoint = at;
    if (!s.notify)
    {
        s.found = layer;
        return CV_OK;
    }
    CV_RETURN_IF_FAILED(deliver(s, *target, false));
    // Records the notified layer, so that unwinding stops at its own loop and its content is tried
    // next.
    if (p.state == HitHandBack)
        s.handBackTo = target->layer;

    const std::uint32_t bit = bubbleBit(s.event.kind);
    // Bubbles through every enclosing listener above the target whose mask has the event's bit,
    // whatever state the first handler left; a failing handler stops the bubbling and its result
    // is returned.
    for (const ListenerContext* c = target->enclosing; c; c = c->enclosing)
    {
        if ((c->bubbleMask & bit) != 0)
            CV_RETURN_IF_FAILED(deliver(s, *c, true));
    }
    return CV_OK;
}

} // namespace

CVResultEnum HitTest(Layer* root, const MouseEvent& event, bool& handled)
{
    handled = false;
    if (!root)
        return CV_OK;
    (void)root->updateBounds();
    Search s{event, true, HitTestParam{}};
    const CVResultEnum result = testLayer(s, root, Point3{event.x, event.y, 0.0f}, nullptr);
    // Only a final HitHandled counts; a final HitNotHandled or HitHandBack reports not handled.
    handled = s.param.state == HitHandled;
    return result;
}

CVResultEnum HitTestDown(Layer* root, const Point3& point, int button, bool& handled)
{
    return HitTest(root, MouseEvent{MouseEventKind::Down, point.x, point.y, button, 0}, handled);
}

CVResultEnum HitTestUp(Layer* root, const Point3& point, int button, bool& handled)
{
    return HitTest(root, MouseEvent{MouseEventKind::Up, point.x, point.y, button, 0}, handled);
}

CVResultEnum HitTestMove(Layer* root, const Point3& point, bool& handled)
{
    return HitTest(root, MouseEvent{MouseEventKind::Move, point.x, point.y, 0, 0}, handled);
}

CVResultEnum HitTestDrag(Layer* root, const Point3& point, bool& handled)
{
    return HitTest(root, MouseEvent{MouseEventKind::Drag, point.x, point.y, 0, 0}, handled);
}

CVResultEnum HitTestWheel(Layer* root, const Point3& point, int delta, bool& handled)
{
    // The wheel delta is narrowed to the event's 16-bit field.
    return HitTest(root, MouseEvent{MouseEventKind::Wheel, point.x, point.y, 0, static_cast<std::int16_t>(delta)},
                   handled);
}

Layer* FindTopmostLayer(Layer* root, const Point3& point)
{
    if (!root)
        return nullptr;
    (void)root->updateBounds();
    // A Move event only fills the search; with notify false, the first hit records found and ends
    // the search as handled, and no handler runs.
    const MouseEvent event{MouseEventKind::Move, point.x, point.y, 0, 0};
    Search s{event, false, HitTestParam{}};
    (void)testLayer(s, root, Point3{point.x, point.y, 0.0f}, nullptr);
    return s.found;
}

} // namespace layer
