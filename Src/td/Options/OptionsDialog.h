#pragma once
// The options dialog ("Options", folder "td/options"): music and sound volume (sliders and -/+
// buttons, heard at once), windowed or full screen (two switches), the cheat button that enables
// the debug keys, and the menu and ok buttons that close it. TMessageBox ("MessageBox", folder
// "td/data/mm") tells the player that the window does not fit the monitor.
//
//   auto* options = new OptionsDialog(host);
//   if (options->Init() == CV_OK) (void)options->Show(manager);   // deleted after its hide effect
//   else delete options;

#include "td/Manifest/TDDataManifest.h"
#include "td/Options/OptionsHost.h"
#include "td/Options/OptionsSettings.h"
#include "td/Options/SkaldWidgets.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace render {
class Font;
}
namespace layer {
class TextLayer;
}

class OptionsDialog final : public SkaldDialog, public widget::ButtonListener, public widget::SliderListener
{
public:
    explicit OptionsDialog(OptionsHost& host);
    ~OptionsDialog() override;

    /// Builds the dialog; the first missing layer's failure is returned (the rest is not built).
    CVResultEnum Init() override;
    CVResultEnum Close(bool deleteOnClose) override;
    /// Writes the profile once when the frame changed a setting.
    CVResultEnum Update(float dt) override;

    CVResultEnum OnButtonClick(widget::Button* button) override;
    CVResultEnum OnValueChanging(widget::Slider* slider, float value) override;
    CVResultEnum OnValueCommitted(widget::Slider* slider, float value) override;

    /// Shows the display mode on the switches.
    void refreshSwitches();

    enum Widget
    {
        MusicDown,
        MusicUp,
        SoundDown,
        SoundUp,
        Menu,
        Ok,
        Cheat,
        ButtonCount
    };
    SkaldButton& buttonAt(int which) { return *mButtons[static_cast<std::size_t>(which)]; }
    SkaldSlider& soundSlider() { return *mSound; }
    SkaldSlider& musicSlider() { return *mMusic; }
    SkaldSwitchButton& windowSwitch() { return *mWindow; }
    SkaldSwitchButton& fullScreenSwitch() { return *mFullScreen; }
    OptionsSettings& settings() { return mSettings; }
    /// The texts placed on the dialog's slots, by strings key (none without fonts).
    const std::vector<std::pair<std::wstring, layer::TextLayer*>>& texts() const { return mTexts; }
    /// Keeps the host alive as long as the dialog.
    void ownHost(std::unique_ptr<OptionsHost> host) { mOwnedHost = std::move(host); }

    static constexpr const char* kName = td::manifest::kOptionsDialog;

private:
    CVResultEnum addText(const std::wstring& key, const std::wstring& anchor, const wchar_t* font,
                         float scale = 1.0f);
    CVResultEnum addButton(int which, const std::wstring& folder, const std::wstring& normal,
                           const std::wstring& highlighted);
    CVResultEnum stepVolume(SkaldSlider& slider, float current, float step);
    CVResultEnum switchMode();

    OptionsHost& mHost;
    std::unique_ptr<OptionsHost> mOwnedHost;
    OptionsSettings mSettings;
    std::vector<std::unique_ptr<SkaldButton>> mButtons;
    std::unique_ptr<SkaldSlider> mSound;
    std::unique_ptr<SkaldSlider> mMusic;
    std::unique_ptr<SkaldSwitchButton> mWindow;
    std::unique_ptr<SkaldSwitchButton> mFullScreen;
    std::vector<std::pair<std::wstring, layer::TextLayer*>> mTexts;
};

class TMessageBox final : public SkaldDialog, public widget::ButtonListener
{
public:
    /// host may be null (no click sound).
    explicit TMessageBox(OptionsHost* host);
    ~TMessageBox() override;

    CVResultEnum Init() override;
    CVResultEnum OnButtonClick(widget::Button* button) override;
    SkaldButton& okButton() { return *mOk; }

    static constexpr const char* kName = td::manifest::kMessageBoxDialog;

private:
    OptionsHost* mHost;
    std::unique_ptr<SkaldButton> mOk;
};

/// Opens the options dialog above the current screen (the main menu's and the in-level menu's
/// "options" button).
void openOptionsDialog(GameShell& shell);
