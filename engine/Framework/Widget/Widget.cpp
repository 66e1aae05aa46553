/*
 * Implements the widget tree and its pointer plumbing. AttachChild, DetachChild, RemoveAll and the
 * destructor keep four things in step: parent links, frame pointers, the frame manager's widget
 * records and root-layer parenting. manager() reads through the frame pointer, so manager
 * notifications and forgetting must run before a frame is cleared. Disabled state flows down
 * through setDisabledByAncestor. WidgetHitTestListener turns layer hits into activation, hover,
 * capture and the OnPress-style hooks, and WidgetListener's captured handlers route later pointer
 * events back through the captured widget's layers.
 */
#include "Framework/Widget/Widget.h"

#include "Framework/Widget/Frame.h"
#include "Framework/Widget/FrameManager.h"

#include <algorithm>

namespace widget {

// ---- WidgetListener -------------------------------------------------------------------------

CVResultEnum WidgetListener::Update(float) { return CV_OK; }
// The base hooks do nothing and report CV_OK; only the captured up, move and drag handlers below
// carry behaviour.
CVResultEnum WidgetListener::PreDraw(render::Graphics*, layer::Layer*) { return CV_OK; }
CVResultEnum WidgetListener::PostDraw(render::Graphics*, layer::Layer*) { return CV_OK; }
CVResultEnum WidgetListener::OnFrameSet() { return CV_OK; }
CVResultEnum WidgetListener::OnFrameCleared() { return CV_OK; }
CVResultEnum WidgetListener::OnManagerSet() { return CV_OK; }
CVResultEnum WidgetListener::OnManagerCleared() { return CV_OK; }
CVResultEnum WidgetListener::OnHoverChanged(bool) { return CV_OK; }
CVResultEnum WidgetListener::OnInnerHoverChanged(bool) { return CV_OK; }
CVResultEnum WidgetListener::OnDisabledChanged(bool) { return CV_OK; }
CVResultEnum WidgetListener::OnDisabledChangedAlt(bool) { return CV_OK; }
CVResultEnum WidgetListener::OnKeyDown(int) { return CV_OK; }
CVResultEnum WidgetListener::OnKeyUp(int) { return CV_OK; }
CVResultEnum WidgetListener::OnChar(wchar_t) { return CV_OK; }
CVResultEnum WidgetListener::OnCapturedDown(const CaptureRecord&, const layer::Point3&, int) { return CV_OK; }
CVResultEnum WidgetListener::OnCapturedDoubleClick(const CaptureRecord&, const layer::Point3&, int) { return CV_OK; }
CVResultEnum WidgetListener::OnCapturedWheel(const CaptureRecord&, const layer::Point3&, int) { return CV_OK; }

CVResultEnum WidgetListener::OnCapturedUp(const CaptureRecord& capture, const layer::Point3&, int)
{
    // With no widget in the record, or no manager behind its frame, no release happens and CV_OK
    // is returned.
    FrameManager* manager = capture.widget ? capture.widget->manager() : nullptr;
    return manager ? manager->ReleaseCapture(true) : CV_OK;
}

CVResultEnum WidgetListener::OnCapturedMove(const CaptureRecord& capture, const layer::Point3& point)
{
    bool handled = false;
    // The handled flag is only an out-parameter for the hit test here; its value is not used.
    return capture.widget ? layer::HitTestMove(capture.widget->rootLayer(), point, handled) : CV_OK;
}

CVResultEnum WidgetListener::OnCapturedDrag(const CaptureRecord& capture, const layer::Point3& point)
{
    Widget* widget = capture.widget;
    if (!widget)
        return CV_OK;
    bool handled = false;
    CV_RETURN_IF_FAILED(layer::HitTestDrag(widget->rootLayer(), point, handled));
    // When no layer of the captured widget handles the drag, the hover is cleared, so a pointer
    // dragged off the widget stops showing it hovered.
    if (!handled && widget->frame())
        widget->frame()->SetHoveredWidget(nullptr);
    return CV_OK;
}

// ---- WidgetHitTestListener ------------------------------------------------------------------

CVResultEnum WidgetHitTestListener::OnMouseDown(const layer::Point3& point, int button)
{
    Widget* widget = mHitWidget;
    if (!widget)
        return CV_OK;
    FrameManager* manager = widget->manager();
    if (manager)
        manager->SetActive(widget->frame());
    // A press may come without a move before it (first event after a focus change): the widget
    // under it is hovered, so that losing the hover later also ends a pressed look.
    if (widget->frame())
        widget->frame()->SetHoveredWidget(widget);
    // The frame is activated and the hover set before this check, so a disabled widget still
    // brings its frame forward and is hovered; it only gets no capture and no OnPress.
    if (widget->isDisabled())
        return CV_OK;
    // The capture is installed before OnPress, so OnPress already runs with the pointer captured.
    // A failing MakeCapture returns before both SetCapture and OnPress.
    if (widget->captureOnPress() && manager)
    {
        CaptureRecord record;
        CV_RETURN_IF_FAILED(MakeCapture(point, record));
        manager->SetCapture(record);
    }
    return OnPress(point, button);
}

CVResultEnum WidgetHitTestListener::OnMouseUp(const layer::Point3& point, int button)
{
    // Releases and wheel events leave the hover as it is; only presses, moves and drags set it.
    return mHitWidget && !mHitWidget->isDisabled() ? OnRelease(point, button) : CV_OK;
}

CVResultEnum WidgetHitTestListener::OnMouseMove(const layer::Point3& point)
{
    if (!mHitWidget)
        return CV_OK;
    if (mHitWidget->frame())
        mHitWidget->frame()->SetHoveredWidget(mHitWidget);
    return mHitWidget && !mHitWidget->isDisabled() ? OnMove(point) : CV_OK;
}

CVResultEnum WidgetHitTestListener::OnMouseDrag(const layer::Point3& point)
{
    if (!mHitWidget)
        return CV_OK;
    if (mHitWidget->frame())
        mHitWidget->frame()->SetHoveredWidget(mHitWidget);
    return mHitWidget && !mHitWidget->isDisabled() ? OnDrag(point) : CV_OK;
}

CVResultEnum WidgetHitTestListener::OnMouseWheel(const layer::Point3& point, int delta)
{
    return mHitWidget && !mHitWidget->isDisabled() ? OnWheel(point, delta) : CV_OK;
}

CVResultEnum WidgetHitTestListener::OnPress(const layer::Point3&, int) { return CV_OK; }
CVResultEnum WidgetHitTestListener::OnRelease(const layer::Point3&, int) { return CV_OK; }
CVResultEnum WidgetHitTestListener::OnMove(const layer::Point3&) { return CV_OK; }
CVResultEnum WidgetHitTestListener::OnDrag(const layer::Point3&) { return CV_OK; }
CVResultEnum WidgetHitTestListener::OnWheel(const layer::Point3&, int) { return CV_OK; }

CVResultEnum WidgetHitTestListener::MakeCapture(const layer::Point3& point, CaptureRecord& out)
{
    out.widget = mHitWidget;
    // The layer that was notified of the hit is preferred; the widget's root layer is the fallback
    // when the event names none.
    out.layer = event().notifiedLayer ? event().notifiedLayer : (mHitWidget ? mHitWidget->rootLayer() : nullptr);
    out.point = point;
    out.relativeToParent = true;
    return CV_OK;
}

// ---- Widget ---------------------------------------------------------------------------------

Widget::Widget() : Widget(new layer::Layer(), true) {}

Widget::Widget(layer::Layer* root, bool ownsRoot) : mRoot(root), mOwnsRoot(ownsRoot) {}

Widget::~Widget()
{
    // The manager is found through mFrame, so this has to run while the frame pointer is still
    // set.
    if (FrameManager* m = manager())
        m->forgetWidget(this);
    if (mFrame && mFrame != this && mFrame->mHovered == this)
        mFrame->mHovered = nullptr;
    // DetachChild re-enables this widget, tells its subtree the manager left, forgets that subtree
    // in the manager and takes the root layer out of its parent layer.
    if (mParent)
        mParent->DetachChild(this);
    // Children are not owned: they stay alive, out of the tree.
    std::vector<Widget*> children;
    children.swap(mChildren);
    for (Widget* child : children)
    {
        child->mParent = nullptr;
        child->setFrameRecursive(nullptr);
        if (child->mRoot)
            child->mRoot->RemoveFromParent();
    }
    // A borrowed root is left alive; only an owned one is deleted.
    if (mOwnsRoot)
        delete mRoot;
    mRoot = nullptr;
}

FrameManager* Widget::manager() const { return mFrame ? mFrame->mManager : nullptr; }

bool Widget::isWithin(const Widget* ancestor) const
{
    // The walk starts at this widget, so isWithin(this) is true; a null ancestor is never matched
    // and gives false.
    for (const Widget* w = this; w; w = w->mParent)
    {
        if (w == ancestor)
            return true;
    }
    return false;
}

void Widget::AddChild(Widget* child)
{
    // Null and already-listed children are ignored. No parent, frame or layer is set here; that is
    // what AttachChild adds.
    if (child && std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end())
        mChildren.push_back(child);
}

void Widget::AttachChild(Widget* child, layer::Layer* layer)
{
    if (!child || child == this)
        return;
    // A child attached elsewhere, or already here, is detached first. Re-attaching to the same
    // parent therefore moves its root layer to the new target and appends the child at the end of
    // mChildren.
    if (child->mParent)
        child->mParent->DetachChild(child);
    AddChild(child);
    child->mParent = this;
    child->setFrameRecursive(mFrame);
    // The frame is set before this notification, so a listener handling OnManagerSet already
    // reaches the frame and its manager.
    if (manager())
        child->notifyManagerRecursive(true);
    layer::Layer* target = layer ? layer : mRoot;
    if (target && child->mRoot)
        target->AddChild(child->mRoot);
    // Only the disabling direction is needed, since DetachChild above already cleared any old
    // disabled-by-ancestor flag.
    if (isDisabled())
        child->setDisabledByAncestor(true);
}

void Widget::DetachChild(Widget* child)
{
    const auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return;
    // Re-enabling happens while the child is still in the tree and still has its frame, so its
    // listener and descendants see the state change first.
    if (child->mDisabledByAncestor)
        child->setDisabledByAncestor(false);
    // This must precede setFrameRecursive(nullptr), because manager() goes through the frame
    // pointer. The loop forgets every widget of the detached subtree, not just the child.
    if (FrameManager* m = manager())
    {
        child->notifyManagerRecursive(false);
        std::vector<Widget*> stack{child};
        while (!stack.empty())
        {
            Widget* w = stack.back();
            stack.pop_back();
            m->forgetWidget(w);
            stack.insert(stack.end(), w->mChildren.begin(), w->mChildren.end());
        }
    }
    child->setFrameRecursive(nullptr);
    if (child->mRoot)
        child->mRoot->RemoveFromParent();
    mChildren.erase(std::find(mChildren.begin(), mChildren.end(), child));
    child->mParent = nullptr;
}

void Widget::RemoveAll(bool deleteChildren, bool recursive)
{
    // A copy is iterated because DetachChild erases from mChildren.
    std::vector<Widget*> children = mChildren;
    FrameManager* m = manager();
    for (Widget* child : children)
    {
        // Grandchildren are emptied while their parent is still attached, so its manager is still
        // reachable for their deferred deletion.
        if (recursive)
            child->RemoveAll(deleteChildren, true);
        DetachChild(child);
        if (!deleteChildren)
            continue;
        // The manager is read once before the loop. Inside a manager, children are deleted later
        // through deferDelete; otherwise they are deleted immediately.
        if (m)
            m->deferDelete(child);
        else
            delete child;
    }
}

void Widget::SetListener(WidgetListener* listener) { mListener = listener; }

void Widget::SetRootLayer(layer::Layer* root, bool owns)
{
    // Setting the same root only changes ownership; without this check an owned root would be
    // deleted and then re-added.
    if (root == mRoot)
    {
        mOwnsRoot = owns;
        return;
    }
    // The new root is added under the old root's parent layer; if the old root had no parent, the
    // new one stays unparented.
    layer::Layer* parentLayer = mRoot ? mRoot->parent() : nullptr;
    if (mRoot)
        mRoot->RemoveFromParent();
    if (mOwnsRoot)
        delete mRoot;
    mRoot = root;
    mOwnsRoot = owns;
    if (parentLayer && mRoot)
        parentLayer->AddChild(mRoot);
}

void Widget::setFrameRecursive(Frame* frame)
{
    std::vector<Widget*> stack{this};
    while (!stack.empty())
    {
        Widget* w = stack.back();
        stack.pop_back();
        // A frame is its own frame, and so is its subtree's.
        if (w->mFrame && static_cast<Widget*>(w->mFrame) == w)
            continue;
        const bool wasSet = w->mFrame != nullptr;
        w->mFrame = frame;
        // OnFrameCleared reaches only widgets that had a frame, while OnFrameSet is sent for any
        // non-null frame, even the same one. Listener results are discarded.
        if (w->mListener && (frame || wasSet))
            (void)(frame ? w->mListener->OnFrameSet() : w->mListener->OnFrameCleared());
        // Children are pushed in order and popped last first, so siblings are visited in reverse
        // order.
        stack.insert(stack.end(), w->mChildren.begin(), w->mChildren.end());
    }
}

void Widget::notifyManagerRecursive(bool set)
{
    std::vector<Widget*> stack{this};
    while (!stack.empty())
    {
        Widget* w = stack.back();
        stack.pop_back();
        // Unlike setFrameRecursive, this walk does not stop at nested frames.
        if (w->mListener)
            (void)(set ? w->mListener->OnManagerSet() : w->mListener->OnManagerCleared());
        stack.insert(stack.end(), w->mChildren.begin(), w->mChildren.end());
    }
}

void Widget::SetDisabled(bool disabled)
{
    // This early return compares only the own flag; notifyDisabledChange then compares effective
    // states. Under a disabled ancestor, SetDisabled(true) changes the flag but notifies nothing.
    if (disabled == mDisabled)
        return;
    const bool before = isDisabled();
    mDisabled = disabled;
    // The widget's own look follows its effective state too (a disabled button shows normal).
    notifyDisabledChange(before);
}

void Widget::setDisabledByAncestor(bool disabled)
{
    if (disabled == mDisabledByAncestor)
        return;
    const bool before = isDisabled();
    mDisabledByAncestor = disabled;
    notifyDisabledChange(before);
}

void Widget::notifyDisabledChange(bool before)
{
    const bool now = isDisabled();
    if (now == before)
        return;
    if (mListener)
        (void)(mAlternateDisable ? mListener->OnDisabledChangedAlt(now) : mListener->OnDisabledChanged(now));
    propagateDisabled();
}

void Widget::propagateDisabled()
{
    const bool state = isDisabled();
    // Each child's ancestor flag becomes this widget's effective state. The walk continues below a
    // child only when that child's effective state changes, so a child disabled on its own stops
    // it.
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->setDisabledByAncestor(state);
}

CVResultEnum Widget::updateTree(float elapsed)
{
    // The listener runs before the children, and the first failure returns at once, so the
    // remaining siblings are not updated in this call.
    if (mListener)
        CV_RETURN_IF_FAILED(mListener->Update(elapsed));
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        CV_RETURN_IF_FAILED(mChildren[i]->updateTree(elapsed));
    return CV_OK;
}

} // namespace widget
