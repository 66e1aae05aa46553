/*
 * Plays a dialog's show and hide animations as a small state machine. StartShow and StartHide
 * build a LayerAnim for the animation's single driving entry on the dialog's root layer.
 * taskUpdate advances the time and applies it; at the end time it moves Showing to Shown, calling
 * OnShown and running any hide requested meanwhile, or moves Hiding to Hidden and closes the
 * dialog. When an animation cannot start, the dialog is shown or closed at once.
 */
#include "Framework/Anim/DialogAnimEffects.h"

#include "Core/App/Log.h"
#include "Framework/Anim/DialogEffectsManager.h"

namespace widget {

namespace {

bool usable(const animation::AnimDataHandle& anim, const std::wstring& path)
{
    if (!anim)
        return false;
    // A null handle fails here without a message of its own; only a loaded animation with zero or
    // several driving entries is logged.
    if (anim->soleEntry())
        return true;
    CV_LOG_ERROR(L"Animation '%s' drives %d layers; a dialog effect needs exactly one\n", path,
                 static_cast<int>(anim->drivingCount()));
    return false;
}

} // namespace

CVResultEnum DialogAnimEffects::Init(Dialog& dialog, const DialogAnimEffectsData& data, render::TextureFactory* render)
{
    mDialog = &dialog;
    if (data.preload())
    {
        mShow = data.showAnim();
        mHide = data.hideAnim();
    }
    else
    {
        mShow = animation::loadAnimData(data.showPath(), render);
        mHide = animation::loadAnimData(data.hidePath(), render);
    }
    if (!usable(mShow, data.showPath()) || !usable(mHide, data.hidePath()))
    {
        // Clearing the dialog makes StartShow fail and start refuse until an Init succeeds.
        mDialog = nullptr;
        return CV_FAIL;
    }
    return CV_OK;
}

CVResultEnum DialogAnimEffects::SetDialog(Dialog* dialog) { return dialog == mDialog ? CV_OK : CV_FAIL; }

bool DialogAnimEffects::start(const animation::AnimDataHandle& anim)
{
    const animation::AnimEntry* entry = anim ? anim->soleEntry() : nullptr;
    if (!entry || !mDialog)
        return false;
    mAnim = std::make_unique<animation::LayerAnim>(mDialog->rootLayer(), *entry);
    mTime = anim->startTime();
    mEnd = anim->endTime();
    // Applying at the start time puts the layer in its first pose before the first update.
    return mAnim->Apply(mTime) == CV_OK;
}

CVResultEnum DialogAnimEffects::StartShow()
{
    if (!mDialog)
        return CV_FAIL;
    if (!start(mShow))
    {
        // Without its animation the dialog is shown at once rather than never.
        mAnim.reset();
        mState = Shown;
        return mDialog->OnShown();
    }
    mState = Showing;
    return CV_OK;
}

CVResultEnum DialogAnimEffects::StartHide()
{
    if (mState == Showing)
    {
        mHideRequested = true;
        return CV_OK;
    }
    if (!mDialog)
        return CV_FAIL;
    if (!start(mHide))
    {
        Dialog* dialog = mDialog;
        Stop();
        return dialog->CloseNow();
    }
    mState = Hiding;
    return CV_OK;
}

void DialogAnimEffects::Stop()
{
    mAnim.reset();
    mState = Hidden;
    DialogEffects::Stop();
}

CVResultEnum DialogAnimEffects::taskUpdate(float dt)
{
    if ((mState != Showing && mState != Hiding) || !mAnim)
        return CV_OK;
    mTime += dt;
    // The time is clamped so that the last pose applied is the end pose: with end 1.0, time 0.9
    // and dt 0.2 it applies 1.0, not 1.1.
    const bool ended = mTime >= mEnd;
    if (ended)
        mTime = mEnd;
    CV_RETURN_IF_FAILED(mAnim->Apply(mTime));
    if (!ended)
        return CV_OK;
    mAnim.reset();
    if (mState == Showing)
    {
        mState = Shown;
        CV_RETURN_IF_FAILED(mDialog->OnShown());
        if (mHideRequested)
        {
            mHideRequested = false;
            return StartHide();
        }
        return CV_OK;
    }
    Dialog* dialog = mDialog;
    mState = Hidden;
    CV_RETURN_IF_FAILED(dialog->CloseNow());
    Stop();
    return CV_OK;
}

} // namespace widget
