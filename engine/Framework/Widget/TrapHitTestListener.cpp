/*
 * A catch-all pointer listener for its owner widget. A press activates the owner's frame through
 * its manager, and moves and drags clear that frame's hovered widget. Each handler returns CV_OK,
 * and a missing owner, frame or manager just skips its step.
 */
#include "Framework/Widget/TrapHitTestListener.h"

#include "Framework/Widget/Frame.h"
#include "Framework/Widget/FrameManager.h"

namespace widget {

CVResultEnum TrapHitTestListener::OnMouseDown(const layer::Point3&, int)
{
    if (mOwner && mOwner->manager())
        mOwner->manager()->SetActive(mOwner->frame());
    return CV_OK;
}

CVResultEnum TrapHitTestListener::OnMouseMove(const layer::Point3&)
{
    if (mOwner && mOwner->frame())
        mOwner->frame()->SetHoveredWidget(nullptr);
    return CV_OK;
}

CVResultEnum TrapHitTestListener::OnMouseDrag(const layer::Point3&)
{
    if (mOwner && mOwner->frame())
        mOwner->frame()->SetHoveredWidget(nullptr);
    return CV_OK;
}

} // namespace widget
