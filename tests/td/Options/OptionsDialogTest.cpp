// The options dialog on the generated data folder: volumes reach the sound system at once, the
// profile is written at most once per frame, the display switches and their refusal, settings
// restored at start, a themed dialog whose show effect cannot be made, the names over the volume
// rows, and switch pictures whose hover look cannot be taken for the chosen one.

#include "Core/File/FileManager.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/Input/KeyMap.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Sound/SoundSystem.h"
#include "FakeAudioBackend.h"
#include "Framework/Anim/DialogEffectsManager.h"
#include "Framework/Layer/TextLayer.h"
#include "Framework/Widget/FrameManager.h"
#include "Support/TestPaths.h"
#include "td/Options/OptionsDialog.h"
#include "td/Options/OptionsSettings.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Profile/Profiles.h"
#include "td/Shell/ShellResources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::FakeAudioBackend;

// Stands in for the game side the dialog talks to. It starts in full screen with a window that
// fits, and it counts screen switches and clicks so tests can check what the dialog asked for.
class FakeHost final : public OptionsHost
{
public:
    explicit FakeHost(ProfileProgress* p) : mProgress(p) {}
    ProfileProgress* progress() override { return mProgress; }
    bool windowed() const override { return isWindowed; }
    bool windowFits() const override { return fits; }
    // Always succeeds and flips isWindowed, so windowed() afterwards reports the mode the dialog
    // just chose.
    CVResultEnum switchScreenMode() override
    {
        ++switches;
        isWindowed = !isWindowed;
        return CV_OK;
    }
    void enableCheats() override { cheats = true; }
    void playClick() override { ++clicks; }

    bool isWindowed = false;
    // Tests set this to false to make the dialog refuse the window mode.
    bool fits = true;
    bool cheats = false;
    int switches = 0;
    int clicks = 0;

private:
    ProfileProgress* mProgress;
};

// SetUp order matters: the user folder is set before Profiles::load, so every profile read and
// save lands in the temporary folder. The renderer is initialised before any dialog is built, and
// the base board gives the manager a frame for the dialog to open above.
class OptionsDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mUser = testsupport::makeTempDir("options");
        ASSERT_EQ(file::UserDataFileContainer::instance().setPath(mUser.wstring()), CV_OK);
        ASSERT_EQ(file::FileManager::instance().setDataPath(testsupport::gameDir().wstring()), CV_OK);
        render::RenderInitParam p;
        p.clientWidth = 1024;
        p.clientHeight = 768;
        ASSERT_EQ(mRender.InitRender(nullptr, p), CV_OK);
        auto backend = std::make_unique<FakeAudioBackend>();
        // Kept before the move, because afterwards backend is empty; the pointer stays usable for
        // as long as mSound holds the backend.
        mAudio = backend.get();
        mSound = std::make_unique<sound::SoundSystem>(std::move(backend));
        mProfiles.load();
        // The progress is built on the already loaded mProfiles, so the settings the dialog writes
        // go through that document.
        mProgress = std::make_unique<ProfileProgress>(mProfiles);
        mHost = std::make_unique<FakeHost>(mProgress.get());
        mScreen = new widget::BaseBoard();
        mScreen->setRect({0, 0, 1024, 768});
        ASSERT_EQ(mManager.AddFrame(mScreen, false, true, false), CV_OK);
    }
    // The effects factory is static on Dialog, so a test that installs one would otherwise leave
    // it in place for the tests that follow.
    void TearDown() override { widget::Dialog::setEffectsFactory(nullptr); }

    /// A built dialog shown in the manager (at once: no effects).
    OptionsDialog* open()
    {
        // Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a
        // function that returns a value. The zero-length update lets the manager take in the newly
        // shown dialog.
        auto* d = new OptionsDialog(*mHost);
        d->setRender(&mRender);
        EXPECT_EQ(d->Init(), CV_OK);
        EXPECT_EQ(d->Show(&mManager), CV_OK);
        EXPECT_EQ(mManager.update(0.0f), CV_OK);
        return d;
    }
    /// The saved document's volume element, read back from disk.
    float savedVolume(const char* element)
    {
        // Reads through a fresh Profiles rather than mProfiles, so the value comes from what was
        // written to disk and not from memory. Any element other than "music" returns the sound
        // volume.
        file::Profiles again;
        again.load();
        ProfileProgress progress(again);
        return std::string(element) == "music" ? progress.musicVolume() : progress.soundVolume();
    }

    std::filesystem::path mUser;
    render::RenderNull mRender;
    FakeAudioBackend* mAudio = nullptr;
    std::unique_ptr<sound::SoundSystem> mSound;
    file::Profiles mProfiles;
    std::unique_ptr<ProfileProgress> mProgress;
    std::unique_ptr<FakeHost> mHost;
    widget::FrameManager mManager;
    widget::BaseBoard* mScreen = nullptr;
};

TEST_F(OptionsDialogTest, ADragInOneFrameIsHeardAtOnceAndSavedOnce)
{
    mAudio->musicOpen = true; // a track is playing
    OptionsDialog* d = open();
    ASSERT_FALSE(d->isDisabled());
    SkaldSlider& music = d->musicSlider();
    // A bar of zero width would put every fraction f on the same point, and the mapping checks
    // below would mean nothing.
    ASSERT_LT(music.minX(), music.maxX());
    // Grabbing the knob itself is what makes the following dragTo calls move it.
    ASSERT_EQ(music.pressAt(music.knobX(), true), CV_OK);
    for (float f : {0.1f, 0.3f, 0.2f, 0.6f})
    {
        // A point a fraction f along the bar maps to volume f. For example, f = 0.3 lands 30% of
        // the way from minX to maxX and must give 0.3 within 0.01, both in the sound system and in
        // the backend.
        ASSERT_EQ(music.dragTo(music.minX() + (music.maxX() - music.minX()) * f), CV_OK);
        EXPECT_NEAR(mSound->musicVolume(), f, 0.01f);
        EXPECT_NEAR(mAudio->musicVolume, f, 0.01f); // applied to the playing music at once
    }
    // Four drags in one frame have not written anything yet; the single save happens in the next
    // update, with the last value, 0.6.
    EXPECT_EQ(d->settings().saves(), 0);
    ASSERT_EQ(mManager.update(1.0f / 60.0f), CV_OK);
    EXPECT_EQ(d->settings().saves(), 1);
    EXPECT_NEAR(savedVolume("music"), 0.6f, 0.01f);
    ASSERT_EQ(mManager.update(1.0f / 60.0f), CV_OK); // nothing changed: nothing written
    EXPECT_EQ(d->settings().saves(), 1);
    ASSERT_EQ(music.release(), CV_OK);
    ASSERT_EQ(d->Close(true), CV_OK);
    ASSERT_EQ(mManager.update(0.0f), CV_OK);
}

TEST_F(OptionsDialogTest, EscapeClosesTheDialogOtherKeysDoNot)
{
    OptionsDialog* d = open();
    // Return is not treated as closing the dialog; only Escape disables it.
    ASSERT_EQ(mManager.KeyDown(input::KEY_RETURN), CV_OK);
    EXPECT_FALSE(d->isDisabled());
    ASSERT_EQ(mManager.KeyDown(input::KEY_ESCAPE), CV_OK);
    EXPECT_TRUE(d->isDisabled()); // closing: it takes no more input
    ASSERT_EQ(mManager.update(0.0f), CV_OK);
}

TEST_F(OptionsDialogTest, StepButtonsMoveByAQuarterWithinZeroAndOne)
{
    mSound->setMusicVolume(0.0f);
    mProgress->setMusicVolume(0.0f);
    OptionsDialog* d = open();
    // Each MusicUp click adds 0.25 starting from 0, giving 0.25, 0.5, 0.75 and 1.0; the fifth
    // click is held at 1.0.
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float want : expected)
    {
        ASSERT_EQ(d->OnButtonClick(&d->buttonAt(OptionsDialog::MusicUp).button()), CV_OK);
        EXPECT_FLOAT_EQ(mSound->musicVolume(), want);
        EXPECT_FLOAT_EQ(d->musicSlider().slider().value(), want);
    }
    ASSERT_EQ(d->OnButtonClick(&d->buttonAt(OptionsDialog::SoundDown).button()), CV_OK);
    EXPECT_FLOAT_EQ(mSound->soundVolume(), 0.75f);
    // Six clicks in all: five MusicUp and one SoundDown. One step down from full sound gives 0.75.
    EXPECT_EQ(mHost->clicks, 6);
    ASSERT_EQ(d->OnButtonClick(&d->buttonAt(OptionsDialog::Cheat).button()), CV_OK);
    EXPECT_TRUE(mHost->cheats);
    // The update writes the pending changes, so the fresh reads from disk see 1.0 for music and
    // 0.75 for sound.
    ASSERT_EQ(mManager.update(0.0f), CV_OK);
    EXPECT_FLOAT_EQ(savedVolume("music"), 1.0f);
    EXPECT_FLOAT_EQ(savedVolume("sound"), 0.75f);
}

TEST_F(OptionsDialogTest, AHeldButtonLooksPressedAtOnceAndLetsGoWhenDraggedOff)
{
    mSound->setMusicVolume(0.5f);
    mProgress->setMusicVolume(0.5f);
    OptionsDialog* d = open();
    SkaldButton& up = d->buttonAt(OptionsDialog::MusicUp);
    layer::ImageLayer* normal = up.stateLayer(0);
    layer::ImageLayer* lit = up.stateLayer(1);
    ASSERT_TRUE(normal && lit);
    const float normalY = normal->position().y;
    const float litY = lit->position().y;
    const input::Point at{up.position().x, up.position().y};
    // Far enough below the button that a drag to this point leaves it.
    const input::Point away{at.x, at.y + 300.0f};

    // Twice: a release off the button, then one over it.
    for (bool releaseOver : {false, true})
    {
        SCOPED_TRACE(releaseOver ? "released over the button" : "dragged off");
        // While the button is held, both state pictures are darkened to kPressShade and moved down
        // by kPressDrop, whichever of them is showing.
        ASSERT_EQ(mManager.PointerDown(at, 1), CV_OK);
        ASSERT_EQ(up.button().visualState(), widget::ButtonPressed);
        EXPECT_TRUE(up.pressedLook());
        for (layer::ImageLayer* state : {normal, lit})
            EXPECT_FLOAT_EQ(state->color().r, gui::GameControl::kPressShade);
        EXPECT_FLOAT_EQ(normal->position().y, normalY + gui::GameControl::kPressDrop);
        EXPECT_FLOAT_EQ(lit->position().y, litY + gui::GameControl::kPressDrop);

        const input::Point end = releaseOver ? at : away;
        if (!releaseOver)
        {
            ASSERT_EQ(mManager.PointerDrag(away), CV_OK);
        }
        ASSERT_EQ(mManager.PointerUp(end, 1), CV_OK);
        EXPECT_FALSE(up.pressedLook());
        for (layer::ImageLayer* state : {normal, lit})
            EXPECT_FLOAT_EQ(state->color().r, 1.0f);
        EXPECT_FLOAT_EQ(normal->position().y, normalY);
        EXPECT_FLOAT_EQ(lit->position().y, litY);
        // Only a release over the button counts as a click: 0.5 rises one step to 0.75, while a
        // drag away leaves the volume at 0.5.
        EXPECT_FLOAT_EQ(mSound->musicVolume(), releaseOver ? 0.75f : 0.5f);
    }
}

TEST_F(OptionsDialogTest, AControlUnderThePointerLightsInTheFirstFrame)
{
    OptionsDialog* d = open();
    struct Control
    {
        const char* name;
        gui::GameControl* control;
        // The index differs by control: the Ok button lights state 1 and the window switch lights
        // state 2.
        int litState; // the state image of the highlighted picture
    };
    for (const Control& c : {Control{"ok", &d->buttonAt(OptionsDialog::Ok), 1},
                             Control{"window switch", &d->windowSwitch(), 2}})
    {
        SCOPED_TRACE(c.name);
        layer::ImageLayer* lit = c.control->stateLayer(c.litState);
        ASSERT_NE(lit, nullptr);
        ASSERT_EQ(mManager.PointerMove({c.control->position().x, c.control->position().y}), CV_OK);
        // A single 1/60 s frame must already bring the highlight to at least 0.35 opacity. Moving
        // the pointer to (-50, -50), off the screen, followed by a one-second update, must fade it
        // fully to 0.
        ASSERT_EQ(mManager.update(1.0f / 60.0f), CV_OK);
        EXPECT_TRUE(lit->visible());
        EXPECT_GE(lit->opacity(), 0.35f);
        ASSERT_EQ(mManager.PointerMove({-50.0f, -50.0f}), CV_OK);
        ASSERT_EQ(mManager.update(1.0f), CV_OK);
        EXPECT_EQ(lit->opacity(), 0.0f);
    }
}

TEST_F(OptionsDialogTest, SwitchesChangeTheModeOrRefuseAWindowThatDoesNotFit)
{
    OptionsDialog* d = open();
    // FakeHost starts out not windowed, so the full-screen switch is the one selected.
    EXPECT_TRUE(d->fullScreenSwitch().selected());
    EXPECT_FALSE(d->windowSwitch().selected());
    ASSERT_EQ(d->OnButtonClick(&d->fullScreenSwitch().button()), CV_OK); // already selected
    EXPECT_EQ(mHost->switches, 0);

    mHost->fits = false;
    // Frames are counted before the click so that exactly one new frame, the refusal box, can be
    // seen.
    const std::size_t frames = mManager.frameCount();
    ASSERT_EQ(d->OnButtonClick(&d->windowSwitch().button()), CV_OK);
    ASSERT_EQ(mManager.update(0.0f), CV_OK);
    EXPECT_EQ(mManager.frameCount(), frames + 1); // the message box above the dialog
    EXPECT_EQ(mHost->switches, 0);
    EXPECT_TRUE(d->fullScreenSwitch().selected());

    mHost->fits = true;
    ASSERT_EQ(d->OnButtonClick(&d->windowSwitch().button()), CV_OK);
    EXPECT_EQ(mHost->switches, 1);
    EXPECT_TRUE(d->windowSwitch().selected());
    EXPECT_FALSE(d->fullScreenSwitch().selected());
    // A fresh Profiles reads the file, so this checks that the mode chosen was saved to disk as
    // not full screen.
    file::Profiles again;
    again.load();
    EXPECT_FALSE(ProfileProgress(again).fullScreen());
}

TEST_F(OptionsDialogTest, SettingsAreRestoredAtStart)
{
    mProgress->setMusicVolume(0.3f);
    mProgress->setSoundVolume(0.6f);
    int switches = 0;
    const auto count = [&switches]() {
        ++switches;
        return CV_OK;
    };
    // The second argument is the current windowed state. Volumes are always pushed to the sound
    // system, but the display is switched only when a stored mode differs from it: windowed with
    // full screen stored gives one switch, not windowed gives none.
    restoreSettings(*mProgress, true, count); // a fresh profile has no display mode: kept
    EXPECT_EQ(switches, 0);
    EXPECT_FLOAT_EQ(mSound->musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(mSound->soundVolume(), 0.6f);
    mProgress->setFullScreen(true);
    restoreSettings(*mProgress, true, count);
    EXPECT_EQ(switches, 1);
    restoreSettings(*mProgress, false, count); // already full screen
    EXPECT_EQ(switches, 1);
}

TEST_F(OptionsDialogTest, ADialogWhoseShowEffectFailsIsShownEnabled)
{
    auto& effects = widget::DialogEffectsManager::instance();
    // The effects manager is a singleton, so it is cleared both before and after the test to keep
    // this configuration from reaching other tests.
    effects.clear();
    tinyxml2::XMLDocument doc;
    // The show and hide animations name a file that does not exist, so the effect for the Options
    // dialog cannot be built.
    ASSERT_EQ(doc.Parse("<DialogEffects><Data><Anim name=\"x\" show_anim_data=\"no/such.anim\" "
                        "hide_anim_data=\"no/such.anim\"/></Data><Dialogs><Options effects=\"x\"/></Dialogs>"
                        "</DialogEffects>"),
              tinyxml2::XML_SUCCESS);
    ASSERT_EQ(effects.Configure(*doc.FirstChildElement("DialogEffects")), CV_OK);
    widget::Dialog::setEffectsFactory(&widget::DialogEffectsManager::effectsFor);
    auto* d = new OptionsDialog(*mHost);
    d->setRender(&mRender);
    ASSERT_EQ(d->Init(), CV_OK);
    // After Init the dialog stays disabled until Show. Show must enable it even though its effect
    // failed.
    EXPECT_TRUE(d->isDisabled());
    ASSERT_EQ(d->Show(&mManager), CV_OK);
    EXPECT_FALSE(d->isDisabled());
    ASSERT_EQ(d->Close(true), CV_OK);
    ASSERT_EQ(mManager.update(0.0f), CV_OK);
    effects.clear();
}

TEST_F(OptionsDialogTest, EachVolumeRowIsNamedAboveItsBar)
{
    ShellResources::setRenderer(&mRender);
    ShellResources::loadFonts();
    ASSERT_NE(ShellResources::font(L"main_32_2"), nullptr);
    {
        OptionsDialog* d = open();
        struct Row
        {
            const wchar_t* key;
            SkaldSlider* slider;
        };
        for (const Row& row : {Row{L"options_music", &d->musicSlider()}, Row{L"options_sound", &d->soundSlider()}})
        {
            SCOPED_TRACE(std::string(row.key, row.key + std::wcslen(row.key)));
            const layer::TextLayer* label = nullptr;
            // Finds the label by its text key; if more than one has the key, the last one wins.
            for (const auto& [key, text] : d->texts())
                if (key == row.key)
                    label = text;
            ASSERT_NE(label, nullptr);
            EXPECT_NE(label->text(), L"???");
            math::Rect box;
            ASSERT_TRUE(label->textBox(box));
            // The text box is in the layer's own units, so it is scaled by scale().y, which is
            // used for x as well, before the layer's position is added.
            const float s = label->scale().y;
            const float centreX = label->position().x + (box.x + box.w / 2.0f) * s;
            const float bottom = label->position().y + (box.y + box.h) * s;
            const layer::Point3& bar = row.slider->position(); // the bar's centre
            // Centred over its bar, just above it (clear of the knob, nearer than the other row).
            EXPECT_NEAR(centreX, bar.x, 40.0f);
            // The label's bottom must fall between 26 and 60 units above the bar's centre. For
            // example, a bar at y 400 allows a bottom between 340 and 374.
            EXPECT_LT(bottom, bar.y - 26.0f);
            EXPECT_GT(bottom, bar.y - 60.0f);
        }
        ASSERT_EQ(d->Close(true), CV_OK);
        ASSERT_EQ(mManager.update(0.0f), CV_OK);
    }
    // Fonts are released only after the inner block has closed the dialog that used them.
    ShellResources::releaseFonts();
    ShellResources::setRenderer(nullptr);
}

/// A generated picture of the options folder as RGBA rows (empty when it cannot be read).
struct Picture
{
    // Both stay 0, and rgba stays empty, when the file cannot be loaded or converted.
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    explicit Picture(const std::string& layer)
    {
        const std::filesystem::path file = testsupport::gameDir() / "td/options" / (layer + ".png");
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        // Converting to RGBA32 puts each pixel in memory as R, G, B, A, whatever format the source
        // file used.
        SDL_Surface* converted = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (converted)
        {
            width = converted->w;
            height = converted->h;
            const auto* bytes = static_cast<const unsigned char*>(converted->pixels);
            for (int y = 0; y < height; ++y)
                rgba.insert(rgba.end(), bytes + y * converted->pitch, bytes + y * converted->pitch + width * 4);
        }
        // SDL_FreeSurface does nothing for null, so this also covers the cases where loading or
        // conversion failed.
        SDL_FreeSurface(converted);
        SDL_FreeSurface(loaded);
    }
    double luma(int x, int y) const
    {
        // Has no bounds check: x must lie in [0, width) and y in [0, height).
        const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        // Uses the Rec. 601 weights, scaled by alpha, so transparent pixels count as black. For
        // example, opaque white gives 255 and white at alpha 128 gives about 128.
        return (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) * p[3] / 255.0;
    }
};

/// The mean luma difference of two pictures of one size within radius r of (cx, cy).
double differenceAround(const Picture& a, const Picture& b, int cx, int cy, int r)
{
    // Only the points of the square whose distance from the centre is at most r are averaged. The
    // whole disc must lie inside both pictures. A negative r visits no point and returns 0.
    double sum = 0.0;
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
            {
                sum += std::fabs(a.luma(x, y) - b.luma(x, y));
                ++n;
            }
    return n ? sum / n : 0.0;
}

TEST(OptionsPicturesTest, ASwitchUnderThePointerShowsNoTickOfTheChosenOne)
{
    // selected, not selected, highlighted (the pointer over a switch not chosen)
    const std::string switches[][3] = {
        {"main_options/window/window_in", "main_options/window/window_nonselected", "main_options/window/window_ac"},
        {"main_options/fullscreen/main_menu_in", "main_options/fullscreen/fullscreen_nonselected",
         "main_options/fullscreen/fullscreen_ac"},
    };
    for (const auto& names : switches)
    {
        SCOPED_TRACE(names[2]);
        const Picture chosen(names[0]), off(names[1]), hover(names[2]);
        ASSERT_FALSE(chosen.rgba.empty());
        // The sizes must match, because luma finds a pixel from its own picture's width and the
        // differences compare the same coordinates in each picture.
        ASSERT_EQ(off.width, chosen.width);
        ASSERT_EQ(hover.width, chosen.width);
        ASSERT_EQ(off.height, chosen.height);
        ASSERT_EQ(hover.height, chosen.height);
        // The tick box: the inside of the small circle at the switch's left end.
        const int cx = 28, cy = chosen.height / 2 - 2, r = 9;
        // The chosen picture must differ from the plain one by more than 20 on average in the tick
        // disc, which is centred at x 28, two rows above the middle, with radius 9. The hover
        // picture must differ from the plain one there by less than a quarter of that.
        const double tick = differenceAround(chosen, off, cx, cy, r);
        EXPECT_GT(tick, 20.0);
        EXPECT_LT(differenceAround(hover, off, cx, cy, r), tick / 4.0);
        // Yet the hover look differs from the plain one at a glance (the body lights up).
        EXPECT_GT(differenceAround(hover, off, chosen.width / 2, chosen.height / 2, chosen.height / 3), 8.0);
    }
}

} // namespace
