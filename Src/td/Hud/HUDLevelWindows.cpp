#include "td/Hud/HUDLevelWindows.h"

#include "Core/App/Log.h"
#include "Core/Render/Graphics.h"
#include "td/Battle/TDMap.h"
#include "td/Data/GameConstants.h"
#include "td/Data/LocalStrings.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>
#include <cmath>
#include <set>

std::wstring episodeNameKey(int episode, int mode)
{
    return (mode == 3 ? L"episodeHardcore" : L"episode") + std::to_wstring(episode);
}

std::wstring levelHintKey(int episode, int level, int mode)
{
    if (td::isHardcore(td::gameModeFrom(mode)))
        return L"level_hint_hc_" + std::to_wstring(episode + 1);
    return L"level_hint_" + std::to_wstring(episode + 1) + L"_" + std::to_wstring(level + 1);
}

// ---- In-level menu ----

HUDIngameMenu::HUDIngameMenu()
{
    // The caption is large; the button labels must fit their buttons.
    buildMenu(L"td/data/ingame", L"main_42_3", L"", L"");
    font = ShellResources::font(L"main_80");
    setImageVisible(L"main_menu_ico", false);
    setText(L"caption", LocalStrings::instance().get(L"ingame_caption"));
}

void HUDIngameMenu::draw(render::Graphics& g)
{
    HUDMenuWindow::draw(g);
    // The crest is kept out of the ordinary pictures so that it lies over the buttons.
    const TDFrameEntry* crest = findImage(L"main_menu_ico");
    if (!crest || !crest->image)
        return;
    // Its top-left corner where the window's scaling about the centre puts it.
    float x = -crest->rect.width / 2.0f;
    float y = -crest->rect.height / 2.0f;
    TDButtonFrame::placePoint(scale, 1.0f, crest->rect, x, y);
    g.SetColor(1, 1, 1, 1);
    g.DrawImage(*crest->image).Scale(scale).Translate(x + offsetX, y + offsetY);
}

// ---- Banner ----

HUDLevelName::HUDLevelName(const TDMap& map)
{
    LocalStrings& strings = LocalStrings::instance();
    title = strings.get(episodeNameKey(map.episode, static_cast<int>(map.mode)));
    subtitle = withNumber(strings.get(L"level_d"), map.level + 1, L" ");
    const std::wstring key = levelHintKey(map.episode, map.level, td::modeIndex(map.mode));
    if (strings.has(key))
    {
        hint = strings.get(key);
        return;
    }
    // Asking the table would put its placeholder on screen: the banner goes without a hint.
    static std::set<std::wstring> logged;
    if (logged.insert(key).second)
        CV_LOG_ERROR(L"no level hint '%s' in the strings table: the level banner shows none\n", key);
}

void HUDLevelName::update(float dt)
{
    HUDWindow::update(dt);
    timer -= dt;
    if (timer >= 0.0f)
        return;
    if (stage == 0)
        stage = 1, timer = 2.0f;
    else if (stage == 1)
        stage = 2, timer = 0.5f;
    else
        alive = false;
}

float HUDLevelName::opacity() const
{
    if (timer < 0.0f)
        return 0.0f;
    if (stage == 0)
        return std::clamp(1.0f - 2.0f * timer, 0.0f, 1.0f);
    if (stage == 1)
        return 1.0f;
    return std::clamp(2.0f * timer, 0.0f, 1.0f);
}

namespace {

/// The hint is written in the level number's outlined face, a little smaller than the number.
render::Font* hintFont() { return ShellResources::font(L"main_42_3"); }
constexpr float kHintTextScale = 0.75f;

} // namespace

float HUDLevelName::hintScale() const
{
    const float h = measureText(hintFont(), hint, kHintWrapWidth / kHintTextScale).second * kHintTextScale;
    return h > kHintMaxHeight ? kHintTextScale * kHintMaxHeight / h : kHintTextScale;
}

float HUDLevelName::hintHeight() const
{
    return measureText(hintFont(), hint, kHintWrapWidth / kHintTextScale).second * hintScale();
}

base::ImageRect HUDLevelName::band() const
{
    const float h = hintHeight();
    const float extra = h > 0.0f ? h + 12.0f : 0.0f;
    return {centreX - 683.0f, centreY - 70.0f - extra / 2.0f, 1366.0f, 140.0f + extra};
}

void HUDLevelName::draw(render::Graphics& g)
{
    const float a = opacity();
    if (a <= 0.0f)
        return;
    // A soft dark band keeps the texts readable over any map. The hint, under the level's number,
    // wraps and if need be shrinks to two lines; the band grows under it and stays centred.
    const base::ImageRect r = band();
    g.SetColor(0.05f, 0.04f, 0.03f, 0.55f * a);
    g.FillRect({r.x, r.y, r.width, r.height});
    g.SetColor(1, 1, 1, a);
    drawTextCentred(g, ShellResources::font(L"main_80"), title, centreX, r.y + 45.0f);
    drawTextCentred(g, ShellResources::font(L"main_42_3"), subtitle, centreX, r.y + 95.0f);
    const float h = hintHeight();
    if (h > 0.0f)
        drawTextBlock(g, hintFont(), hint, centreX, r.y + 126.0f + h / 2.0f, kHintWrapWidth / kHintTextScale,
                      hintScale(), Color4(1.0f, 0.93f, 0.78f, a), true);
    g.SetColor(1, 1, 1, 1);
}

// ---- Result window ----

namespace {

/// The tint of a star not earned.
const Color4 kEmptyStar(0.22f, 0.18f, 0.14f, 0.55f);

} // namespace

int HUDLevelResultWindow::counted(int v, float age)
{
    return static_cast<int>(static_cast<float>(v) * std::min(age, 1.0f) + 0.5f);
}

int HUDLevelResultWindow::starsFor(float lives, float maxLives)
{
    const float r = maxLives > 0.0f ? lives / maxLives : 0.0f;
    if (r >= 1.0f)
        return 3;
    if (r >= 0.5f)
        return 2;
    if (r > 0.0f)
        return 1;
    return 0;
}

HUDLevelResultWindow::HUDLevelResultWindow(const TDMap& map, bool won, int bestScore)
{
    loadLayout(L"td/ui_levelresult");
    drawPass = 1;
    offsetX = offsetY = 0.0f;
    scale = 0.0f;
    LocalStrings& strings = LocalStrings::instance();
    stars = won ? starsFor(map.lives, map.maxLives) : 0;
    for (int i = 0; i < 3; ++i)
        setImageVisible(L"star" + std::to_wstring(i), i < stars);
    score.kills = map.purse.killMoney;
    score.combo = map.purse.comboBonus;
    score.lifeBonus = static_cast<int>(std::floor(std::max(0.0f, map.lives) * 100.0f));
    const int mode = static_cast<int>(map.mode);

    for (const wchar_t* name : {L"back_lose", L"diffictly_lose", L"defeat_label", L"victory_label"})
        setImageVisible(name, false);
    if (!won)
    {
        for (const wchar_t* name : {L"back_win", L"diffictly"})
            setImageVisible(name, false);
        setImageVisible(L"back_lose", true);
        setImageVisible(L"diffictly_lose", true);
    }
    setText(L"levelResult", strings.get(won ? L"game_win" : L"game_lose"));
    // Named after a defeat too: the window says which level was lost.
    setText(L"levelName", strings.get(episodeNameKey(map.episode, mode)) + L" " + std::to_wstring(map.episode + 1) +
                              L" - " + std::to_wstring(map.level + 1));
    // The difficulty, on the ribbon at the top; hardcore's name is the strings table's text of
    // the empty key (a table without it leaves the ribbon bare and adds no line).
    static const wchar_t* const kModes[] = {L"diff_easy", L"diff_normal", L"diff_hard"};
    setText(L"gameName", strings.get(mode >= 0 && mode <= 2 ? kModes[mode] : L""));
    setText(L"killScore", withNumber(strings.get(L"game_kill_score"), 0, L": "));
    setText(L"goldBonus", L"");
    setText(L"lifeBonus", withNumber(strings.get(L"game_life_bonus"), 0, L": "));
    setText(L"totalScore", withNumber(strings.get(L"game_total_score"), 0, L": "));
    setText(L"gems", withNumber(strings.get(L"gems"), map.purse.gemsEarned, L": "));
    setText(L"bestScore",
            withNumber(strings.get(L"game_best_score"), std::max(bestScore, score.kills + score.lifeBonus), L": "));
    if (score.kills != 0)
        closeComboLine();
}

void HUDLevelResultWindow::closeComboLine()
{
    // The combo line is counted only without a kill score; otherwise the lines under it move up
    // into its place rather than leave a hole in the list.
    const TDFrameEntry* combo = findTextSlot(L"goldBonus");
    const TDFrameEntry* next = findTextSlot(L"lifeBonus");
    if (!combo || !next)
        return;
    const float step = next->rect.y - combo->rect.y;
    for (const wchar_t* name : {L"lifeBonus", L"totalScore", L"gems", L"bestScore"})
        if (auto it = textSlots.find(name); it != textSlots.end())
            it->second->rect.y -= step;
}

void HUDLevelResultWindow::update(float dt)
{
    HUDWindow::update(dt);
    if (phase == 0)
    {
        scale = std::min(1.0f, scale + 4.0f * dt);
        if (age > 0.25f)
            phase = 1, age = 0.0f;
    }
    else if (phase == 1)
    {
        offsetY = 0.0f;
        scale = 1.0f;
        if (score.kills == 0)
            phase = 2, age = 0.0f;
    }
    else if (phase == 2 && score.combo == 0)
        phase = 3, age = 0.0f;
}

void HUDLevelResultWindow::draw(render::Graphics& g)
{
    g.SetColor(1, 1, 1, phase == 0 ? std::min(1.0f, 2.0f * age) : 1.0f);
    countUp();
    // The stars not earned are drawn as dark, empty places, so the row reads "n of three" and a
    // defeat does not leave a hole under its title.
    std::vector<TDFrameEntry*> empty;
    for (int i = 0; i < 3; ++i)
        if (TDFrameEntry* star = findImage(L"star" + std::to_wstring(i)); star && !star->visible)
        {
            star->visible = 1;
            star->color = kEmptyStar;
            empty.push_back(star);
        }
    HUDWindow::draw(g);
    for (TDFrameEntry* star : empty)
    {
        star->visible = 0;
        star->color = Color4(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void HUDLevelResultWindow::countUp()
{
    LocalStrings& strings = LocalStrings::instance();
    switch (phase)
    {
    case 1:
        setText(L"killScore", withNumber(strings.get(L"game_kill_score"), counted(score.kills, age), L": "));
        if (age > 1.0f)
            phase = 3, age = 0.0f;
        break;
    case 2:
        setText(L"goldBonus", withNumber(strings.get(L"game_combo_bonus"), counted(score.combo * 10, age), L": "));
        if (age > 1.0f)
            phase = 3, age = 0.0f;
        break;
    case 3:
        setText(L"lifeBonus", withNumber(strings.get(L"game_life_bonus"), counted(score.lifeBonus, age), L": "));
        if (age > 1.0f)
            phase = 4, age = 0.0f;
        break;
    case 4:
        setText(L"totalScore",
                withNumber(strings.get(L"game_total_score"), counted(score.lifeBonus + score.kills, age), L": "));
        if (age > 1.0f)
            phase = 5, age = 0.0f;
        break;
    default:
        break;
    }
}
