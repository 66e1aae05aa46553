/*
 * Keeps a row of tabs laid out from one picture's rectangle and turns pointer moves, presses and
 * releases into hover flags, a held index and a chosen index. It then draws each tab with the
 * picture and look that this state gives. A choice needs mouseDown before mouseUp: mouseUp only
 * answers the index that mouseDown stored in held, and it always clears held. look() combines
 * hovered, held and selected into a ButtonLook, and draw() uses it for both the picture and the
 * label.
 */
#include "td/Campaign/HUDTabs.h"

#include "Core/Render/Graphics.h"
#include "td/Campaign/CampaignDraw.h"
#include "td/Shell/HUDWindow.h"

HUDTabs::HUDTabs(std::unique_ptr<TDFrameEntry> selectedPicture, std::unique_ptr<TDFrameEntry> otherPicture,
                 const std::vector<std::wstring>& labels, float step)
    : mSelectedPicture(std::move(selectedPicture)), mOtherPicture(std::move(otherPicture))
{
    // Every tab copies the size and y of the selected picture's rectangle, or of the other
    // picture's when the selected one is absent; with neither, all rectangles start zeroed.
    base::ImageRect first{};
    if (mSelectedPicture)
        first = mSelectedPicture->rect;
    else if (mOtherPicture)
        first = mOtherPicture->rect;
    for (std::size_t i = 0; i < labels.size(); ++i)
    {
        Tab tab;
        tab.label = labels[i];
        tab.rect = first;
        // Only x moves: with step 120 and first.x 40, tabs 0, 1 and 2 start at x 40, 160 and 280.
        tab.rect.x = first.x + step * static_cast<float>(i);
        tabs.push_back(tab);
    }
}

int HUDTabs::hit(float x, float y) const
{
    // The first enabled match wins, so overlapping rectangles resolve to the lower index.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].enabled && HUDWindow::contains(tabs[i].rect, x, y))
            return static_cast<int>(i);
    return -1;
}

void HUDTabs::mouseMove(float x, float y)
{
    for (Tab& tab : tabs)
        tab.hovered = tab.enabled && HUDWindow::contains(tab.rect, x, y);
}

void HUDTabs::mouseDown(float x, float y) { held = hit(x, y); }

int HUDTabs::mouseUp(float x, float y)
{
    const int pressed = held;
    held = -1;
    // With tab 0 selected, a press on tab 1 released on tab 1 answers 1; a release elsewhere, a
    // press on the selected tab, or no held press answers -1.
    return pressed >= 0 && pressed != selected && hit(x, y) == pressed ? pressed : -1;
}

ButtonLook HUDTabs::look(std::size_t i) const
{
    if (i >= tabs.size())
        return ButtonLook{};
    const Tab& tab = tabs[i];
    // The third argument is false for the selected tab and for disabled tabs.
    return ButtonLook::of(tab.hovered, held == static_cast<int>(i), tab.enabled && static_cast<int>(i) != selected);
}

void HUDTabs::draw(render::Graphics& g) const
{
    render::Font* labelFont = campaign::font(L"main_42_3");
    for (std::size_t i = 0; i < tabs.size(); ++i)
    {
        const Tab& tab = tabs[i];
        const bool on = static_cast<int>(i) == selected;
        const float cx = tab.rect.x + tab.rect.width / 2.0f;
        const float cy = tab.rect.y + tab.rect.height / 2.0f;
        const float alpha = tab.enabled ? 1.0f : ButtonLook::kDisabledAlpha;
        const ButtonLook l = look(i);
        // The selected tab gets the selected picture and every other tab gets the other one; a
        // null picture is passed on as it is.
        const TDFrameEntry* picture = on ? mSelectedPicture.get() : mOtherPicture.get();
        if (tab.enabled)
            campaign::drawInLook(g, picture, cx, cy, 1.0f, l);
        else
            campaign::drawCentred(g, picture, cx, cy, 1.0f, Color4(1.0f, 1.0f, 1.0f, alpha));
        // The ink is multiplied by the look's shade and its position lowered by the look's drop,
        // so the label sinks and darkens with the picture while held.
        const Color4 ink = on ? Color4(1.0f, 0.95f, 0.75f, 1.0f) : Color4(0.85f, 0.82f, 0.74f, alpha);
        campaign::drawText(g, labelFont, tab.label, cx, cy + l.drop, tab.rect.width, 1.0f,
                           Color4(ink.r * l.shade, ink.g * l.shade, ink.b * l.shade, ink.a));
    }
}
