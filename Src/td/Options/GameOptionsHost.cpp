/*
 * Connects the options dialog to the running game. GameOptionsHost answers the dialog through the
 * Game singleton and the shell it holds. openOptionsDialog builds a dialog that owns its host and
 * shows it on the game's frame manager.
 */
#include "td/Options/OptionsDialog.h"

#include "Core/App/Log.h"
#include "td/Shell/Game.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Sound/SoundTags.h"

ProfileProgress* GameOptionsHost::progress()
{
    auto* profiles = dynamic_cast<FileShellProfiles*>(&mShell.profiles());
    // Only file-backed profiles give a progress. Any other profiles type yields null, and the
    // dialog's settings then reach the sound system alone.
    return profiles ? &profiles->progress() : nullptr;
}

bool GameOptionsHost::windowed() const { return Game::get().isWindowed(); }

bool GameOptionsHost::windowFits() const { return Game::get().windowedFits(); }

CVResultEnum GameOptionsHost::switchScreenMode() { return Game::get().SwitchScreenMode(); }

void GameOptionsHost::enableCheats()
{
    mShell.cheatsEnabled = true;
    CV_LOG(L"Debug keys enabled\n");
}

void GameOptionsHost::playClick() { (void)rook::SoundTags::instance().play("simple"); }

void openOptionsDialog(GameShell& shell)
{
    widget::FrameManager* manager = Game::get().frameManager();
    if (!manager)
        return;
    // The host is made first because the dialog's constructor keeps a reference to it; ownHost
    // then ties the host's lifetime to the dialog's.
    auto host = std::make_unique<GameOptionsHost>(shell);
    auto* dialog = new OptionsDialog(*host);
    dialog->ownHost(std::move(host));
    if (dialog->Init() != CV_OK)
    {
        CV_LOG_ERROR(L"The options dialog cannot be built\n");
        delete dialog;
        return;
    }
    if (dialog->Show(manager) != CV_OK)
        CV_LOG_ERROR(L"The options dialog cannot be shown\n");
}
