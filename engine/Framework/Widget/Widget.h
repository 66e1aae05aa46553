#pragma once
// Widgets give layer trees behaviour. A widget owns (or borrows) a root layer, belongs to a frame
// once attached to a widget tree, and tells its listener about hover, presses, drags, keys,
// enabling and per-frame updates. Its root layer's hit listener (a WidgetHitTestListener) turns
// layer hits into widget events.
//
//   auto* panel = new widget::Widget();                  // an empty owned group layer as root
//   frame->AttachChild(panel);                           // root layer added to the frame's layer
//   panel->SetListener(&myListener);                     // Update, hover, keys, ...
//   panel->SetDisabled(true);                            // disables every descendant too
//
// Widgets are not owned by their parents: the creator detaches and deletes them (through the
// frame manager's deferred deletion when inside an event handler). A deleted widget detaches
// itself from its parent and its children, and drops any hover or pointer capture it held.

#include "Core/App/DeferredDeletable.h"
#include "Core/App/ResultCode.h"
#include "Framework/Layer/LayerHitTest.h"

#include <vector>

namespace render {
class Graphics;
}

namespace widget {

class Frame;
class FrameManager;
class Widget;

/// A pointer capture: later pointer events go to the widget only, with the pointer in the
/// coordinates of layer (of its parent when relativeToParent).
struct CaptureRecord
{
    Widget* widget = nullptr;
    layer::Layer* layer = nullptr;
    layer::Point3 point; // the press point in layer's coordinates
    bool relativeToParent = true;
};

/// The widget's event interface; every operation returns CV_OK unless stated.
class WidgetListener : public layer::LayerAccess
{
public:
    virtual ~WidgetListener() = default;
    /// Once per frame, the widget before its children.
    virtual CVResultEnum Update(float elapsed);
    /// Bound as the root layer's pre- and post-draw hooks for frames.
    virtual CVResultEnum PreDraw(render::Graphics* graphics, layer::Layer* layer);
    virtual CVResultEnum PostDraw(render::Graphics* graphics, layer::Layer* layer);
    virtual CVResultEnum OnFrameSet();
    virtual CVResultEnum OnFrameCleared();
    virtual CVResultEnum OnManagerSet();
    virtual CVResultEnum OnManagerCleared();
    virtual CVResultEnum OnHoverChanged(bool hovered);
    virtual CVResultEnum OnInnerHoverChanged(bool innerHover);
    virtual CVResultEnum OnDisabledChanged(bool disabled);
    /// Used instead of OnDisabledChanged for widgets with the alternate notification set.
    virtual CVResultEnum OnDisabledChangedAlt(bool disabled);
    virtual CVResultEnum OnKeyDown(int key);
    virtual CVResultEnum OnKeyUp(int key);
    virtual CVResultEnum OnChar(wchar_t character);
    // Pointer events while this widget holds the capture (point as the record says).
    virtual CVResultEnum OnCapturedDown(const CaptureRecord& capture, const layer::Point3& point, int button);
    /// Releases the capture (and re-runs a pointer move so that hover states catch up).
    virtual CVResultEnum OnCapturedUp(const CaptureRecord& capture, const layer::Point3& point, int button);
    virtual CVResultEnum OnCapturedDoubleClick(const CaptureRecord& capture, const layer::Point3& point, int button);
    /// Runs a move hit test on the captured widget's root layer.
    virtual CVResultEnum OnCapturedMove(const CaptureRecord& capture, const layer::Point3& point);
    /// Runs a drag hit test on the captured widget's root layer; clears the frame's hovered widget
    /// when nothing handled it.
    virtual CVResultEnum OnCapturedDrag(const CaptureRecord& capture, const layer::Point3& point);
    virtual CVResultEnum OnCapturedWheel(const CaptureRecord& capture, const layer::Point3& point, int delta);
};

/// The hit listener of a widget's root layer: makes the frame active on a press, captures the
/// pointer for capture-on-press widgets, tracks hover, and calls OnPress/OnRelease/OnMove/OnDrag/
/// OnWheel while the widget is enabled.
class WidgetHitTestListener : public layer::HitTestListener
{
public:
    explicit WidgetHitTestListener(Widget* widget = nullptr) : mHitWidget(widget) {}

    CVResultEnum OnMouseDown(const layer::Point3& point, int button) override;
    CVResultEnum OnMouseUp(const layer::Point3& point, int button) override;
    CVResultEnum OnMouseMove(const layer::Point3& point) override;
    CVResultEnum OnMouseDrag(const layer::Point3& point) override;
    CVResultEnum OnMouseWheel(const layer::Point3& point, int delta) override;

    virtual CVResultEnum OnPress(const layer::Point3& point, int button);
    virtual CVResultEnum OnRelease(const layer::Point3& point, int button);
    virtual CVResultEnum OnMove(const layer::Point3& point);
    virtual CVResultEnum OnDrag(const layer::Point3& point);
    virtual CVResultEnum OnWheel(const layer::Point3& point, int delta);
    /// The capture a press makes: (widget, notified layer, point, relative to parent).
    virtual CVResultEnum MakeCapture(const layer::Point3& point, CaptureRecord& out);

    Widget* hitWidget() const { return mHitWidget; }
    void setHitWidget(Widget* widget) { mHitWidget = widget; }

private:
    Widget* mHitWidget;
};

/// An ordered list of child widgets.
class WidgetContainer
{
public:
    const std::vector<Widget*>& children() const { return mChildren; }

protected:
    std::vector<Widget*> mChildren;
};

class Widget : public WidgetContainer, public base::DeferredDeletable
{
public:
    /// A widget with an empty group layer as its owned root.
    Widget();
    /// A widget on a given root layer (deleted with the widget when owns).
    Widget(layer::Layer* root, bool ownsRoot);
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    ~Widget() override;

    /// Appends to the child list only.
    virtual void AddChild(Widget* child);
    /// Reverses AttachChild: re-enables, clears frame and manager, takes the root layer out.
    virtual void DetachChild(Widget* child);
    /// Detaches every child; deleteChildren deletes them (deferred when in a frame manager),
    /// recursive first empties their own subtrees the same way.
    virtual void RemoveAll(bool deleteChildren, bool recursive);
    /// Adds the child, gives it this widget's frame and manager, appends its root layer to layer
    /// (default: this widget's root layer) and disables it when this widget is disabled.
    virtual void AttachChild(Widget* child, layer::Layer* layer = nullptr);
    /// Binds the listener (not owned). Frames also bind its PreDraw/PostDraw as root layer hooks.
    virtual void SetListener(WidgetListener* listener);

    /// The own disabled flag; the change reaches every descendant as disabled-by-ancestor.
    void SetDisabled(bool disabled);
    /// Disabled on its own or by an ancestor.
    bool isDisabled() const { return mDisabled || mDisabledByAncestor; }
    bool disabledOwn() const { return mDisabled; }
    bool disabledByAncestor() const { return mDisabledByAncestor; }
    /// Replaces the root layer (the old owned one is deleted).
    void SetRootLayer(layer::Layer* root, bool owns);
    void setCaptureOnPress(bool capture) { mCaptureOnPress = capture; }
    void setAlternateDisableNotification(bool alternate) { mAlternateDisable = alternate; }
    void setWidgetActive(bool active) { mActive = active; }

    Widget* parentWidget() const { return mParent; }
    Frame* frame() const { return mFrame; }
    /// The frame's manager, or null while the frame is not in a stack.
    FrameManager* manager() const;
    WidgetListener* listener() const { return mListener; }
    layer::Layer* rootLayer() const { return mRoot; }
    bool captureOnPress() const { return mCaptureOnPress; }
    bool widgetActive() const { return mActive; }
    bool hovered() const { return mHovered; }
    bool innerHover() const { return mInnerHover; }
    bool captured() const { return mCaptured; }
    /// True when ancestor is this widget or one of its ancestors.
    bool isWithin(const Widget* ancestor) const;

    /// Calls the listener's Update on this widget and then on its subtree.
    CVResultEnum updateTree(float elapsed);

protected:
    /// Sets the frame of the whole subtree (OnFrameSet/OnFrameCleared on each listener).
    void setFrameRecursive(Frame* frame);
    /// Tells the whole subtree that the frame joined (OnManagerSet) or left (OnManagerCleared) a stack.
    void notifyManagerRecursive(bool set);

private:
    friend class Frame;
    friend class FrameManager;
    friend class WidgetHitTestListener;

    void setDisabledByAncestor(bool disabled);
    /// Tells the listener and the children when the effective state differs from before.
    void notifyDisabledChange(bool before);
    void propagateDisabled();

    bool mAlternateDisable = false;
    Widget* mParent = nullptr;
    Frame* mFrame = nullptr;
    WidgetListener* mListener = nullptr;
    layer::Layer* mRoot = nullptr;
    bool mOwnsRoot = false;
    bool mCaptureOnPress = false;
    bool mActive = true;
    bool mDisabled = false;
    bool mDisabledByAncestor = false;
    bool mHovered = false;
    bool mInnerHover = false;
    bool mCaptured = false;
};

} // namespace widget
