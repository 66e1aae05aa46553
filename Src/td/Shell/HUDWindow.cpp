/*
 * Builds a screen window from a layered picture folder and draws it. loadLayout sorts the folder's
 * layers into pictures, layout buttons and named text slots. setText then fills the slots by name,
 * and draw paints pictures, buttons and texts in that order, shifted by offsetX and offsetY and
 * scaled about a centre point shared by every window. Pointer handlers keep the last position,
 * hover and hold layout buttons, and nameAt reports the clicked button's name. The folder is open
 * only while a layout is being built; openFolder and closeFolder bracket that work.
 */
#include "td/Shell/HUDWindow.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Render/Font/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/Transform2D.h"
#include "Core/Resource/Image.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>

namespace {

/// The part of a layer name after the last "/" or "\", without the extension after the last ".".
std::wstring baseName(const std::wstring& name)
{
    // Both separators are accepted: "button\ok.png" and "button/ok" both give "ok".
    const std::size_t slash = name.find_last_of(L"/\\");
    std::wstring base = slash == std::wstring::npos ? name : name.substr(slash + 1);
    const std::size_t dot = base.rfind(L'.');
    if (dot != std::wstring::npos)
        base.erase(dot);
    return base;
}

bool startsWith(const std::wstring& s, const wchar_t* prefix) { return s.rfind(prefix, 0) == 0; }

constexpr float kPictureWidth = 1024.0f;

/// A layer named "dim" that spans the 1024-wide picture: a plain shade, stretched over the margins.
bool coversPicture(const TDFrameEntry& entry)
{
    // The rectangle must span x 0 through 1024; a "dim" layer narrower than that is drawn like any
    // other picture.
    return entry.name == L"dim" && entry.rect.x <= 0.0f && entry.rect.x + entry.rect.width >= kPictureWidth;
}

// The point windows scale about: the visible area's centre once a level was loaded, else (0, 0).
float sCentreX = 0.0f;
float sCentreY = 0.0f;

} // namespace

HUDWindow::HUDWindow() : font(ShellResources::font(L"main_42_3")) {}

HUDWindow::HUDWindow(const std::wstring& path) : HUDWindow() { loadLayout(path); }

HUDWindow::~HUDWindow() = default;

bool HUDWindow::openFolder(const std::wstring& path)
{
    // On failure the error is logged and the folder is dropped, so makeEntry returns null until
    // the next successful open.
    mFolder = file::openImageContainer(file::FileManager::instance(), path);
    if (!mFolder || !mFolder->isValid())
    {
        CV_LOG_ERROR(L"screen folder '%s' cannot be opened: the window stays empty\n", path);
        mFolder.reset();
        return false;
    }
    return true;
}

void HUDWindow::closeFolder() { mFolder.reset(); }

std::unique_ptr<TDFrameEntry> HUDWindow::makeEntry(const std::wstring& layerName) const
{
    // Returns null when no folder is open or the layer is missing. An entry without an image is
    // returned when there is no texture factory, when the layer has no pixels or when the load
    // fails.
    const base::ImageInfo* info = mFolder ? mFolder->layerInfo(layerName) : nullptr;
    if (!info)
        return nullptr;
    auto entry = std::make_unique<TDFrameEntry>();
    entry->name = info->name;
    entry->rect = info->rect;
    entry->order = info->index;
    render::TextureFactory* textures = ShellResources::textures();
    std::unique_ptr<render::Image> picture;
    if (textures && info->hasImage && resource::loadImage(textures, info->name, mFolder.get(), picture) == CV_OK)
    {
        entry->image = picture.release();
        entry->ownsImage = 1;
    }
    return entry;
}

void HUDWindow::loadLayout(const std::wstring& path)
{
    if (!openFolder(path))
        return;
    // Layers are appended to images, buttons and textSlots; anything already held stays.
    for (int i = 0; i < mFolder->layerCount(); ++i)
    {
        const base::ImageInfo* info = mFolder->layerAt(i);
        if (!info)
            continue;
        const std::wstring& name = info->name;
        // Only a layer with no path separator becomes a picture.
        if (name.find_first_of(L"/\\") == std::wstring::npos)
        {
            if (auto entry = makeEntry(name))
                images.push_back(std::move(entry));
        }
        else if (startsWith(name, L"button/"))
        {
            auto button = std::make_unique<TDButtonFrame>();
            std::unique_ptr<TDFrameEntry> entry = makeEntry(name);
            button->name = baseName(name);
            button->rect = info->rect;
            if (entry)
            {
                // The image's ownership moves to the button, and the entry's flag is cleared so
                // the temporary entry gives it up when it goes.
                button->image = std::exchange(entry->image, nullptr);
                button->ownsImage = std::exchange(entry->ownsImage, 0);
            }
            buttons.push_back(std::move(button));
        }
        else if (startsWith(name, L"text/") && name.find_first_of(L"/\\", 5) == std::wstring::npos)
        {
            auto slot = std::make_unique<TDFrameEntry>();
            slot->name = baseName(name);
            slot->rect = info->rect;
            textSlots[slot->name] = std::move(slot);
        }
    }
    // The stable sort puts pictures in the folder's layer order, and layers with equal order keep
    // the order they were read.
    std::stable_sort(images.begin(), images.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
    closeFolder();
}

void HUDWindow::setScalingCentre(float cx, float cy)
{
    sCentreX = cx;
    sCentreY = cy;
    // The button frames get the same centre, so layout buttons scale about the same point as the
    // pictures.
    TDButtonFrame::setScalingCentre(cx, cy);
}

bool HUDWindow::contains(const base::ImageRect& r, float x, float y)
{
    // Edges are included: a rectangle at x 10 with width 20 contains both x 10 and x 30.
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

void HUDWindow::update(float dt)
{
    age += dt;
    for (auto& b : buttons)
        b->update(dt);
}

void HUDWindow::mouseMove(float x, float y)
{
    pointerX = x;
    pointerY = y;
    for (auto& b : buttons)
        b->hoverTest(x, y);
}

void HUDWindow::mouseDown(float x, float y)
{
    bool found = false;
    for (auto& b : buttons)
    {
        // Only the first visible button under the pointer is held; every other button is released,
        // including ones that were held before.
        const bool hit = !found && b->visible && contains(b->rect, x, y);
        b->held = hit ? 1 : 0;
        found = found || hit;
    }
}

void HUDWindow::mouseUp(float, float)
{
    for (auto& b : buttons)
        b->held = 0;
}

int HUDWindow::indexAt(float x, float y) const
{
    // Visibility is not checked here; the answer is the position in buttons, or -1 when no
    // rectangle contains the point.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (contains(buttons[i]->rect, x, y))
            return static_cast<int>(i);
    return -1;
}

std::wstring HUDWindow::nameAt(float x, float y)
{
    for (auto& b : buttons)
        if (b->visible && b->enabled && contains(b->rect, x, y))
        {
            ShellResources::playSound("simple");
            return b->name;
        }
    return std::wstring();
}

void HUDWindow::setText(const std::wstring& slot, const std::wstring& value)
{
    // A slot keeps its first position when its value is replaced, so texts are drawn in the order
    // their slots were first set.
    for (auto& t : texts)
        if (t.first == slot)
        {
            t.second = value;
            return;
        }
    texts.emplace_back(slot, value);
}

const std::wstring* HUDWindow::text(const std::wstring& slot) const
{
    for (const auto& t : texts)
        if (t.first == slot)
            return &t.second;
    return nullptr;
}

void HUDWindow::setImageVisible(const std::wstring& name, bool visible)
{
    // Every picture with that name changes, not just the first one.
    for (auto& image : images)
        if (image->name == name)
            image->visible = visible ? 1 : 0;
}

TDButtonFrame* HUDWindow::findButton(const std::wstring& name)
{
    for (auto& b : buttons)
        if (b->name == name)
            return b.get();
    return nullptr;
}

TDFrameEntry* HUDWindow::findImage(const std::wstring& name)
{
    for (auto& image : images)
        if (image->name == name)
            return image.get();
    return nullptr;
}

const TDFrameEntry* HUDWindow::findTextSlot(const std::wstring& name) const
{
    auto it = textSlots.find(name);
    return it == textSlots.end() ? nullptr : it->second.get();
}

const TDFrameEntry* HUDWindow::pictureShade() const
{
    // A moved or scaled window gives no shade; its "dim" layer is then transformed like any other
    // picture.
    if (offsetX != 0.0f || offsetY != 0.0f || scale != 1.0f)
        return nullptr;
    for (const auto& image : images)
        if (image->visible && image->image && coversPicture(*image))
            return image.get();
    return nullptr;
}

void HUDWindow::drawImages(render::Graphics& g)
{
    const float cx = sCentreX;
    const float cy = sCentreY;
    for (auto& image : images)
    {
        if (!image->visible || !image->image)
            continue;
        g.SetColor(image->color);
        // pictureShade returns the first qualifying layer only, so at most one picture is
        // stretched.
        if (image.get() == pictureShade())
        {
            // A dimming layer over the whole picture also dims the margins of a wide window.
            const app::FloatRect area = ShellResources::visibleArea();
            // With a visible area at x -128 and width 1280, the shade spans -128 through 1152,
            // covering both margins as well as the 1024-wide picture.
            const float left = std::min(area.x, 0.0f);
            const float right = std::max(area.x + area.width, kPictureWidth);
            g.DrawImage(render::textureImageOf(*image->image),
                        render::DestRect{math::Rect{left, image->rect.y, right - left, image->rect.height}});
            continue;
        }
        Transform2D t;
        // Moving to the centre, scaling, then moving back scales about the shared centre. With x
        // 100, cx 512 and scale 0.5, the picture lands at (100 - 512) × 0.5 + 512 = 306.
        t.Translate(image->rect.x + offsetX - cx, image->rect.y + offsetY - cy);
        t.Scale(scale, scale);
        t.Translate(cx, cy);
        g.DrawImage(render::textureImageOf(*image->image)).Transform(t);
    }
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void HUDWindow::drawTexts(render::Graphics& g)
{
    for (const auto& [slot, value] : texts)
    {
        const TDFrameEntry* where = findTextSlot(slot);
        if (!where || value.empty())
            continue;
        // The "caption" and "levelResult" slots always use the large "main_80" font; every other
        // slot uses the window's font.
        render::Font* f = (slot == L"caption" || slot == L"levelResult") ? ShellResources::font(L"main_80") : font;
        const float cx = where->rect.x + where->rect.width / 2.0f + offsetX;
        const float cy = where->rect.y + where->rect.height / 2.0f + offsetY;
        // A slot in neither list is drawn at the window scale. A fitted slot is first shrunk to
        // the slot's width: text 400 wide in a 300-wide slot gets a factor of 0.75.
        if (std::find(wrappedSlots.begin(), wrappedSlots.end(), slot) == wrappedSlots.end())
        {
            float fit = 1.0f;
            if (std::find(fittedSlots.begin(), fittedSlots.end(), slot) != fittedSlots.end())
            {
                const float width = measureText(f, value, 0.0f).first;
                fit = width > where->rect.width ? where->rect.width / width : 1.0f;
            }
            drawTextCentred(g, f, value, cx, cy, scale * fit);
            continue;
        }
        const float wrap = static_cast<float>(where->rect.width);
        const float height = measureText(f, value, wrap).second;
        // A wrapped slot wraps at the slot width and then shrinks to fit its height: 240 high in a
        // 160-high slot gets a factor of about 0.667.
        const float fit = height > where->rect.height ? where->rect.height / height : 1.0f;
        drawTextBlock(g, f, value, cx, cy, wrap, scale * fit, Color4(1.0f, 1.0f, 1.0f, 1.0f), true);
    }
}

void HUDWindow::draw(render::Graphics& g)
{
    drawImages(g);
    // Layout buttons are drawn at the window scale, so they are drawn over the pictures but under
    // the texts.
    for (auto& b : buttons)
        if (b->visible)
            b->drawInLook(g, scale);
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    drawTexts(g);
}

void HUDWindow::drawTextCentred(render::Graphics& g, render::Font* f, const std::wstring& value, float cx, float cy,
                                float s)
{
    drawTextBlock(g, f, value, cx, cy, 0.0f, s, Color4(1.0f, 1.0f, 1.0f, 1.0f), true);
}

void HUDWindow::drawTextBlock(render::Graphics& g, render::Font* f, const std::wstring& value, float x, float cy,
                              float wrapWidth, float s, const Color4& color, bool centred)
{
    if (!f || value.empty())
        return;
    render::TextLayoutOptions options;
    options.alignment = centred ? render::AlignCenter : render::AlignLeft;
    options.wrapWidth = wrapWidth;
    render::BlockSize block;
    (void)f->RenderText(nullptr, nullptr, value, options, &block);
    Transform2D t;
    // The block is centred on the origin (horizontally only when centred), scaled there, and then
    // moved to (x, cy), so text shrinks about the given point.
    t.Translate(centred ? -block.width / 2.0f : 0.0f, -block.height / 2.0f);
    t.Scale(s, s);
    t.Translate(x, cy);
    g.SetColor(color);
    render::DrawText(g, value, f, options).Transform(t);
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

std::pair<float, float> HUDWindow::measureText(render::Font* f, const std::wstring& value, float wrapWidth)
{
    if (!f || value.empty())
        return {0.0f, 0.0f};
    render::TextLayoutOptions options;
    options.alignment = render::AlignCenter;
    options.wrapWidth = wrapWidth;
    render::BlockSize block;
    (void)f->RenderText(nullptr, nullptr, value, options, &block);
    // The pair is (width, height); a null font or an empty text gives (0, 0).
    return {block.width, block.height};
}

void HUDWindow::drawTextLeft(render::Graphics& g, render::Font* f, const std::wstring& value, float x, float cy)
{
    if (!f || value.empty())
        return;
    render::TextLayoutOptions options;
    render::BlockSize block;
    (void)f->RenderText(nullptr, nullptr, value, options, &block);
    // No scaling is applied here: the block's left edge sits at x and its middle at cy.
    render::DrawText(g, value, f, options).Translate(x, cy - block.height / 2.0f);
}
