/*
 * Builds an announcement window that steps through a list of ids one at a time. The constructor
 * keeps only ids whose icon loads from the window's folder, show() makes one icon visible and sets
 * that id's localised line, and nameAt() advances on each ok until the last id, when it passes the
 * ok on. draw() paints the window's images, the visible icon, the buttons and the texts, writing
 * the message slot on a dark band and shrinking it when its wrapped height exceeds the box.
 * messageScale() and drawMessage() share messageFit, so the reported scale matches the drawn one.
 */
#include "td/Campaign/HUDUnlockMessage.h"

#include "Core/Render/Graphics.h"
#include "td/Campaign/CampaignDraw.h"
#include "td/Data/LocalStrings.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>

namespace {

/// The announcement's line: white bold sans with its outline, the body text of the tutorial's boxes.
constexpr const wchar_t* kMessageFont = L"main_32_1";
// Also narrows the wrap width: a box 300 wide wraps the text at 272.
constexpr float kBandPadX = 14.0f; // room left and right of the wrapped text inside the band
// Vertical room inside the band; it also reduces the height the text may fill when fitting.
constexpr float kBandPadY = 10.0f;

} // namespace

HUDUnlockMessage::HUDUnlockMessage(const std::vector<int>& ids) : HUDWindow(L"td/data/message")
{
    // Icons are looked up while the folder is open, so closeFolder comes after the loop; if the
    // folder fails to open, no id is kept.
    if (openFolder(L"td/data/message"))
    {
        for (int id : ids)
            if (auto icon = makeEntry(L"icons/id" + std::to_wstring(id)))
            {
                // mIds and mIcons grow together, so index i of one matches index i of the other.
                mIds.push_back(id);
                mIcons.push_back(std::move(icon));
            }
        closeFolder();
    }
    font = ShellResources::font(L"main_32_2");
    LocalStrings& strings = LocalStrings::instance();
    setText(L"caption", strings.get(L"unlock_caption"));
    setText(L"button", strings.get(L"unlock_button"));
    // Skipped for an empty list, since show indexes mIds directly.
    if (!mIds.empty())
        show(0);
}

void HUDUnlockMessage::show(int index)
{
    mPosition = index;
    // Only the icon at index is made visible; every other icon is hidden.
    for (std::size_t i = 0; i < mIcons.size(); ++i)
        mIcons[i]->visible = static_cast<int>(i) == index ? 1 : 0;
    setText(L"message", LocalStrings::instance().get(L"unlock_" + std::to_wstring(mIds[static_cast<std::size_t>(index)])));
}

std::wstring HUDUnlockMessage::nameAt(float x, float y)
{
    // Any name but ok, including the empty one, answers empty, so no other control acts in this
    // window.
    if (HUDWindow::nameAt(x, y) != L"ok")
        return std::wstring();
    // With 3 kept ids, positions 0 and 1 advance and answer empty; at position 2 the ok is passed
    // on.
    if (mPosition + 1 >= static_cast<int>(mIds.size()))
        return L"ok";
    show(mPosition + 1);
    return std::wstring();
}

void HUDUnlockMessage::draw(render::Graphics& g)
{
    drawImages(g);
    for (const auto& icon : mIcons)
        if (icon->visible)
            campaign::drawCentred(g, icon.get(), icon->rect.x + icon->rect.width / 2.0f,
                                  icon->rect.y + icon->rect.height / 2.0f);
    for (auto& b : buttons)
        if (b->visible)
            b->draw(g, scale);
    for (const auto& [slot, value] : texts)
    {
        const TDFrameEntry* where = findTextSlot(slot);
        if (!where)
            continue;
        const float cx = where->rect.x + where->rect.width / 2.0f;
        const float cy = where->rect.y + where->rect.height / 2.0f;
        // Caption and button use the large font at 0.6 scale with a wrap width of 0; every other
        // slot, the message included, goes through drawMessage.
        if (slot == L"caption" || slot == L"button")
            campaign::drawText(g, campaign::font(L"main_80"), value, cx, cy, 0.0f, 0.6f);
        else
            drawMessage(g, value, where->rect);
    }
}

float HUDUnlockMessage::messageFit(float height, const base::ImageRect& box)
{
    // Text 100 high in a box 80 high gives (80 - 20) / 100 = 0.6; text that already fits stays at
    // 1, and a zero height also gives 1.
    return height > 0.0f ? std::min(1.0f, (box.height - 2.0f * kBandPadY) / height) : 1.0f;
}

float HUDUnlockMessage::messageScale() const
{
    const std::wstring* value = text(L"message");
    const TDFrameEntry* where = findTextSlot(L"message");
    if (!value || !where)
        return 1.0f;
    // Measures at the same wrap width drawMessage uses, so the answer matches the drawn scale;
    // without the text or its slot the answer is 1.
    return messageFit(measureText(campaign::font(kMessageFont), *value, where->rect.width - 2.0f * kBandPadX).second,
                      where->rect);
}

void HUDUnlockMessage::drawMessage(render::Graphics& g, const std::wstring& value, const base::ImageRect& box)
{
    // The glyphs of every font carry a dark outline, so the line is written in white on a dark ink
    // band across the parchment, in the body font of the tutorial's boxes, wrapped inside the box.
    render::Font* f = campaign::font(kMessageFont);
    const float wrap = box.width - 2.0f * kBandPadX;
    const float h = measureText(f, value, wrap).second;
    // Text with no measured height draws neither the band nor the line.
    if (h <= 0.0f)
        return;
    const float fit = messageFit(h, box);
    // The band holds the scaled text plus padding, capped at the box height: 0.6 * 100 + 20 = 80
    // in the messageFit example.
    const float bandH = std::min(box.height, h * fit + 2.0f * kBandPadY);
    const float cy = box.y + box.height / 2.0f;
    g.SetColor(Color4(0.62f, 0.46f, 0.22f, 1.0f));
    // A lighter rectangle 2 units larger on every side is filled first, and the dark band goes
    // over it, leaving a border.
    g.FillRect({box.x - 2.0f, cy - bandH / 2.0f - 2.0f, box.width + 4.0f, bandH + 4.0f});
    g.SetColor(Color4(0.22f, 0.14f, 0.08f, 1.0f));
    g.FillRect({box.x, cy - bandH / 2.0f, box.width, bandH});
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    campaign::drawText(g, f, value, box.x + box.width / 2.0f, cy, wrap, fit);
}
