#pragma once
// Dialogs: frames that show and hide through effects. Show adds the dialog to the frame manager
// as a modal frame (at the next update) and starts the show effect; Close starts the hide effect,
// at whose end the dialog leaves the stack (deleted when asked). The effects object for a dialog
// comes from the effects factory (by the dialog's name); until a factory is set the dialog shows
// and hides at once through InstantDialogEffects.
//
//   class QuitDialog : public widget::Dialog {
//   public:
//       QuitDialog() : Dialog("quit") {}
//       CVResultEnum Init() override;           // build layers and buttons
//       CVResultEnum OnShown() override;        // the show effect ended
//   };
//   auto* d = new QuitDialog();
//   CV_RETURN_IF_FAILED(d->Init());
//   CV_RETURN_IF_FAILED(d->Show(manager));
//   ...
//   d->Close(true);                              // hidden, removed and deleted at the safe point

#include "Core/App/Task.h"
#include "Framework/Widget/Frame.h"

#include <string>

namespace widget {

class Dialog;
class FrameManager;

/// A dialog's show/hide animation, run as a task of the frame manager.
class DialogEffects : public base::Task
{
public:
    DialogEffects();
    /// Clears the dialog's effects pointer.
    ~DialogEffects() override;

    /// Attaches the dialog; CV_FAIL when the effects take their dialog another way.
    virtual CVResultEnum SetDialog(Dialog* dialog);
    /// Starts showing; calls the dialog's OnShown when done.
    virtual CVResultEnum StartShow() = 0;
    /// Starts hiding; calls the dialog's CloseNow when done.
    virtual CVResultEnum StartHide() = 0;
    /// Finishes the task and forgets the dialog.
    virtual void Stop();

    Dialog* dialog() const { return mDialog; }

protected:
    Dialog* mDialog = nullptr;
};

/// Shows and hides at once.
class InstantDialogEffects final : public DialogEffects
{
public:
    CVResultEnum StartShow() override;
    CVResultEnum StartHide() override;
};

/// Makes the effects for a dialog (null: no effects); CV_FAIL is returned by Show.
using DialogEffectsFactory = CVResultEnum (*)(Dialog& dialog, DialogEffects*& out);

class Dialog : public Frame, public WidgetListener, public WidgetHitTestListener
{
public:
    explicit Dialog(std::string name = std::string());
    ~Dialog() override;

    /// Called by openers right after construction, before Show.
    virtual CVResultEnum Init() { return CV_OK; }
    /// The show effect ended (at once without effects).
    virtual CVResultEnum OnShown() { return CV_OK; }
    /// Removes the dialog from its manager at the next update, deleting it when delete-on-close.
    virtual CVResultEnum CloseNow();
    /// Stores the flag and plays the hide effect (CloseNow at once without effects).
    virtual CVResultEnum Close(bool deleteOnClose);
    /// Stops the old effects, keeps the new ones as a task of the manager and starts showing;
    /// with none, OnShown runs at once.
    virtual CVResultEnum SetEffects(DialogEffects* effects);

    /// Adds the dialog to manager (modal, deferred) and sets the effects made for its name.
    CVResultEnum Show(FrameManager* manager, bool modal = true);

    const std::string& name() const { return mName; }
    DialogEffects* effects() const { return mEffects; }
    bool deleteOnClose() const { return mDeleteOnClose; }
    /// The manager the dialog was shown in (set before the deferred addition takes effect).
    FrameManager* shownIn() const { return mShownIn; }

    /// The factory Show uses (null: InstantDialogEffects).
    static void setEffectsFactory(DialogEffectsFactory factory);

private:
    friend class DialogEffects;

    std::string mName;
    DialogEffects* mEffects = nullptr;
    bool mDeleteOnClose = false;
    bool mClosing = false;
    FrameManager* mShownIn = nullptr;
};

} // namespace widget
