#pragma once
// The listener of trap layers: semi-transparent backgrounds and frame areas that swallow the
// pointer. Everything it receives counts as handled, so nothing behind a trap is hit. A press makes
// the owner's frame active; moves and drags clear the frame's hovered widget.
//
//   auto* trap = new widget::TrapHitTestListener(dialog);
//   backgroundLayer->SetListener(trap);

#include "Framework/Layer/LayerHitTest.h"

namespace widget {

class Widget;

class TrapHitTestListener : public layer::HitTestListener
{
public:
    explicit TrapHitTestListener(Widget* owner) : mOwner(owner) {}

    CVResultEnum OnMouseDown(const layer::Point3& point, int button) override;
    CVResultEnum OnMouseMove(const layer::Point3& point) override;
    CVResultEnum OnMouseDrag(const layer::Point3& point) override;

    Widget* owner() const { return mOwner; }

private:
    Widget* mOwner;
};

} // namespace widget
