/*
 * Builds the battle panel over the map. The constructor loads the layout, reads the spell slot
 * rectangles from the layout's "spell/" layers and sets up the speed buttons; rebuildSpellButtons
 * places spell buttons into those slots. update refreshes the four counters from the map every
 * frame. Pointer events go to the base window first and then to each spell button.
 * refreshSpeedButtons reads gameSpeed and uiLock when it runs, so the buttons change only when it
 * is called.
 */
#include "td/Hud/HUDBattlePanel.h"

#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "td/Battle/TDMap.h"
#include "td/Controls/TDBattleControls.h"
#include "td/Data/LocalStrings.h"
#include "td/Data/TDAnimatedSprite.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>
#include <cwchar>

namespace {

// Indexed by the map's gameSpeed cast to int; each name also has a lit "_ac" version in the
// layout.
const wchar_t* const kSpeedButtons[] = {L"pause_btn", L"play_btn", L"speed_btn"};

} // namespace

std::wstring livesText(float lives, float maxLives)
{
    wchar_t buf[64];
    // %g drops trailing zeros and keeps up to six significant digits: 24.5 and 25 give "24.5/25".
    // swprintf stops at the 64-character buffer.
    std::swprintf(buf, 64, L"%g/%g", static_cast<double>(lives), static_cast<double>(maxLives));
    return buf;
}

std::wstring waveCountText(int cleared, int total)
{
    // cleared + 1 names the wave now under way, capped at total: cleared 3 of 12 shows "4/12", and
    // cleared 12 of 12 shows "12/12".
    return std::to_wstring(std::min(cleared + 1, total)) + L"/" + std::to_wstring(total);
}

HUDBattlePanel::HUDBattlePanel(TDMap& map) : mMap(map)
{
    loadLayout(L"td/ui");
    font = ShellResources::font(L"main_42_3");
    // Long counters ("Wave 10/12", "24.5/25") shrink into their place beside their icons.
    fittedSlots = {L"mana", L"coins", L"crystals", L"waves"};
    spellCursor = std::make_unique<TDAnimatedSprite>(L"td/spell_cast");
    spellCursor->loop = 1;
    // The slots come in listFiles order. A name without '/' has rfind return npos, and npos + 1
    // wraps to 0, so the whole name is kept.
    if (openFolder(L"td/ui"))
    {
        std::vector<std::wstring> names;
        (void)folder()->listFiles(L"spell/", false, names, false);
        for (const std::wstring& n : names)
            if (const base::ImageInfo* info = folder()->layerInfo(n))
            {
                spellSlots.push_back(info->rect);
                spellSlotNames.push_back(n.substr(n.rfind(L'/') + 1));
            }
        closeFolder();
    }
    // Sets the initial state of the speed buttons before the first draw.
    refreshSpeedButtons();
}

HUDBattlePanel::~HUDBattlePanel() = default;

void HUDBattlePanel::rebuildSpellButtons()
{
    // Rebuilt from scratch: the old buttons are destroyed first.
    spellButtons.clear();
    for (const SpellButton& b : mMap.spellButtons)
    {
        const SpellSlot* slot = findSpellSlot(mMap.spellSlots, b.key);
        const size_t n = spellButtons.size();
        // More spells than slots: the extra ones get no button.
        if (!slot || n >= spellSlots.size())
            continue;
        auto button = std::make_unique<HUDSpellButton>(mMap, *slot, static_cast<int>(n), spellSlots[n],
                                                       spellSlotNames[n]);
        button->digitFont = ShellResources::font(L"main_32_2");
        spellButtons.push_back(std::move(button));
    }
}

void HUDBattlePanel::refreshLives() { setText(L"mana", livesText(mMap.lives, mMap.maxLives)); }

void HUDBattlePanel::refreshWaves()
{
    int total = 0;
    for (const auto& wave : mMap.waveManager.waves)
        total += wave->linked == -1 ? 1 : 0;
    setText(L"waves",
            LocalStrings::instance().get(L"game_wave") + L" " + waveCountText(mMap.waveManager.clearedCount, total));
}

void HUDBattlePanel::refreshMoney() { setText(L"coins", std::to_wstring(mMap.purse.displayedMoney)); }

void HUDBattlePanel::refreshCrystals() { setText(L"crystals", std::to_wstring(mMap.purse.gems)); }

void HUDBattlePanel::refreshCounters()
{
    refreshLives();
    refreshWaves();
    refreshMoney();
    refreshCrystals();
}

void HUDBattlePanel::refreshSpeedButtons()
{
    const int speed = static_cast<int>(mMap.gameSpeed);
    for (int i = 0; i < 3; ++i)
    {
        const std::wstring name = kSpeedButtons[i];
        // The lit button is the speed already chosen: a click on it changes nothing.
        if (TDButtonFrame* lit = findButton(name + L"_ac"))
        {
            lit->visible = speed == i;
            // The lit button is always disabled, whatever the lock.
            lit->enabled = 0;
        }
        // A speed the tutorial's lock refuses shows no pointer states and stands faded.
        if (TDButtonFrame* plain = findButton(name))
        {
            const bool free = TDBattleControls::panelButtonFree(name, uiLock);
            plain->visible = speed != i;
            plain->enabled = free ? 1 : 0;
            plain->color.a = free ? 1.0f : ButtonLook::kDisabledAlpha;
        }
    }
    // The options button's lit version is never shown.
    if (TDButtonFrame* lit = findButton(L"options_btn_ac"))
        lit->visible = false;
    for (auto& b : spellButtons)
        b->enabled = TDBattleControls::spellsFree(uiLock);
}

bool HUDBattlePanel::litButtonCentre(float& x, float& y) const
{
    const int speed = static_cast<int>(mMap.gameSpeed);
    // A speed outside 0..2 would index past kSpeedButtons. In that case the function returns false
    // and leaves x and y unchanged.
    if (speed < 0 || speed > 2)
        return false;
    const std::wstring name = std::wstring(kSpeedButtons[speed]) + L"_ac";
    for (const auto& b : buttons)
        if (b->name == name)
        {
            // Layout coordinates: unlike coveredAreas, no offsetX or offsetY is added.
            x = b->rect.x + b->rect.width / 2.0f;
            y = b->rect.y + b->rect.height / 2.0f;
            return true;
        }
    return false;
}

void HUDBattlePanel::update(float dt)
{
    HUDWindow::update(dt);
    if (spellCursor)
        spellCursor->update(dt);
    for (auto& b : spellButtons)
        b->update(dt);
    // The counters follow the battle every frame (the purse moves its displayed money).
    refreshCounters();
}

std::vector<base::ImageRect> HUDBattlePanel::coveredAreas() const
{
    std::vector<base::ImageRect> out;
    const auto add = [&](const base::ImageRect& r) {
        // Empty rectangles are skipped. Buttons count whether or not they are visible; images
        // count only when visible.
        if (r.width > 0.0f && r.height > 0.0f)
            out.push_back({r.x + offsetX, r.y + offsetY, r.width, r.height});
    };
    for (const auto& image : images)
        if (image->visible)
            add(image->rect);
    for (const auto& button : buttons)
        add(button->rect);
    for (const base::ImageRect& slot : spellSlots)
        add(slot);
    return out;
}

void HUDBattlePanel::draw(render::Graphics& g)
{
    HUDWindow::draw(g);
    for (auto& b : spellButtons)
        b->draw(g);
    // The cursor follows the last pointer position only while a spell is armed.
    if (mMap.armedSpell >= 0 && spellCursor)
    {
        spellCursor->x = pointerX;
        spellCursor->y = pointerY;
        spellCursor->draw(g);
    }
    // Resets the colour so that later drawing is not tinted.
    g.SetColor(1, 1, 1, 1);
}

void HUDBattlePanel::mouseMove(float x, float y)
{
    HUDWindow::mouseMove(x, y);
    for (auto& b : spellButtons)
        b->mouseMove(x, y);
}

void HUDBattlePanel::mouseDown(float x, float y)
{
    HUDWindow::mouseDown(x, y);
    for (auto& b : spellButtons)
        b->mouseDown(x, y);
}

void HUDBattlePanel::mouseUp(float x, float y)
{
    HUDWindow::mouseUp(x, y);
    for (auto& b : spellButtons)
        b->mouseUp(x, y);
}

int HUDBattlePanel::indexAt(float x, float y) const
{
    const int i = HUDWindow::indexAt(x, y);
    if (i != -1)
        return i;
    // Panel buttons win where they overlap a spell button. The first spell button hit decides: its
    // index if ready, else -2, and later buttons are not checked.
    for (const auto& b : spellButtons)
    {
        if (b->hitReady(x, y))
            return b->index;
        if (b->hitTest(x, y))
            return -2;
    }
    return -1;
}

HUDSpellButton* HUDBattlePanel::readySpellAt(float x, float y)
{
    for (auto& b : spellButtons)
        if (b->hitReady(x, y))
            return b.get();
    return nullptr;
}

std::wstring HUDBattlePanel::nameAt(float x, float y)
{
    // Ready spell buttons come before panel buttons here, the reverse of indexAt.
    if (HUDSpellButton* b = readySpellAt(x, y))
        return b->name;
    return HUDWindow::nameAt(x, y);
}
