#include "td/Campaign/HUDUnlockMessage.h"

#include "Core/Render/Graphics.h"
#include "td/Campaign/CampaignDraw.h"
#include "td/Data/LocalStrings.h"
#include "td/Shell/ShellResources.h"

HUDUnlockMessage::HUDUnlockMessage(const std::vector<int>& ids) : HUDWindow(L"td/data/message")
{
    if (openFolder(L"td/data/message"))
    {
        for (int id : ids)
            if (auto icon = makeEntry(L"icons/id" + std::to_wstring(id)))
            {
                mIds.push_back(id);
                mIcons.push_back(std::move(icon));
            }
        closeFolder();
    }
    font = ShellResources::font(L"main_32_2");
    LocalStrings& strings = LocalStrings::instance();
    setText(L"caption", strings.get(L"unlock_caption"));
    setText(L"button", strings.get(L"unlock_button"));
    if (!mIds.empty())
        show(0);
}

void HUDUnlockMessage::show(int index)
{
    mPosition = index;
    for (std::size_t i = 0; i < mIcons.size(); ++i)
        mIcons[i]->visible = static_cast<int>(i) == index ? 1 : 0;
    setText(L"message", LocalStrings::instance().get(L"unlock_" + std::to_wstring(mIds[static_cast<std::size_t>(index)])));
}

std::wstring HUDUnlockMessage::nameAt(float x, float y)
{
    if (HUDWindow::nameAt(x, y) != L"ok")
        return std::wstring();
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
        const bool big = slot == L"caption" || slot == L"button";
        // The message is written in ink on the parchment; the captions sit on coloured bands.
        const Color4 ink = big ? Color4(1.0f, 1.0f, 1.0f, 1.0f) : Color4(0.27f, 0.17f, 0.09f, 1.0f);
        campaign::drawText(g, campaign::font(big ? L"main_80" : L"main_32_2"), value,
                           where->rect.x + where->rect.width / 2.0f, where->rect.y + where->rect.height / 2.0f,
                           big ? 0.0f : where->rect.width, big ? 0.6f : 1.0f, ink);
    }
}
