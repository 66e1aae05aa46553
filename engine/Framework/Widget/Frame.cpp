/*
 * Gives each frame a rectangle hit layer as its root, binds the frame's listener to that layer's
 * draw hooks, and tracks which widget in the frame is hovered. BaseBoard passes the root layer's
 * hit events to its pointer hooks. SetHoveredWidget keeps three marks in step: the frame's hovered
 * widget, each widget's hovered flag, and the inner-hover flag along the ancestor chain. Listener
 * callbacks fire only when a flag actually changes.
 */
#include "Framework/Widget/Frame.h"

#include "Framework/Widget/FrameManager.h"

namespace widget {

// The root layer is created here and handed to Widget. mHitLayer keeps it typed, and the cast
// relies on rootLayer() returning that same layer.
Frame::Frame() : Widget(new layer::RectHitLayer(), true), mHitLayer(static_cast<layer::RectHitLayer*>(rootLayer()))
{
    mFrame = this;
}

Frame::~Frame()
{
    // A frame deleted while still stacked leaves the stack first.
    if (mManager)
        mManager->frameDestroyed(this);
    mFrame = nullptr;
}

void Frame::setRect(const Rect& rect)
{
    mRect = rect;
    mHitLayer->SetRect(rect.x, rect.y, rect.width, rect.height);
}

void Frame::SetListener(WidgetListener* listener)
{
    Widget::SetListener(listener);
    if (listener)
    {
        mHitLayer->SetPreDrawHook(base::makeDelegate(listener, &WidgetListener::PreDraw));
        mHitLayer->SetPostDrawHook(base::makeDelegate(listener, &WidgetListener::PostDraw));
    }
    else
    {
        // Empty hooks unbind the listener, so drawing no longer calls into it.
        mHitLayer->SetPreDrawHook(layer::DrawHook());
        mHitLayer->SetPostDrawHook(layer::DrawHook());
    }
}

void Frame::SetHoveredWidget(Widget* widget)
{
    if (widget == mHovered)
        return;
    Widget* old = mHovered;
    if (old)
    {
        old->mHovered = false;
        if (old->mListener)
            (void)old->mListener->OnHoverChanged(false);
    }
    // Inner hover: the ancestors below the common ancestor of the old and the new widget.
    const Widget* common = nullptr;
    // Finds the nearest ancestor-or-self of the old widget that the new widget lies within. It
    // stays null when either widget is null or they share no ancestor.
    for (const Widget* a = old; a && !common; a = a->mParent)
    {
        if (widget && widget->isWithin(a))
            common = a;
    }
    // Example: hover moves from a button in panel P to a label in P. Inner hover is cleared on the
    // button and set on the label, while P and its ancestors keep theirs.
    for (Widget* a = old; a && a != common; a = a->mParent)
    {
        if (a->mInnerHover)
        {
            a->mInnerHover = false;
            if (a->mListener)
                (void)a->mListener->OnInnerHoverChanged(false);
        }
    }
    for (Widget* a = widget; a && a != common; a = a->mParent)
    {
        if (!a->mInnerHover)
        {
            a->mInnerHover = true;
            if (a->mListener)
                (void)a->mListener->OnInnerHoverChanged(true);
        }
    }
    mHovered = widget;
    // Reporting the hover makes the manager clear the previous hover frame's widget, so only one
    // frame keeps a hovered widget.
    if (widget && mManager)
        mManager->SetHoverFrame(this);
    if (widget)
    {
        widget->mHovered = true;
        if (widget->mListener)
            (void)widget->mListener->OnHoverChanged(true);
    }
}

BaseBoard::BaseBoard() : WidgetHitTestListener(this)
{
    SetListener(this);
    hitLayer()->SetListener(static_cast<WidgetHitTestListener*>(this));
}

BaseBoard::~BaseBoard()
{
    // The hooks call into this object, which is going away.
    SetListener(nullptr);
    hitLayer()->SetListener(nullptr);
}

CVResultEnum BaseBoard::PreDraw(render::Graphics* graphics, layer::Layer*) { return Draw(graphics); }

// The z of the hit point is dropped; only x and y reach the pointer hooks.
CVResultEnum BaseBoard::OnPress(const layer::Point3& p, int button) { return OnPointerDown({p.x, p.y}, button); }
CVResultEnum BaseBoard::OnRelease(const layer::Point3& p, int button) { return OnPointerUp({p.x, p.y}, button); }
CVResultEnum BaseBoard::OnMove(const layer::Point3& p) { return OnPointerMove({p.x, p.y}); }
CVResultEnum BaseBoard::OnDrag(const layer::Point3& p) { return OnPointerDrag({p.x, p.y}); }
CVResultEnum BaseBoard::OnWheel(const layer::Point3& p, int delta) { return OnPointerWheel({p.x, p.y}, delta); }

} // namespace widget
