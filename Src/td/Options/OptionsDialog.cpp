/*
 * Builds the options screen from the "td/options" image folder and turns clicks and slider moves
 * into settings. Init must succeed before Show: it places the texts, the seven buttons in the
 * slots of the Widget enum, the two sliders and the two switches, then loads the current volumes
 * without notifying anyone. Clicks step volumes, switch the display mode through the host, enable
 * cheats or close the dialog. Slider changes go to mSettings, which Update, Close and the
 * destructor flush. When the windowed size does not fit, a TMessageBox is shown instead of
 * switching.
 */
#include "td/Options/OptionsDialog.h"

#include "Core/App/Log.h"
#include "Core/File/ImageContainer.h"
#include "Core/Sound/SoundSystem.h"
#include "Framework/Layer/TextLayer.h"
#include "Framework/Widget/FrameManager.h"
#include "td/Data/LocalStrings.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>

namespace {

// One -/+ click moves a volume by a quarter of its 0..1 range, so four clicks take it from silent
// to full.
constexpr float kVolumeStep = 0.25f;
// Both font names are looked up in ShellResources; when that lookup fails, placeText writes
// nothing.
const wchar_t* const kCaptionFont = L"main_80";
const wchar_t* const kLabelFont = L"main_32_2";
/// The names over the two volume rows: the strings key and the slot it is centred on.
const std::pair<const wchar_t*, const wchar_t*> kSliderLabels[] = {
    {L"options_music", L"main_options/music/music_label"},
    {L"options_sound", L"main_options/sound/sound_label"},
};
// Applied only to the two volume row labels; the other texts use scale 1.
constexpr float kSliderLabelScale = 0.9f;

/// A button's own hit layer when the folder has one, else the hit layer all buttons share.
std::wstring hitLayerFor(const gui::GameControlHelper& helper, const std::wstring& own)
{
    // The folder may be null; the shared menu hit layer is then returned without checking that it
    // exists.
    const file::ImageContainer* folder = helper.folder();
    // For the Ok button, own is "buttons/close/ok_sh"; if the folder lacks it, the menu button's
    // hit layer is used instead.
    return folder && folder->layerExists(own) ? own : std::wstring(L"buttons/menu/menu_sh");
}

/// The text of key, centred on parent at (x, y) of parent's coordinates; out (when given) receives
/// the text's layer, or null when there are no fonts.
CVResultEnum placeText(gui::GameControlHelper& helper, layer::Layer* parent, const std::wstring& key,
                       const wchar_t* font, float x, float y, float scale = 1.0f, float wrapWidth = 0.0f,
                       layer::TextLayer** out = nullptr)
{
    render::Font* f = ShellResources::font(font);
    if (!f)
        return CV_OK; // no fonts (tools, tests): nothing to write with
    layer::TextLayer* label = nullptr;
    // The text comes from LocalStrings by key and is made with ModeNoHit, so labels never take the
    // pointer from the controls under them.
    CV_RETURN_IF_FAILED(helper.CreateTextLayer(f, LocalStrings::instance().get(key), gui::ModeNoHit, parent, label));
    if (out)
        *out = label;
    // Wrapping is changed only for a positive width; the default 0 keeps the font's own layout
    // options.
    if (wrapWidth > 0.0f)
    {
        render::TextLayoutOptions options = label->options();
        options.wrapWidth = wrapWidth;
        label->SetOptions(options);
    }
    label->SetPosition(x, y);
    label->SetScale(scale);
    label->SnapToPixel();
    return CV_OK;
}

/// The caption of a button: a text on the control at (x, y) of the control's coordinates that
/// sinks with the button when it is pressed.
CVResultEnum placeCaption(gui::GameControlHelper& helper, gui::GameControl& control, const std::wstring& key,
                          const wchar_t* font, float x, float y, float scale = 1.0f)
{
    layer::TextLayer* label = nullptr;
    CV_RETURN_IF_FAILED(placeText(helper, &control, key, font, x, y, scale, 0.0f, &label));
    // Registering the label as a press follower is what lets it move with the button's pressed
    // look; otherwise it would stay put while the button changes.
    control.AddPressFollower(label);
    return CV_OK;
}

} // namespace

// ---- OptionsDialog ----

OptionsDialog::OptionsDialog(OptionsHost& host) : SkaldDialog(kName), mHost(host), mSettings(host.progress()) {}

OptionsDialog::~OptionsDialog()
{
    // Flushing here covers a dialog deleted without Close, so a slider move from its last frame
    // still reaches the profile.
    mSettings.flush();
    // The widgets leave the dialog before their layers go.
    RemoveAll(false, false);
}

CVResultEnum OptionsDialog::addText(const std::wstring& key, const std::wstring& anchor, const wchar_t* font,
                                    float scale)
{
    math::Rect r;
    // The anchor is only a slot: its rectangle gives the centre. For example, x=100, w=200, y=50,
    // h=40 centres the text at (200, 70).
    CV_RETURN_IF_FAILED(LayerRect(anchor, r));
    layer::TextLayer* text = nullptr;
    CV_RETURN_IF_FAILED(placeText(*this, nullptr, key, font, r.x + r.w / 2.0f, r.y + r.h / 2.0f, scale, 0.0f, &text));
    // Only texts actually created are recorded, so mTexts stays empty when there are no fonts.
    if (text)
        mTexts.push_back({key, text});
    return CV_OK;
}

CVResultEnum OptionsDialog::addButton(int which, const std::wstring& folder, const std::wstring& normal,
                                      const std::wstring& highlighted)
{
    auto button = std::make_unique<SkaldButton>();
    button->setRender(renderToUse());
    // The hit layer name is derived from the normal picture up to its last '_'. "menu_in" becomes
    // "buttons/menu/menu_sh", and "b_in" in "buttons/music_dec/" becomes "buttons/music_dec/b_sh".
    // A name without '_' is kept whole, so "ok" would give "ok_sh".
    const std::wstring hit = hitLayerFor(*this, folder + normal.substr(0, normal.rfind(L'_')) + L"_sh");
    CV_RETURN_IF_FAILED(button->Setup(this->folder(), this, folder + normal, folder + highlighted, hit));
    // Every button reports to this dialog; OnButtonClick tells them apart by comparing button
    // pointers.
    button->button().SetClickListener(this);
    AttachChild(&button->button());
    // Stores the button by index, so mButtons must already hold ButtonCount slots (Init resizes it
    // first); buttonAt relies on that index.
    mButtons[static_cast<std::size_t>(which)] = std::move(button);
    return CV_OK;
}

CVResultEnum OptionsDialog::Init()
{
    // The dialog is laid out in a fixed 1024x768 space; all slot rectangles and offsets below are
    // in it.
    setRect({0.0f, 0.0f, 1024.0f, 768.0f});
    // Must run before any addButton, which assigns into these slots by index.
    mButtons.resize(ButtonCount);
    // Everything after reads layers and rectangles from this folder, so a failure here stops the
    // build before anything is placed.
    CV_RETURN_IF_FAILED(OpenFolder(L"td/options", this, nullptr));
    layer::ImageLayer* image = nullptr;
    CV_RETURN_IF_FAILED(CreateImageLayerOnTop(L"title", gui::ModeTrap, nullptr, image));
    // The header picture is optional; a folder without it still builds.
    if (folder()->layerExists(L"header"))
        CV_RETURN_IF_FAILED(CreateImageLayerOnTop(L"header", gui::ModeNoHit, nullptr, image));

    CV_RETURN_IF_FAILED(addText(L"options_OptionsTitle", L"main_options/options_title", kCaptionFont));
    CV_RETURN_IF_FAILED(addText(L"options_OptionsSounds", L"main_options/sounds_and_music", kLabelFont));
    // Each volume row says what it sets, above its bar (a layout without the slots goes without).
    for (const auto& [key, anchor] : kSliderLabels)
        if (folder()->layerExists(anchor))
            CV_RETURN_IF_FAILED(addText(key, anchor, kLabelFont, kSliderLabelScale));
    // No setting of the game itself lives here: its heading ("options_OptionsGameType") would
    // stand over nothing, so the display heading follows the volumes directly.
    CV_RETURN_IF_FAILED(addText(L"options_OptionsWindowType", L"main_options/window_type", kLabelFont));

    CV_RETURN_IF_FAILED(addButton(Menu, L"buttons/menu/", L"menu_in", L"menu_ac"));
    CV_RETURN_IF_FAILED(addButton(Ok, L"buttons/close/", L"ok_in", L"ok_ac"));
    // The caption slot is given in dialog coordinates but the caption is placed on the button, so
    // the button's position is subtracted. A slot centred at (512, 600) over a button at (500,
    // 590) puts the caption at (12, 10).
    math::Rect okCaption;
    CV_RETURN_IF_FAILED(LayerRect(L"buttons/close/close_caption", okCaption));
    SkaldButton& ok = buttonAt(Ok);
    CV_RETURN_IF_FAILED(placeCaption(*this, ok, L"options_OptionsOk", kCaptionFont,
                                     okCaption.x + okCaption.w / 2.0f - ok.position().x,
                                     okCaption.y + okCaption.h / 2.0f - ok.position().y));
    CV_RETURN_IF_FAILED(addButton(Cheat, L"buttons/cheat/", L"cheat_in", L"cheat_ac"));
    CV_RETURN_IF_FAILED(addButton(MusicDown, L"buttons/music_dec/", L"b_in", L"b_ac"));
    CV_RETURN_IF_FAILED(addButton(MusicUp, L"buttons/music_inc/", L"b_in", L"b_ac"));
    CV_RETURN_IF_FAILED(addButton(SoundDown, L"buttons/sound_dec/", L"b_in", L"b_ac"));
    CV_RETURN_IF_FAILED(addButton(SoundUp, L"buttons/sound_inc/", L"b_in", L"b_ac"));

    // Each slider is built from three layers: the bar that fills up to the knob, the knob
    // ("begunok"), and the transparent press area that takes clicks.
    mSound = std::make_unique<SkaldSlider>();
    mSound->setRender(renderToUse());
    CV_RETURN_IF_FAILED(mSound->Setup(folder(), this, L"main_options/sound/sound_bar",
                                      L"main_options/sound/sound_begunok", L"main_options/sound/sound_back"));
    mMusic = std::make_unique<SkaldSlider>();
    mMusic->setRender(renderToUse());
    CV_RETURN_IF_FAILED(mMusic->Setup(folder(), this, L"main_options/music/music_bar",
                                      L"main_options/music/music_begunok", L"main_options/music/music_back"));
    for (SkaldSlider* s : {mSound.get(), mMusic.get()})
    {
        // The 0..1 range matches the sound system's volumes, so slider values are passed on as
        // they are. The dialog listens so OnValueChanging sees every change.
        s->slider().SetRange(0.0f, 1.0f);
        s->slider().SetSliderListener(this);
        AttachChild(&s->slider());
    }

    mWindow = std::make_unique<SkaldSwitchButton>();
    mWindow->setRender(renderToUse());
    CV_RETURN_IF_FAILED(mWindow->Setup(folder(), this, L"main_options/window/window_nonselected",
                                       L"main_options/window/window_ac", L"main_options/window/window_in",
                                       L"main_options/window/window_sh"));
    // Offsets are in the switch's own coordinates; the window switch carries a main caption and a
    // smaller second line below it.
    CV_RETURN_IF_FAILED(placeCaption(*this, *mWindow, L"options_caption", kLabelFont, 14.0f, -7.0f));
    CV_RETURN_IF_FAILED(placeCaption(*this, *mWindow, L"options_window_add", kLabelFont, 14.0f, 13.0f, 0.6f));
    mFullScreen = std::make_unique<SkaldSwitchButton>();
    mFullScreen->setRender(renderToUse());
    CV_RETURN_IF_FAILED(mFullScreen->Setup(folder(), this, L"main_options/fullscreen/fullscreen_nonselected",
                                           L"main_options/fullscreen/fullscreen_ac",
                                           L"main_options/fullscreen/main_menu_in",
                                           L"main_options/fullscreen/main_menu_sh"));
    CV_RETURN_IF_FAILED(placeCaption(*this, *mFullScreen, L"options_fs", kLabelFont, 14.0f, 0.0f));
    for (SkaldSwitchButton* s : {mWindow.get(), mFullScreen.get()})
    {
        s->button().SetClickListener(this);
        AttachChild(&s->button());
    }

    // Values: the profile's volumes are the sound system's; the knobs show them.
    sound::SoundSystem& sound = sound::SoundSystem::instance();
    // Pushing the profile's volumes into the sound system first gives the knobs a single source to
    // read. Without a profile, they show whatever the sound system already plays.
    if (ProfileProgress* progress = mHost.progress())
    {
        sound.setMusicVolume(progress->musicVolume());
        sound.setSoundVolume(progress->soundVolume());
    }
    // The quiet setters only move the knobs: no listener fires, so opening the dialog marks
    // nothing pending and writes no profile.
    mSound->setValueQuietly(sound.soundVolume());
    mMusic->setValueQuietly(sound.musicVolume());
    refreshSwitches();
    return CV_OK;
}

void OptionsDialog::refreshSwitches()
{
    // The two switches always show opposite states, so exactly one of them is selected.
    const bool windowed = mHost.windowed();
    mWindow->setSelected(windowed);
    mFullScreen->setSelected(!windowed);
}

CVResultEnum OptionsDialog::Close(bool deleteOnClose)
{
    // Any pending write is done before the base close starts hiding the dialog.
    mSettings.flush();
    return SkaldDialog::Close(deleteOnClose);
}

CVResultEnum OptionsDialog::Update(float)
{
    // Flushing once per frame folds all of the frame's changes into one save. For example, five
    // drag events in a frame mean five stores but a single write.
    mSettings.flush();
    return CV_OK;
}

CVResultEnum OptionsDialog::stepVolume(SkaldSlider& slider, float current, float step)
{
    // The result stays within 0..1. For example, 0.9 + 0.25 gives 1.15, which is clamped to 1.0;
    // 0.1 - 0.25 gives 0.
    const float value = std::clamp(current + step, 0.0f, 1.0f);
    // This slider change is the path that reaches mSettings (through OnValueChanging);
    // setValueQuietly afterwards only moves the knob and bar to the same value.
    CV_RETURN_IF_FAILED(slider.slider().SetValueWhileDragging(value));
    slider.setValueQuietly(value);
    return CV_OK;
}

CVResultEnum OptionsDialog::switchMode()
{
    // If the switch fails, the error is returned before the profile or the switches are touched,
    // so both keep the old mode.
    CV_RETURN_IF_FAILED(mHost.switchScreenMode());
    // The mode is read back from the host rather than inverted locally, so the stored value
    // matches what the game actually ended up in. setFullScreen writes the profile at once.
    mSettings.setFullScreen(!mHost.windowed());
    refreshSwitches();
    return CV_OK;
}

CVResultEnum OptionsDialog::OnButtonClick(widget::Button* button)
{
    // The click sound plays for every click, even on a button that does nothing.
    mHost.playClick();
    const sound::SoundSystem& sound = sound::SoundSystem::instance();
    // Menu and Ok behave alike: both close and delete the dialog.
    if (button == &buttonAt(Menu).button() || button == &buttonAt(Ok).button())
        return Close(true);
    if (button == &buttonAt(Cheat).button())
    {
        mHost.enableCheats();
        return CV_OK;
    }
    if (button == &buttonAt(MusicDown).button())
        return stepVolume(*mMusic, sound.musicVolume(), -kVolumeStep);
    if (button == &buttonAt(MusicUp).button())
        return stepVolume(*mMusic, sound.musicVolume(), kVolumeStep);
    if (button == &buttonAt(SoundDown).button())
        return stepVolume(*mSound, sound.soundVolume(), -kVolumeStep);
    if (button == &buttonAt(SoundUp).button())
        return stepVolume(*mSound, sound.soundVolume(), kVolumeStep);
    if (button == &mFullScreen->button())
        return mFullScreen->selected() ? CV_OK : switchMode();
    if (button == &mWindow->button())
    {
        if (mWindow->selected())
            return CV_OK;
        // When the windowed size does not fit the monitor, the mode is left unchanged and a
        // message box explains why.
        if (!mHost.windowFits())
        {
            // The box gets the host only for its click sound. It is deleted at once if it cannot
            // be built or this dialog is not shown anywhere, and the click still reports success.
            auto* box = new TMessageBox(&mHost);
            box->setRender(renderToUse());
            if (box->Init() != CV_OK || !shownIn())
            {
                delete box;
                return CV_OK;
            }
            // The box is shown on the same manager this dialog was shown on.
            return box->Show(shownIn());
        }
        return switchMode();
    }
    return CV_OK;
}

CVResultEnum OptionsDialog::OnValueChanging(widget::Slider* slider, float value)
{
    // Slider moves are the only writes of volume into the settings: each one reaches the sound
    // system at once and marks the profile for the next flush.
    if (slider == &mMusic->slider())
        mSettings.setMusicVolume(value);
    else if (slider == &mSound->slider())
        mSettings.setSoundVolume(value);
    return CV_OK;
}

// Commits need nothing more: every value was already stored while it changed.
CVResultEnum OptionsDialog::OnValueCommitted(widget::Slider*, float) { return CV_OK; }

// ---- TMessageBox ----

TMessageBox::TMessageBox(OptionsHost* host) : SkaldDialog(kName), mHost(host) {}

// The widgets are detached before the dialog's layers are released.
TMessageBox::~TMessageBox() { RemoveAll(false, false); }

CVResultEnum TMessageBox::Init()
{
    // The box covers the same fixed 1024x768 space as the options dialog.
    setRect({0.0f, 0.0f, 1024.0f, 768.0f});
    CV_RETURN_IF_FAILED(OpenFolder(L"td/data/mm", this, nullptr));
    layer::ImageLayer* image = nullptr;
    CV_RETURN_IF_FAILED(CreateImageLayerOnTop(L"back", gui::ModeTrap, nullptr, image));
    math::Rect r;
    CV_RETURN_IF_FAILED(LayerRect(L"text/message", r));
    // The wrap width is the slot's width, so the message breaks into lines that fit the slot and
    // is centred on it.
    CV_RETURN_IF_FAILED(placeText(*this, nullptr, L"IllegalResolutionMessage", kLabelFont, r.x + r.w / 2.0f,
                                  r.y + r.h / 2.0f, 1.0f, r.w));
    mOk = std::make_unique<SkaldButton>();
    mOk->setRender(renderToUse());
    // The button's own picture takes the pointer: the label slot is a transparent rectangle
    // elsewhere in the folder, which would leave the moved button deaf.
    CV_RETURN_IF_FAILED(mOk->Setup(folder(), this, L"button/b1_normal", L"button/b1_over", L"button/b1_normal"));
    // The button is placed at a fixed point of the 1024x768 space, not at a slot.
    mOk->SetPosition(516.0f, 535.0f);
    mOk->button().SetClickListener(this);
    AttachChild(&mOk->button());
    // A caption at (0, 0) sits on the button's own origin.
    return placeCaption(*this, *mOk, L"b1_ok", kCaptionFont, 0.0f, 0.0f);
}

CVResultEnum TMessageBox::OnButtonClick(widget::Button*)
{
    // A box made without a host closes silently.
    if (mHost)
        mHost->playClick();
    return Close(true);
}
