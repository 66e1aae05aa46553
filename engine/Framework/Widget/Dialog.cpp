/*
 * Runs a dialog's show and close sequence and the task-based effects that animate it. Show queues
 * the dialog on a frame manager and attaches effects, either from the shared factory or an
 * InstantDialogEffects. SetEffects makes the effects a child task of the manager, links them to
 * the dialog and starts the show. Close records the delete flag and then either asks the effects
 * to hide, which ends in CloseNow, or calls CloseNow directly. Dialog and effects point at each
 * other, and each side clears the other's pointer when it stops or goes away.
 */
#include "Framework/Widget/Dialog.h"

#include "Framework/Widget/FrameManager.h"

#include <utility>

namespace widget {

namespace {

// Shared by every dialog. While it is null, Show falls back to InstantDialogEffects.
DialogEffectsFactory sEffectsFactory = nullptr;

} // namespace

// Owned by the manager's task tree, never finishing by itself, keeping the manager busy.
DialogEffects::DialogEffects() : Task(true, false, true, false) {}

DialogEffects::~DialogEffects()
{
    // The pointer is cleared only while the dialog still names this object, so destroying effects
    // that were already replaced leaves the new ones attached.
    if (mDialog && mDialog->mEffects == this)
        mDialog->mEffects = nullptr;
}

CVResultEnum DialogEffects::SetDialog(Dialog* dialog)
{
    mDialog = dialog;
    return CV_OK;
}

void DialogEffects::Stop()
{
    finishAll();
    if (mDialog && mDialog->mEffects == this)
        mDialog->mEffects = nullptr;
    mDialog = nullptr;
}

CVResultEnum InstantDialogEffects::StartShow() { return mDialog ? mDialog->OnShown() : CV_OK; }

CVResultEnum InstantDialogEffects::StartHide()
{
    // Kept in a local because Stop clears mDialog before the dialog is closed.
    Dialog* dialog = mDialog;
    Stop();
    return dialog ? dialog->CloseNow() : CV_OK;
}

void Dialog::setEffectsFactory(DialogEffectsFactory factory) { sEffectsFactory = factory; }

Dialog::Dialog(std::string name) : WidgetHitTestListener(this), mName(std::move(name))
{
    SetListener(this);
    hitLayer()->SetListener(static_cast<WidgetHitTestListener*>(this));
}

Dialog::~Dialog()
{
    if (mEffects)
        mEffects->Stop();
    SetListener(nullptr);
    hitLayer()->SetListener(nullptr);
}

CVResultEnum Dialog::CloseNow()
{
    // Falls back to mShownIn because manager() stays null until the deferred addition from Show
    // takes effect. With neither set, nothing is queued.
    FrameManager* m = manager() ? manager() : mShownIn;
    if (!m)
        return CV_OK;
    return m->RemoveFrame(this, mDeleteOnClose, true);
}

CVResultEnum Dialog::Close(bool deleteOnClose)
{
    // A second Close while hiding would queue a second removal.
    if (mClosing)
        return CV_OK;
    mClosing = true;
    mDeleteOnClose = deleteOnClose;
    if (mEffects)
        return mEffects->StartHide();
    return CloseNow();
}

CVResultEnum Dialog::SetEffects(DialogEffects* effects)
{
    // Passing the current effects again does not stop them.
    if (mEffects && mEffects != effects)
        mEffects->Stop();
    mEffects = effects;
    if (!effects)
        return OnShown();
    FrameManager* m = manager() ? manager() : mShownIn;
    if (m)
        m->addChild(effects);
    // The effects are added as a task before they are linked. If SetDialog fails, StartShow is
    // skipped but the task stays in the manager.
    CV_RETURN_IF_FAILED(effects->SetDialog(this));
    return effects->StartShow();
}

CVResultEnum Dialog::Show(FrameManager* manager, bool modal)
{
    if (!manager)
        return CV_FAIL;
    mShownIn = manager;
    // Cleared so that a dialog closed earlier and shown again can be closed again.
    mClosing = false;
    CV_RETURN_IF_FAILED(modal ? manager->AddModal(this, true) : manager->AddFrame(this, true, true, true));
    DialogEffects* effects = nullptr;
    if (sEffectsFactory)
        CV_RETURN_IF_FAILED(sEffectsFactory(*this, effects));
    else
        effects = new InstantDialogEffects();
    return SetEffects(effects);
}

} // namespace widget
