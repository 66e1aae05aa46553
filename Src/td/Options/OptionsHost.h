#pragma once
// What the options dialog needs of the running game: the profile, the display mode and its
// switch, the debug keys and the click sound. GameOptionsHost is the game's; tests give their own.

#include "Core/App/ResultCode.h"

class GameShell;
class ProfileProgress;

class OptionsHost
{
public:
    virtual ~OptionsHost() = default;
    /// The current profile; null when settings cannot be kept.
    virtual ProfileProgress* progress() = 0;
    virtual bool windowed() const = 0;
    /// Whether the windowed size fits the monitor's work area.
    virtual bool windowFits() const = 0;
    /// Toggles windowed and full screen, as Alt+Enter does.
    virtual CVResultEnum switchScreenMode() = 0;
    virtual void enableCheats() = 0;
    virtual void playClick() = 0;
};

/// The running game's host (Game and its shell).
class GameOptionsHost final : public OptionsHost
{
public:
    explicit GameOptionsHost(GameShell& shell) : mShell(shell) {}
    ProfileProgress* progress() override;
    bool windowed() const override;
    bool windowFits() const override;
    CVResultEnum switchScreenMode() override;
    void enableCheats() override;
    void playClick() override;

private:
    GameShell& mShell;
};
