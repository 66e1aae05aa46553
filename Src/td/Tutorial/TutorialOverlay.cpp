/*
 * Builds the tutorial's on-screen layers. The constructor opens the picture folder once and builds
 * the skip button from two pictures of the skip folder. Each show() turns the layers of that
 * folder whose names match the step into image layers or wrapped, centred text layers. The overlay
 * owns every layer it creates, through its vectors, its two container members and the button
 * pointer. show() and setRoot() both begin with hide(), so the last step's layers are deleted and
 * the containers and button are detached before anything new is attached. HUDLayerButton stacks
 * its second picture over its first, with the label on top.
 */
#include "td/Tutorial/TutorialOverlay.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Resource/Image.h"
#include "Framework/Layer/ImageLayer.h"
#include "Framework/Layer/TextLayer.h"
#include "td/Data/LocalStrings.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>

namespace {

using namespace tutorial;

/// A text box: a layer without a picture of its own.
bool isTextBox(const base::ImageInfo& info)
{
    // A layer counts as a box when it has no picture, or when "|box" appears anywhere in its name,
    // even if it has a picture.
    return !info.hasImage || info.name.find(L"|box") != std::wstring::npos;
}

// Returns null when there is no folder, when no texture factory exists (tests, tools), or when the
// load fails.
std::unique_ptr<render::Image> loadPicture(file::ImageContainer* folder, const std::wstring& name)
{
    std::unique_ptr<render::Image> image;
    render::TextureFactory* textures = ShellResources::textures();
    // The reset makes a failed load return null, whatever loadImage left in image.
    if (folder && textures && resource::loadImage(textures, name, folder, image) != CV_OK)
        image.reset();
    return image;
}

// The block is centred on the layer's position, so callers place the text by its centre. It is not
// hit-testable, so pointer input passes through it.
std::unique_ptr<layer::TextLayer> centredText(const wchar_t* fontName, const std::wstring& text, float width,
                                              float lineGap = 0.0f)
{
    auto t = std::make_unique<layer::TextLayer>(ShellResources::font(fontName), text);
    render::TextLayoutOptions options;
    options.wrapWidth = width;
    options.alignment = render::AlignCenter;
    options.extraLineSpacing = lineGap;
    t->SetOptions(options);
    t->SetBlockAlignment(render::BlockCenter, render::BlockCenter);
    t->SetHitTestable(false);
    return t;
}

} // namespace

// ---- HUDLayerButton ----

HUDLayerButton::HUDLayerButton(render::Image* first, render::Image* second, const math::Rect& rect,
                               const std::wstring& label)
{
    // The hit size comes from the first picture when there is one, otherwise from rect's size. For
    // example, a 200 x 80 picture gives mHit {-100, -40, 200, 80}.
    const float w = first ? static_cast<float>(first->width()) : rect.w;
    const float h = first ? static_cast<float>(first->height()) : rect.h;
    mHit = {-w / 2.0f, -h / 2.0f, w, h};
    mFirst = std::make_unique<layer::ImageLayer>(first, true);
    mFirst->SetPosition(-w / 2.0f, -h / 2.0f);
    mSecond = std::make_unique<layer::ImageLayer>(second, true);
    // Each picture is centred on its own size, so two pictures of different sizes share the
    // button's centre.
    if (second)
        mSecond->SetPosition(-static_cast<float>(second->width()) / 2.0f, -static_cast<float>(second->height()) / 2.0f);
    else
        mSecond->SetPosition(-w / 2.0f, -h / 2.0f);
    mText = centredText(kLabelFont, label, kLabelWrap);
    // Children are added in drawing order: the first picture, the second over it, and the label on
    // top.
    AddChild(mFirst.get());
    AddChild(mSecond.get());
    AddChild(mText.get());
    // The button takes no input from the layer tree; the tutorial calls hover() and hitTest()
    // itself.
    SetHitTestable(false);
}

HUDLayerButton::~HUDLayerButton() = default;

const std::wstring& HUDLayerButton::label() const { return mText->text(); }

// True once update() has run while hovered, because update() then sets the second picture's
// opacity to 0.
bool HUDLayerButton::litShown() const { return mSecond->opacity() < 1.0f; }

bool HUDLayerButton::hitTest(float x, float y) const
{
    if (!visible())
        return false;
    const float left = position().x + mHit.x;
    const float top = position().y + mHit.y;
    // The inequalities are strict, so a point on the edge misses. The scale is ignored, so a
    // button shrunk to 0.9 still hits on its full rectangle.
    return x > left && x < left + mHit.w && y > top && y < top + mHit.h;
}

void HUDLayerButton::update(float dt)
{
    // The plain picture lies over the lit one: under the pointer it steps aside at once, so the
    // lit picture shows from the first frame while the button shrinks.
    mSecond->SetOpacity(hovered ? 0.0f : 1.0f);
    // Hovered, the button shrinks at 1 per second down to 0.9, which takes 0.1 s from full size.
    // Otherwise it grows back at 0.5 per second, which takes 0.2 s.
    const float before = scale;
    if (hovered)
        scale = std::max(scale - dt, 0.9f);
    else
        scale = std::min(scale + 0.5f * dt, 1.0f);
    // SetScale runs only on frames where the scale moved.
    if (scale != before)
        SetScale(scale, scale, scale);
}

// ---- TutorialOverlay ----

TutorialOverlay::TutorialOverlay()
{
    mFolder = file::openImageContainer(file::FileManager::instance(), kPictureFolder);
    // Without the folder, mFolder stays null and show() lays out no pictures or texts.
    if (!mFolder || !mFolder->isValid())
    {
        CV_LOG_ERROR(L"'%s' cannot be opened: tutorial steps show no pictures\n", kPictureFolder);
        mFolder.reset();
    }
    mImageContainer.SetHitTestable(false);
    mTextContainer.SetHitTestable(false);

    // The skip folder lives only for this constructor; both pictures are loaded from it before it
    // goes.
    std::unique_ptr<file::ImageContainer> skip = file::openImageContainer(file::FileManager::instance(), kSkipFolder);
    if (skip && !skip->isValid())
        skip.reset();
    // The kSkipFirst layer gives both the button's rectangle and its first picture. Without it,
    // the rectangle is a default Rect and the button has no first picture.
    const base::ImageInfo* over = skip ? skip->layerInfo(kSkipFirst) : nullptr;
    if (!over)
        CV_LOG_ERROR(L"'%s' has no layer '%s': the skip button has no picture\n", kSkipFolder, kSkipFirst);
    const math::Rect rect = over ? math::Rect{over->rect.x, over->rect.y, over->rect.width, over->rect.height}
                                 : math::Rect{};
    std::unique_ptr<render::Image> first = over ? loadPicture(skip.get(), kSkipFirst) : nullptr;
    // The second picture is loaded only when its layer exists.
    std::unique_ptr<render::Image> second =
        skip && skip->layerInfo(kSkipSecond) ? loadPicture(skip.get(), kSkipSecond) : nullptr;
    // release() hands the raw pictures on; from here this code no longer deletes them.
    mSkip = std::make_unique<HUDLayerButton>(first.release(), second.release(), rect,
                                             LocalStrings::instance().get(L"tutorial_skip_label"));
    // The layout rectangle is kept so placeSkip() can recompute the position when mirroring
    // changes.
    mSkipRect = rect;
    placeSkip(false);
}

void TutorialOverlay::placeSkip(bool mirrored)
{
    const float cx = mSkipRect.x + mSkipRect.w / 2.0f;
    // Mirroring reflects the centre about x = 512 in a 1024-wide layout. For example, a rect at x
    // 900 with w 100 has cx 950, which mirrors to 74. The y position is unchanged.
    mSkip->SetPosition(mirrored ? 1024.0f - cx : cx, mSkipRect.y + mSkipRect.h / 2.0f);
}

TutorialOverlay::~TutorialOverlay()
{
    // hide() takes the containers and the button off the root before the members holding them are
    // destroyed.
    hide();
    mTexts.clear();
    mImages.clear();
}

void TutorialOverlay::setRoot(layer::Layer* root)
{
    // hide() runs before the swap so no layers are left on the old root. A step must be shown
    // again to appear on the new one.
    hide();
    mRoot = root;
}

void TutorialOverlay::show(const std::wstring& folder, const std::map<std::wstring, std::wstring>& texts)
{
    // A second show() therefore replaces the step, never adds to it.
    hide();
    // With no root, the layers are still built but not attached, so nothing is drawn.
    if (mRoot)
    {
        mRoot->AddChild(&mImageContainer);
        mRoot->AddChild(&mTextContainer);
        mRoot->AddChild(mSkip.get());
    }
    // This undoes an earlier setVisible(false).
    setVisible(true);
    // With no folder or an empty folder name, only the skip button is shown.
    if (!mFolder || folder.empty())
        return;
    for (int i = 0; i < mFolder->layerCount(); ++i)
    {
        const base::ImageInfo* info = mFolder->layerAt(i);
        // This is a prefix match. Folder "step_00" takes "step_00/text1|box".
        if (!info || info->name.compare(0, folder.size(), folder) != 0)
            continue;
        if (isTextBox(*info))
        {
            auto it = texts.find(info->name);
            const math::Rect box{info->rect.x, info->rect.y, info->rect.width, info->rect.height};
            // The key is the layer's full name. A box with no entry in texts gets an empty text.
            auto text = centredText(kTextFont, it == texts.end() ? std::wstring() : it->second, box.w, kTextLineGap);
            text->SetPosition(box.x + box.w / 2.0f, box.y + box.h / 2.0f);
            // A text too long for its box (a translation, a changed line) shrinks into it
            // rather than running over the balloon's edge.
            math::Rect block;
            if (text->textBox(block) && block.w > 0.0f && block.h > 0.0f)
                text->SetScale(std::min({1.0f, box.w / block.w, box.h / block.h}));
            mTextContainer.AddChild(text.get());
            mTexts.push_back(std::move(text));
            // Boxes are pushed alongside texts, so textBoxes()[i] always belongs to texts()[i].
            mTextBoxes.push_back(box);
        }
        else
        {
            // Image layers are placed by their top-left corner, unlike texts. A picture that fails
            // to load leaves an empty image layer.
            auto image = std::make_unique<layer::ImageLayer>(loadPicture(mFolder.get(), info->name).release(), true);
            image->SetPosition(info->rect.x, info->rect.y);
            image->SetHitTestable(false);
            mImageContainer.AddChild(image.get());
            mImages.push_back(std::move(image));
        }
    }
}

void TutorialOverlay::hide()
{
    mImages.clear(); // a deleted layer leaves its parent
    mTexts.clear();
    mTextBoxes.clear();
    // The containers are detached from any parent. mRoot is kept for the next show().
    mImageContainer.RemoveFromParent();
    mTextContainer.RemoveFromParent();
    mSkip->RemoveFromParent();
}

void TutorialOverlay::setVisible(bool visible)
{
    // Only visibility changes; the layers stay attached and keep their children.
    mImageContainer.SetVisible(visible);
    mTextContainer.SetVisible(visible);
    mSkip->SetVisible(visible);
}
