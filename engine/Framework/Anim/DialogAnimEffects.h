#pragma once
// The animated show and hide of a dialog: the show animation's entry drives the dialog's root
// layer from its start to its end time, then the dialog hears OnShown; Close plays the hide
// animation and the dialog is closed at its end. A Close during the show runs the hide right after
// the show ends.

#include "Framework/Anim/AnimData.h"
#include "Framework/Anim/LayerAnim.h"
#include "Framework/Widget/Dialog.h"

#include <memory>

namespace render {
class TextureFactory;
}

namespace widget {

class DialogAnimEffectsData;

class DialogAnimEffects final : public DialogEffects
{
public:
    enum State
    {
        Idle = 0,
        Showing = 1,
        Shown = 2,
        Hiding = 3,
        Hidden = 4,
    };

    /// Remembers the dialog and takes (or loads) both animations; CV_FAIL (logged) unless each
    /// has exactly one entry that drives a layer.
    CVResultEnum Init(Dialog& dialog, const DialogAnimEffectsData& data, render::TextureFactory* render);
    /// The dialog comes through Init: CV_FAIL for any other dialog.
    CVResultEnum SetDialog(Dialog* dialog) override;
    CVResultEnum StartShow() override;
    CVResultEnum StartHide() override;
    void Stop() override;

    int state() const { return mState; }
    float time() const { return mTime; }

protected:
    CVResultEnum taskUpdate(float dt) override;

private:
    /// Starts an animation's entry on the root layer at its start time.
    bool start(const animation::AnimDataHandle& anim);

    animation::AnimDataHandle mShow;
    animation::AnimDataHandle mHide;
    std::unique_ptr<animation::LayerAnim> mAnim;
    int mState = Idle;
    float mTime = 0.0f;
    float mEnd = 0.0f;
    bool mHideRequested = false;
};

} // namespace widget
