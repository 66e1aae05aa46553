/*
 * Builds and runs the level select of one episode in the map's current mode. The constructor loads
 * the plate pictures, swaps in the episode's own map, places the hardcore gate and the mode tabs,
 * builds one plate per level from the rules, and then records the visit. Pointer moves and presses
 * light and sink playable plates, a tab release switches the mode and rebuilds the plates, and
 * indexAt reports the level under a click. update animates the plate sizes and shows the hardcore
 * message once; draw paints the plates, stars, numbers and badges over the window.
 */
#include "td/Campaign/HUDLevelSelect.h"

#include "Core/App/Log.h"
#include "Core/Render/Graphics.h"
#include "td/Battle/TDMap.h"
#include "td/Campaign/CampaignDraw.h"
#include "td/Campaign/CampaignFlow.h"
#include "td/Campaign/HUDTabs.h"
#include "td/Data/LocalStrings.h"
#include "td/Hud/HUDLevelWindows.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"
#include "td/Sound/GameMusic.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPlatesPerRow = 7;
constexpr float kPlatePitch = 130.0f;
constexpr float kPlatesLeft = 77.0f;
constexpr float kPlatesTop = 188.0f;
constexpr float kGateX = 857.0f;
constexpr float kGateY = 448.0f;
constexpr float kTabStep = 211.0f;

bool strictlyInside(const base::ImageRect& r, float x, float y)
{
    // Edges are excluded, so a point on a plate's border hits nothing.
    return x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height;
}

} // namespace

HUDLevelSelect::HUDLevelSelect(GameShell& shell) : HUDWindow(L"td/level_select"), mShell(shell)
{
    ShellResources::playMusic(td::music::kMainMenu);
    mShell.menuOrigin = L"levels";
    LocalStrings& strings = LocalStrings::instance();
    TDMap& map = mShell.map();
    const bool hardcore = td::isHardcore(map.mode);
    const CampaignRules rules = campaign::rules(shell);
    ProfileProgress& progress = campaign::progress(shell);

    std::unique_ptr<TDFrameEntry> tabOn, tabOff;
    if (openFolder(L"td/level_select"))
    {
        mSuper = makeEntry(L"plate/super");
        mComplete = makeEntry(L"plate/complete");
        mIncomplete = makeEntry(L"plate/incomplete");
        mLocked = makeEntry(L"plate/locked");
        mNew = makeEntry(L"plate/new");
        mStarRow = makeEntry(L"stars_plate/plate");
        mStar = makeEntry(L"stars_plate/star");
        tabOn = makeEntry(L"tabs/up_button_ac");
        tabOff = makeEntry(L"tabs/up_button_in");
        useEpisodeMap(map.episode);
        closeFolder();
    }
    title = strings.get(episodeNameKey(map.episode, td::modeIndex(map.mode)));

    TDButtonFrame* locked = findButton(L"locked_d");
    TDButtonFrame* unlocked = findButton(L"unlocked_d");
    // Both gates move to the same point; in normal mode at most one of them is visible.
    for (TDButtonFrame* gate : {locked, unlocked})
        if (gate)
        {
            gate->rect.x = kGateX;
            gate->rect.y = kGateY;
        }
    if (hardcore)
    {
        // Hardcore has no gate and no upgrade button; no tabs are made either, so tabs stays null.
        for (const wchar_t* name : {L"locked_d", L"unlocked_d", L"upgrade"})
            if (TDButtonFrame* b = findButton(name))
                b->visible = false;
    }
    else
    {
        const bool hasHardcore = rules.hardcoreLevels(map.episode) > 0;
        const bool open = rules.hardcoreOpen(map.episode);
        if (locked)
            locked->visible = hasHardcore && !open;
        if (unlocked)
            unlocked->visible = hasHardcore && open;
        // The gate gets a "new" badge while fewer hardcore levels have been visited than the row
        // has.
        hardcoreNew = hasHardcore &&
                      progress.episodeVisited(map.episode, td::GameMode::Hardcore) < rules.hardcoreLevels(map.episode);
        setImageVisible(L"skulls", false);
        tabs = std::make_unique<HUDTabs>(
            std::move(tabOn), std::move(tabOff),
            std::vector<std::wstring>{strings.get(L"level_tab_0"), strings.get(L"level_tab_1"),
                                      strings.get(L"level_tab_2")},
            kTabStep);
        // A tab's index is the mode's index; mouseUp turns it back into a mode with gameModeFrom.
        tabs->selected = td::modeIndex(map.mode);
    }
    setText(L"gems", std::to_wstring(map.purse.gems));
    buildPlates();
    // After buildPlates: the plates read the old visited count to mark new levels, and only then
    // is the whole row recorded as seen, so the badges show on this visit only.
    progress.setEpisodeVisited(map.episode, map.mode, rules.levelCount(map.episode, map.mode));
}

HUDLevelSelect::~HUDLevelSelect() = default;

std::wstring HUDLevelSelect::episodeMapLayer(int episode)
{
    const int n = episode + 1;
    // Episode 0 gives "maps/episode_01" and episode 11 gives "maps/episode_12".
    return std::wstring(L"maps/episode_") + (n < 10 ? L"0" : L"") + std::to_wstring(n);
}

void HUDLevelSelect::useEpisodeMap(int episode)
{
    const std::wstring layer = episodeMapLayer(episode);
    std::unique_ptr<TDFrameEntry> own = makeEntry(layer);
    TDFrameEntry* shared = findImage(L"bg");
    // mapLayer names the layer shown; it stays "bg" whenever the shared map is kept.
    mapLayer = L"bg";
    if (!own)
    {
        CV_LOG(L"level select: no picture '%s' for episode %d; the shared map is shown\n", layer, episode + 1);
        return;
    }
    if (!shared)
    {
        // no shared map to stand in for: the episode's map goes under every other picture
        own->name = L"bg";
        images.insert(images.begin(), std::move(own));
        mapLayer = layer;
        return;
    }
    // An entry with no drawable image does not replace a shared map that can be drawn.
    if (!own->image && shared->image)
    {
        CV_LOG(L"level select: the picture '%s' cannot be drawn; the shared map is shown\n", layer);
        return;
    }
    // the episode's picture takes the shared map's place; the shared one is released with `own`
    std::swap(shared->image, own->image);
    std::swap(shared->ownsImage, own->ownsImage);
    // The shared entry takes the episode picture's rect too, so it is drawn at that picture's size
    // and place.
    shared->rect = own->rect;
    mapLayer = layer;
}

void HUDLevelSelect::buildPlates()
{
    const TDMap& map = mShell.map();
    const CampaignRules rules = campaign::rules(mShell);
    const int visited = campaign::progress(mShell).episodeVisited(map.episode, map.mode);
    const int n = rules.levelCount(map.episode, map.mode);
    const int next = rules.firstUnstarredLevel(map.episode, map.mode);
    plates.clear();
    for (int i = 0; i < n; ++i)
    {
        Plate p;
        p.level = i;
        p.playable = rules.levelPlayable(map.episode, i, map.mode);
        p.stars = rules.stars(map.episode, i, map.mode);
        p.completed = p.stars > 0;
        p.picture = p.completed ? (p.stars == 3 ? mSuper.get() : mComplete.get())
                                : (p.playable ? mIncomplete.get() : mLocked.get());
        // Without a picture the plate still gets a 120 by 120 hit box.
        const base::ImageRect size = p.picture ? p.picture->rect : base::ImageRect{0, 0, 120, 120};
        // Seven plates to a row at 130 px: level 9 goes to column 2, row 1, at x 337, y 318.
        p.rect = {static_cast<float>(i % kPlatesPerRow) * kPlatePitch + kPlatesLeft,
                  static_cast<float>(i / kPlatesPerRow) * kPlatePitch + kPlatesTop, size.width, size.height};
        // visited counts the levels seen in this mode, so every playable level at or past it is
        // new.
        p.isNew = visited <= i && p.playable;
        // Only the first unstarred level pulses, and only when it can be played.
        p.active = i == next && !p.completed && p.playable;
        plates.push_back(p);
    }
}

void HUDLevelSelect::update(float dt)
{
    HUDWindow::update(dt);
    for (Plate& p : plates)
        p.scale = p.hover ? std::max(0.9f, p.scale - 0.5f * dt) : std::min(1.0f, p.scale + dt);
    TDMap& map = mShell.map();
    setText(L"gems", std::to_wstring(map.purse.gems));
    ProfileProgress& progress = campaign::progress(mShell);
    // Event 0 is shown once per profile, and only while this screen is the current state, so it
    // does not appear over another screen.
    if (td::isHardcore(map.mode) && !progress.eventSeen(0) && mShell.state() == ScreenState::LevelSelect)
    {
        progress.setEventSeen(0);
        LocalStrings& strings = LocalStrings::instance();
        mShell.showMessage(strings.get(L"HardcoreDescMessage"), strings.get(L"HardcoreTitle"), ScreenState::LevelSelect);
    }
}

void HUDLevelSelect::mouseMove(float x, float y)
{
    HUDWindow::mouseMove(x, y);
    for (Plate& p : plates)
        p.hover = p.playable && strictlyInside(p.rect, x, y);
    if (tabs)
        tabs->mouseMove(x, y);
}

void HUDLevelSelect::mouseDown(float x, float y)
{
    heldButton.press(buttons, x, y);
    for (Plate& p : plates)
        p.held = p.playable && strictlyInside(p.rect, x, y);
    // The tabs take presses only in normal mode.
    if (tabs && !td::isHardcore(mShell.map().mode))
        tabs->mouseDown(x, y);
}

void HUDLevelSelect::mouseUp(float x, float y)
{
    heldButton.release();
    for (Plate& p : plates)
        p.held = false;
    TDMap& map = mShell.map();
    const int tab = tabs ? tabs->mouseUp(x, y) : -1;
    // A release off every tab, or in hardcore, changes nothing.
    if (tab < 0 || td::isHardcore(map.mode))
        return;
    tabs->selected = tab;
    map.mode = td::gameModeFrom(tab);
    // The mode is saved through the shell's profiles, and the plates are rebuilt for the new
    // mode's row and stars.
    mShell.profiles().setSavedMode(tab);
    ShellResources::playSound("simple");
    buildPlates();
}

int HUDLevelSelect::indexAt(float x, float y) const
{
    // Any plate answers with its level, playable or not.
    for (const Plate& p : plates)
        if (strictlyInside(p.rect, x, y))
            return p.level;
    return -1;
}

void HUDLevelSelect::draw(render::Graphics& g)
{
    drawImages(g);
    campaign::drawButtons(g, buttons, scale, heldButton);
    drawTexts(g);
    const TDMap& map = mShell.map();
    const bool hardcore = td::isHardcore(map.mode);
    LocalStrings& strings = LocalStrings::instance();
    if (const TDFrameEntry* slot = findTextSlot(L"episode"))
        campaign::drawText(g, campaign::font(hardcore ? L"main_42_3" : L"main_80"), title,
                           slot->rect.x + slot->rect.width / 2.0f, slot->rect.y + slot->rect.height / 2.0f, 1024.0f,
                           hardcore ? 1.0f : 0.75f);
    if (tabs)
        tabs->draw(g);

    render::Font* numbers = campaign::font(L"main_80");
    render::Font* small = campaign::font(L"main_42_3");
    const std::wstring newText = strings.get(L"episodeSelectNew");
    // A slow beat on the next level to beat draws the eye to it.
    const float beat = 0.5f + 0.5f * std::sin(age * 4.0f);
    for (const Plate& p : plates)
    {
        const float cx = p.rect.x + p.rect.width / 2.0f;
        const float cy = p.rect.y + p.rect.height / 2.0f;
        const float s = p.scale * (p.active ? 1.0f + 0.04f * beat : 1.0f);
        // A playable plate is a button: lit under the pointer, sunk while held.
        campaign::drawInLook(g, p.picture, cx, cy, s, campaign::lookFor(p.hover, p.held));
        if (p.completed && mStarRow && mStarRow->image)
        {
            const float rowW = mStarRow->rect.width;
            const float rowH = mStarRow->rect.height;
            // The star row overlaps the plate's bottom by 16 px.
            const float top = p.rect.y + p.rect.height - rowH + 16.0f;
            campaign::drawCentred(g, mStarRow.get(), cx, top + rowH / 2.0f);
            if (mStar)
                for (int k = 0; k < p.stars && k < 3; ++k)
                    campaign::drawCentred(g, mStar.get(), cx - rowW / 2.0f + 33.0f * static_cast<float>(k) +
                                                              mStar->rect.width / 2.0f,
                                          top + rowH / 2.0f);
        }
        // A plate with 3 stars shows no number, and neither does a locked one.
        if (p.playable && p.stars != 3)
        {
            const Color4 ink = p.active ? Color4(0.0f, 1.0f, 0.0f, 1.0f) : Color4(1.0f, 1.0f, 1.0f, 1.0f);
            campaign::drawText(g, numbers, std::to_wstring(p.level + 1), cx, cy - 6.0f, 170.0f, 0.8f * s, ink);
        }
        if (p.isNew && mNew)
        {
            const float nx = cx + 50.0f;
            const float ny = cy - 20.0f - p.rect.height / 2.0f + 20.0f;
            campaign::drawCentred(g, mNew.get(), nx, ny);
            campaign::drawText(g, small, newText, nx, ny, 80.0f, 0.7f);
        }
    }
    if (hardcoreNew && mNew)
    {
        const TDButtonFrame* gate = findButton(L"locked_d");
        const TDButtonFrame* open = findButton(L"unlocked_d");
        // The badge follows the locked gate's rect, which the constructor gave to both gates, and
        // it shows while either gate is visible.
        if (gate && (gate->visible || (open && open->visible)))
        {
            const float nx = gate->rect.x + 50.0f + mNew->rect.width / 2.0f;
            const float ny = gate->rect.y - 20.0f + mNew->rect.height / 2.0f;
            campaign::drawCentred(g, mNew.get(), nx, ny);
            campaign::drawText(g, small, newText, nx, ny, 80.0f, 0.7f);
        }
    }
}
