/*
 * Shows the episode carousel and turns pointer input into drags, arrow steps and a chosen episode.
 * The constructor reads the rules and profile once to build one plate per episode, with its lock,
 * text and new badge. It also wires the carousel callbacks that drive the play button's fade and
 * the episode name. mouseDown decides whether a press may drag, mouseMove starts and feeds the
 * drag, mouseUp releases it, and indexAt tells which episode a click enters. update animates the
 * carousel and the fade, and draw paints the plates from far to near.
 */
#include "td/Campaign/HUDEpisodeSelectIOS.h"

#include "Core/Render/Graphics.h"
#include "td/Battle/TDMap.h"
#include "td/Campaign/CampaignDraw.h"
#include "td/Campaign/CampaignFlow.h"
#include "td/Data/LocalStrings.h"
#include "td/Hud/HUDLevelWindows.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Shell/GameShell.h"

#include <algorithm>
#include <cmath>

namespace {

// The band the carousel can be dragged in, and the middle plate's rectangle.
constexpr float kDragTop = 176.0f;
constexpr float kDragBottom = 574.0f;
constexpr float kPlateLeft = 323.0f;
constexpr float kPlateRight = 701.0f;
constexpr float kPlateTop = 201.0f;
constexpr float kPlateBottom = 569.0f;
constexpr float kPlateY = 384.0f;
constexpr float kFadeSpeed = 4.0f;
// A plate's text keeps inside the plate's picture: clear of its frame (kPlateFrame wide) by
// kTextPadding, and below the padlock in the middle.
constexpr float kPlateFrame = 30.0f;
constexpr float kTextPadding = 12.0f;

} // namespace

HUDEpisodeSelectIOS::PlateText HUDEpisodeSelectIOS::placePlateText(const MeasureText& measure,
                                                                    const base::ImageRect& plate, float lockHeight)
{
    PlateText out;
    // The room runs from just below the padlock (top) to inside the bottom frame, measured from
    // the plate's centre at full size.
    const float bottom = plate.height / 2.0f - kPlateFrame - kTextPadding;
    const float top = lockHeight / 2.0f;
    const float roomW = plate.width - 2.0f * (kPlateFrame + kTextPadding);
    // Kept at least 1, so a padlock taller than the room still leaves a positive height.
    const float roomH = std::max(1.0f, bottom - top);
    // the text starts at 0.8 of the font wrapped to 320, and gives up size, wrapping wider,
    // until its block fits the room
    for (int step = 0; step <= 7; ++step)
    {
        // Eight tries, scale 0.8 down to 0.45; for a plate 378 wide, roomW is 294 and the first
        // wrap is 294 / 0.8 = 367.5.
        const float k = 0.8f - 0.05f * static_cast<float>(step);
        const float wrap = std::max(320.0f, roomW / k);
        const auto [w, h] = measure(wrap);
        // Set before the test, so the smallest try (0.45) is returned when nothing fits.
        out = {(top + bottom) / 2.0f, wrap, k};
        if (h * k <= roomH && w * k <= roomW)
            break;
    }
    return out;
}

HUDEpisodeSelectIOS::HUDEpisodeSelectIOS(GameShell& shell) : HUDWindow(L"td/episode_select"), mShell(shell)
{
    LocalStrings& strings = LocalStrings::instance();
    const CampaignRules rules = campaign::rules(shell);
    ProfileProgress& progress = campaign::progress(shell);
    const int count = rules.episodeCount();
    carousel.count = count;
    // The profile's last episode, kept inside the set-up's range; with no episodes the index is 0.
    carousel.index = std::clamp(progress.lastEpisode(), 0, std::max(0, count - 1));
    if (openFolder(L"td/episode_select"))
    {
        mLock = makeEntry(L"plates/lock");
        mNew = makeEntry(L"plates/new");
        for (int e = 0; e < count; ++e)
        {
            Plate plate;
            plate.image = makeEntry(L"plates/chapter_0" + std::to_wstring(e + 1));
            plates.push_back(std::move(plate));
        }
        closeFolder();
    }
    // Plates are pushed only when the folder opens; the resize still leaves one plate per episode,
    // without a picture when loading failed.
    plates.resize(static_cast<std::size_t>(count));
    for (int e = 0; e < count; ++e)
    {
        Plate& plate = plates[static_cast<std::size_t>(e)];
        const bool available = rules.episodeAvailable(e);
        plate.locked = !available;
        // Without a row the plate reads "coming soon"; a locked row with levels shows the stars it
        // needs; an available one has no text.
        if (!rules.hasRow(e))
            plate.text = strings.get(L"comingSoon");
        else if (!available && rules.normalLevels(e) > 0)
            plate.text = withNumber(strings.get(L"unlockEpisodeText"), rules.starsRequired(e), L" ");
        // New while the profile has visited fewer levels than the row has in either mode.
        plate.isNew = available && (progress.episodeVisited(e, td::GameMode::Normal) < rules.normalLevels(e) ||
                                    progress.episodeVisited(e, td::GameMode::Hardcore) < rules.hardcoreLevels(e));
    }
    setText(L"caption", strings.get(L"episodes_caption"));
    // The stars gathered out of three per level of the rows counted by levelTotal.
    setText(L"stars", std::to_wstring(rules.totalStars()) + L"/" + std::to_wstring(3 * rules.levelTotal()));
    showEpisodeName(carousel.index);

    carousel.onSelectionChanged = [this](int i) { showEpisodeName(i); };
    // A drag or step fades the play button out; once it is fully hidden (2) the state stays, so
    // the fade does not restart.
    carousel.onDragStarted = [this] {
        if (playFade != 2)
            playFade = 1;
    };
    // Once the row settles, the button fades back in from whatever alpha it has.
    carousel.onSettled = [this] { playFade = 3; };
}

void HUDEpisodeSelectIOS::showEpisodeName(int episode)
{
    setText(L"levelName", LocalStrings::instance().get(episodeNameKey(episode, td::modeIndex(mShell.map().mode))));
}

std::wstring HUDEpisodeSelectIOS::buttonAt(float x, float y) const
{
    for (const auto& b : buttons)
        if (b->visible && contains(b->rect, x, y))
            return b->name;
    return std::wstring();
}

void HUDEpisodeSelectIOS::mouseDown(float x, float y)
{
    // Only a press off every visible button may turn into a drag, so pressing an arrow or play
    // never moves the row.
    dragEnabled = buttonAt(x, y).empty();
    heldButton.press(buttons, x, y);
}

void HUDEpisodeSelectIOS::mouseMove(float x, float y)
{
    HUDWindow::mouseMove(x, y);
    if (!dragEnabled)
        return;
    if (carousel.idle())
    {
        // The first move inside the band only starts the drag; the offset changes from the next
        // move on.
        if (y >= kDragTop && y <= kDragBottom)
            carousel.startDrag(x, y);
    }
    else if (carousel.state == EpisodeCarousel::Dragging)
        carousel.drag(x, y);
}

void HUDEpisodeSelectIOS::mouseUp(float, float)
{
    heldButton.release();
    if (dragEnabled && carousel.state == EpisodeCarousel::Dragging)
        carousel.release();
    // Reset so that a later move without a new press cannot start a drag.
    dragEnabled = false;
}

int HUDEpisodeSelectIOS::indexAt(float x, float y) const
{
    const std::wstring name = buttonAt(x, y);
    const bool onPlate = x >= kPlateLeft && x <= kPlateRight && y >= kPlateTop && y <= kPlateBottom;
    // The plate counts only while the row is idle, so a click during settling enters nothing.
    if (name == L"play" || (name.empty() && onPlate && carousel.idle()))
    {
        const CampaignRules rules = campaign::rules(mShell);
        const int i = carousel.index;
        // The alwaysOpen test also lets in an alwaysOpen row that has no normal levels, which
        // episodeAvailable refuses.
        return rules.episodeAvailable(i) || rules.alwaysOpen(i) ? i : -1;
    }
    if (name == L"arrow_left")
        carousel.stepBack();
    else if (name == L"arrow_right")
        carousel.stepOn();
    return -1;
}

void HUDEpisodeSelectIOS::update(float dt)
{
    HUDWindow::update(dt);
    carousel.update(dt);
    // The arrows hide at the ends of the row.
    if (TDButtonFrame* left = findButton(L"arrow_left"))
        left->visible = carousel.index > 0;
    if (TDButtonFrame* right = findButton(L"arrow_right"))
        right->visible = carousel.index < carousel.count - 1;
    // At kFadeSpeed 4, each fade from one end to the other takes 0.25 s.
    if (playFade == 1)
    {
        playAlpha = std::max(0.0f, playAlpha - kFadeSpeed * dt);
        if (playAlpha <= 0.0f)
            playFade = 2;
    }
    else if (playFade == 3)
    {
        playAlpha = std::min(1.0f, playAlpha + kFadeSpeed * dt);
        if (playAlpha >= 1.0f)
            playFade = 0;
    }
    if (TDButtonFrame* play = findButton(L"play"))
    {
        // At alpha 0 the button is hidden, and buttonAt skips it then.
        play->visible = playAlpha > 0.0f;
        play->color.a = playAlpha;
    }
}

void HUDEpisodeSelectIOS::draw(render::Graphics& g)
{
    drawImages(g);
    // The side plates first, so the middle one lies over them.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(plates.size()); ++i)
        order.push_back(i);
    // Plates farthest from the centre sort first; stable_sort keeps index order between equal
    // distances, such as two plates at the same distance on either side.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return std::abs(carousel.plateX(a) - 512.0f) > std::abs(carousel.plateX(b) - 512.0f);
    });
    render::Font* big = campaign::font(L"main_80");
    render::Font* small = campaign::font(L"main_42_3");
    for (int i : order)
    {
        const Plate& plate = plates[static_cast<std::size_t>(i)];
        const float x = carousel.plateX(i);
        const float alpha = EpisodeCarousel::plateAlpha(x);
        // Plates fully faded out are skipped, text and badges included.
        if (alpha <= 0.0f)
            continue;
        const float s = EpisodeCarousel::plateScale(x);
        // Plates aside are dimmed a little: the middle one is the choice.
        const float shade = 0.55f + 0.45f * (s - (1.0f - EpisodeCarousel::kShrink)) / EpisodeCarousel::kShrink;
        campaign::drawCentred(g, plate.image.get(), x, kPlateY, s, Color4(shade, shade, shade, alpha));
        if (plate.locked)
            campaign::drawCentred(g, mLock.get(), x, kPlateY, s, Color4(1.0f, 1.0f, 1.0f, alpha));
        if (!plate.text.empty() && plate.image)
        {
            // The text is placed in the picture's full-size coordinates and then scaled by s, so
            // it keeps its place as the plate shrinks.
            const PlateText place = placePlateText(
                [&](float wrap) { return HUDWindow::measureText(big, plate.text, wrap); }, plate.image->rect,
                mLock ? mLock->rect.height : 0.0f);
            campaign::drawText(g, big, plate.text, x, kPlateY + place.centreY * s, place.wrap, place.scale * s,
                               Color4(1.0f, 0.93f, 0.78f, alpha));
        }
        if (plate.isNew)
        {
            // The badge sits above and to the right of the plate and scales with it.
            const float nx = x + 0.4f * EpisodeCarousel::kSpacing * s;
            const float ny = kPlateY - 180.0f * s;
            campaign::drawCentred(g, mNew.get(), nx, ny, s, Color4(1.0f, 1.0f, 1.0f, alpha));
            campaign::drawText(g, small, LocalStrings::instance().get(L"episodeSelectNew"), nx, ny, 270.0f, s,
                               Color4(1.0f, 1.0f, 1.0f, alpha));
        }
    }
    campaign::drawButtons(g, buttons, scale, heldButton);
    drawTexts(g);
}
