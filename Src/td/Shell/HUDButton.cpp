/*
 * Builds menu buttons from a layered picture folder and draws and animates them. A group name such
 * as "b1_play" is split into a style ("b1") and a name ("play"). The group's "pos" layer places
 * both the style's "normal" and "over" pictures, and its optional "label" layer gives the text
 * rectangle. makeMenuButtons scans the folder's layer names for groups and builds one
 * HUDButtonOver per group in first-seen order. Each button's index is its position in the returned
 * list, and its label is looked up in the strings table by the whole group name.
 */
#include "td/Shell/HUDButton.h"

#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/Transform2D.h"
#include "Core/Resource/Image.h"
#include "td/Data/LocalStrings.h"
#include "td/Shell/HUDWindow.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>

namespace {

/// Fields of s split at "_", blanks and tabs trimmed, empty fields skipped.
std::vector<std::wstring> splitGroup(const std::wstring& s)
{
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    // The condition is <= so a trailing field after the last "_" is still read. For "b1_play":
    // "b1", then "play", then start passes the end and the loop stops. An empty string yields no
    // fields.
    while (start <= s.size())
    {
        std::size_t end = s.find(L'_', start);
        if (end == std::wstring::npos)
            end = s.size();
        std::wstring field = s.substr(start, end - start);
        const std::size_t first = field.find_first_not_of(L" \t");
        const std::size_t last = field.find_last_not_of(L" \t");
        // A field made only of blanks has no non-blank character and is skipped, so "b1__play"
        // still gives two fields.
        if (first != std::wstring::npos)
            fields.push_back(field.substr(first, last - first + 1));
        start = end + 1;
    }
    return fields;
}

void setPicture(TDFrameEntry& entry, file::ImageContainer& folder, const std::wstring& layer,
                const base::ImageRect& rect)
{
    entry.rect = rect;
    const std::size_t slash = layer.rfind(L'/');
    // The entry is named by the last path segment: "button/b1_normal" becomes "b1_normal".
    entry.name = slash == std::wstring::npos ? layer : layer.substr(slash + 1);
    render::TextureFactory* textures = ShellResources::textures();
    std::unique_ptr<render::Image> picture;
    // Without a texture factory, a matching layer or a successful load, the entry keeps its
    // rectangle and name but has no image; draw then shows only the label.
    if (textures && folder.layerExists(layer) && resource::loadImage(textures, layer, &folder, picture) == CV_OK)
    {
        entry.image = picture.release();
        entry.ownsImage = 1;
    }
}

} // namespace

// Every button starts with the "main_32_1" font; menus may replace it afterwards.
HUDButton::HUDButton() : font(ShellResources::font(L"main_32_1")) {}

HUDButton::~HUDButton() = default;

HUDButtonOver::HUDButtonOver(file::ImageContainer& folder, const std::wstring& group)
{
    const std::vector<std::wstring> fields = splitGroup(group);
    // Only the first two fields are used: for "b1_play_x" the style is "b1" and the name is
    // "play".
    style = fields.empty() ? std::wstring() : fields[0];
    name = fields.size() > 1 ? fields[1] : std::wstring();
    // The per-group layers are looked up under the whole group name, while the pictures are shared
    // by every group of the same style.
    const std::wstring prefix = L"button/" + group + L"/";
    // With no "pos" layer, both pictures and the centre use a default-constructed rectangle.
    base::ImageRect position;
    if (const base::ImageInfo* pos = folder.layerInfo(prefix + L"pos"))
        position = pos->rect;
    if (const base::ImageInfo* labelLayer = folder.layerInfo(prefix + L"label"))
    {
        labelShown = true;
        labelRect = labelLayer->rect;
    }
    setPicture(normalEntry, folder, L"button/" + style + L"_normal", position);
    setPicture(overEntry, folder, L"button/" + style + L"_over", position);
    centreX = position.x + position.width / 2.0f;
    centreY = position.y + position.height / 2.0f;
}

HUDButtonOver::~HUDButtonOver() = default;

bool HUDButtonOver::hitTest(float x, float y)
{
    // The rectangle of whichever picture is showing (over while pressed) is used, shifted by
    // xOffset only.
    base::ImageRect r = current().rect;
    r.x += xOffset;
    return visible && enabled && HUDWindow::contains(r, x, y);
}

void HUDButtonOver::update(float dt)
{
    HUDButton::update(dt);
    if (hovered)
        scale = std::max(0.9f, scale - dt * 0.5f);
    else
        scale = std::min(1.0f, scale + dt);
}

void HUDButtonOver::draw(render::Graphics& g)
{
    if (!visible)
        return;
    const TDFrameEntry& entry = current();
    const ButtonLook l = look();
    // A button that would not act stands faded, its label too.
    const float alpha = enabled ? 1.0f : ButtonLook::kDisabledAlpha;
    if (entry.image)
    {
        // Scale is applied before the move to the picture's centre, and the image is anchored at
        // its centre, so the button shrinks about its own middle. The look's drop shifts it down
        // while held.
        Transform2D t;
        t.Scale(scale, scale);
        t.Translate(entry.rect.x + entry.rect.width / 2.0f + xOffset, entry.rect.y + entry.rect.height / 2.0f + l.drop);
        g.SetColor(l.shade, l.shade, l.shade, alpha);
        g.DrawImage(render::textureImageOf(*entry.image))
            .SetAnchor(render::AnchorCenter, render::AnchorCenter)
            .Transform(t);
        drawButtonGlow(g, *entry.image, t, l.glow);
    }
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The label shares the button's scale, drop and shade, so it shrinks and sinks with the
    // picture; it is drawn only when the group had a "label" layer.
    if (labelShown && !label.empty())
        HUDWindow::drawTextBlock(g, font, label, labelRect.x + labelRect.width / 2.0f + xOffset,
                                 labelRect.y + labelRect.height / 2.0f + l.drop, 0.0f, scale,
                                 Color4(l.shade, l.shade, l.shade, alpha), true);
}

std::vector<std::unique_ptr<HUDButtonOver>> makeMenuButtons(file::ImageContainer& folder)
{
    std::vector<std::wstring> groups;
    const std::wstring prefix = L"button/";
    for (int i = 0; i < folder.layerCount(); ++i)
    {
        const base::ImageInfo* info = folder.layerAt(i);
        // Only names that begin with "button/" are considered.
        if (!info || info->name.rfind(prefix, 0) != 0)
            continue;
        const std::size_t slash = info->name.find(L'/', prefix.size());
        if (slash == std::wstring::npos)
            continue; // a style picture, not a group
        std::wstring group = info->name.substr(prefix.size(), slash - prefix.size());
        // Each group has several layers ("pos", "label"); the linear search keeps one entry per
        // group, in the order first seen.
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    std::vector<std::unique_ptr<HUDButtonOver>> buttons;
    for (const std::wstring& group : groups)
    {
        auto button = std::make_unique<HUDButtonOver>(folder, group);
        button->label = LocalStrings::instance().get(group);
        button->index = static_cast<int>(buttons.size());
        buttons.push_back(std::move(button));
    }
    return buttons;
}
