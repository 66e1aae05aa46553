/*
 * Builds widget layers from a layered image container: OpenFolder or Init selects the folder,
 * owner, hit listener and default parent, and every later call reads that state. Each layer's
 * folder rectangle is absolute, so createImage and CreateFolderLayers subtract the summed
 * positions of the target parent's chain to make it parent-relative. place then applies the
 * LayerMode, attaches the layer and records it in mLayers, and releaseLayers deletes everything
 * recorded. LoadImage alone returns a layer that is neither attached nor recorded.
 */
#include "Framework/Gui/GameControlHelper.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Render/Render.h"
#include "Core/Resource/Image.h"
#include "Framework/GameApplication.h"
#include "Framework/Layer/ImageLayer.h"
#include "Framework/Layer/RectHitLayer.h"
#include "Framework/Layer/TextLayer.h"
#include "Framework/Widget/TrapHitTestListener.h"
#include "Framework/Widget/Widget.h"

#include <algorithm>

namespace gui {

namespace {

/// The absolute (folder) position of a layer: its own position plus its ancestors'.
void absolutePosition(const layer::Layer* l, float& x, float& y)
{
    // Only positions are summed; rotation and scale of the chain are not applied. A null layer
    // gives (0, 0).
    x = 0.0f;
    y = 0.0f;
    for (; l; l = l->parent())
    {
        x += l->position().x;
        y += l->position().y;
    }
}

} // namespace


GameControlHelper::GameControlHelper() = default;

GameControlHelper::~GameControlHelper()
{
    // The body runs before the members are destroyed, so every layer, including trap layers that
    // point at mTrap, is deleted before the trap listener. The layers also go before an owned
    // folder.
    releaseLayers();
    if (mOwnsFolder)
        delete mFolder;
}

CVResultEnum GameControlHelper::OpenFolder(const std::wstring& path, widget::Widget* owner,
                                           layer::HitTestListener* hitListener, layer::Layer* parent)
{
    std::unique_ptr<file::ImageContainer> folder = file::openImageContainer(file::FileManager::instance(), path);
    if (!folder || folder->layerCount() == 0)
    {
        CV_LOG_ERROR(L"%s: no layered image with layers there\n", path);
        return CV_FAIL;
    }
    // Init fills mFolderPath from the container; it is then replaced with the path as the caller
    // gave it, so log lines show that path.
    Init(folder.release(), owner, hitListener, parent, true);
    mFolderPath = path;
    return CV_OK;
}

void GameControlHelper::Init(file::ImageContainer* folder, widget::Widget* owner, layer::HitTestListener* hitListener,
                             layer::Layer* parent, bool owns)
{
    // Passing the folder already held does not delete it, so re-initialising with the same
    // container is allowed.
    if (mOwnsFolder && mFolder != folder)
        delete mFolder;
    mFolder = folder;
    mOwnsFolder = owns;
    mFolderPath = folder ? folder->path() : std::wstring();
    mOwner = owner;
    mHitListener = hitListener;
    mParent = parent;
}

layer::Layer* GameControlHelper::defaultParent() const
{
    if (mParent)
        return mParent;
    return mOwner ? mOwner->rootLayer() : nullptr;
}

widget::TrapHitTestListener* GameControlHelper::trapListener()
{
    // Created on first use; one listener is shared by every ModeTrap layer and lives as long as
    // the helper.
    if (!mTrap)
        mTrap = std::make_unique<widget::TrapHitTestListener>(mOwner);
    return mTrap.get();
}

render::TextureFactory* GameControlHelper::renderToUse() const
{
    if (mRender)
        return mRender;
    // Without a setRender value, this falls back to the running application's renderer, or null
    // when the application is not a GameApplication.
    auto* app = dynamic_cast<framework::GameApplication*>(app::Application::instancePtr());
    return app ? app->render() : nullptr;
}

void GameControlHelper::logMissing(const std::wstring& layerPath) const
{
    CV_LOG_ERROR(L"%s: no layer '%s'\n", mFolderPath, layerPath);
}

CVResultEnum GameControlHelper::LayerRect(const std::wstring& layerPath, math::Rect& rect) const
{
    const base::ImageInfo* info = mFolder ? mFolder->layerInfo(layerPath) : nullptr;
    if (!info)
    {
        logMissing(layerPath);
        return CV_FAIL;
    }
    rect = {info->rect.x, info->rect.y, info->rect.width, info->rect.height};
    return CV_OK;
}

CVResultEnum GameControlHelper::LoadImage(const std::wstring& layerPath, math::Rect& rect, layer::ImageLayer*& out)
{
    out = nullptr;
    const base::ImageInfo* info = mFolder ? mFolder->layerInfo(layerPath) : nullptr;
    if (!info)
    {
        logMissing(layerPath);
        return CV_FAIL;
    }
    std::unique_ptr<render::Image> image;
    // On failure nothing is created and out stays null. The unique_ptr frees any image that was
    // partly returned.
    if (resource::loadImage(renderToUse(), layerPath, mFolder, image) != CV_OK || !image)
    {
        CV_LOG_ERROR(L"%s: cannot load the image of layer '%s'\n", mFolderPath, layerPath);
        return CV_FAIL;
    }
    rect = {info->rect.x, info->rect.y, info->rect.width, info->rect.height};
    auto* created = new layer::ImageLayer(image.release(), true);
    created->SetPosition(rect.x, rect.y);
    // Folder opacity is 0..255 and is clamped before scaling: 128 gives about 0.502, and 300 gives
    // 1.0.
    created->SetOpacity(static_cast<float>(std::clamp(info->opacity, 0, 255)) / 255.0f);
    created->SetListener(mHitListener);
    out = created;
    return CV_OK;
}

void GameControlHelper::place(layer::Layer* created, int mode, layer::Layer* parent, bool onTop)
{
    // ModeAsLoaded changes nothing, so the listener set by LoadImage, or by the caller, remains.
    if (mode == ModeNoHit)
        created->SetHitTestable(false);
    else if (mode == ModeTrap)
        created->SetListener(trapListener());
    // A null parent still records the layer, so it is deleted with the helper even though it is
    // never shown.
    if (parent)
    {
        if (onTop)
            parent->AddChild(created);
        else
            parent->InsertChild(created, 0);
    }
    mLayers.push_back(created);
}

CVResultEnum GameControlHelper::createImage(const std::wstring& layerPath, int mode, layer::Layer* parent, bool onTop,
                                            layer::ImageLayer*& out)
{
    math::Rect rect;
    CV_RETURN_IF_FAILED(LoadImage(layerPath, rect, out));
    // Example: folder rect at (120, 80) under a target at (100, 40) whose parent sits at (0, 0)
    // gives a local position of (20, 40).
    layer::Layer* target = parent ? parent : defaultParent();
    float px = 0.0f;
    float py = 0.0f;
    absolutePosition(target, px, py);
    out->SetPosition(rect.x - px, rect.y - py);
    place(out, mode, target, onTop);
    return CV_OK;
}

CVResultEnum GameControlHelper::CreateImageLayer(const std::wstring& layerPath, int mode, layer::Layer* parent,
                                                 layer::ImageLayer*& out)
{
    return createImage(layerPath, mode, parent, false, out);
}

CVResultEnum GameControlHelper::CreateImageLayerOnTop(const std::wstring& layerPath, int mode, layer::Layer* parent,
                                                      layer::ImageLayer*& out)
{
    return createImage(layerPath, mode, parent, true, out);
}

CVResultEnum GameControlHelper::CreateTextLayer(render::Font* font, const std::wstring& text, int mode,
                                                layer::Layer* parent, layer::TextLayer*& out)
{
    auto* created = new layer::TextLayer(font, text);
    created->SetBlockAlignment(render::BlockCenter, render::BlockCenter);
    render::TextLayoutOptions options;
    options.alignment = render::AlignCenter;
    created->SetOptions(options);
    // Snapping comes after attaching, so the layer already sits under its parent when it is
    // snapped.
    place(created, mode, parent ? parent : defaultParent(), true);
    created->SnapToPixel();
    out = created;
    return CV_OK;
}

CVResultEnum GameControlHelper::CreateFolderLayers(layer::Layer* parent, int mode, std::vector<FolderLayer>& out)
{
    if (!mFolder)
        return CV_FAIL;
    layer::Layer* target = parent ? parent : defaultParent();
    for (int i = 0; i < mFolder->layerCount(); ++i)
    {
        const base::ImageInfo& info = *mFolder->layerAt(i);
        // An image is tried only when the layer has one and it can be reached through the atlas,
        // the layered file or a separate image file. If loading fails, the branch falls through to
        // a hit rectangle of the same size.
        const bool wantsImage = info.hasImage != 0 && (info.inAtlas || info.fromLayeredFile ||
                                                        mFolder->imageFileExists(info.name));
        if (wantsImage)
        {
            layer::ImageLayer* image = nullptr;
            if (createImage(info.name, mode, target, true, image) == CV_OK)
            {
                out.push_back({info.name, image, true});
                continue;
            }
        }
        auto* box = new layer::RectHitLayer(0.0f, 0.0f, info.rect.width, info.rect.height);
        float px = 0.0f;
        float py = 0.0f;
        absolutePosition(target, px, py);
        box->SetPosition(info.rect.x - px, info.rect.y - py);
        box->SetListener(mHitListener);
        place(box, mode, target, true);
        out.push_back({info.name, box, false});
    }
    return CV_OK;
}

void GameControlHelper::adopt(layer::Layer* created)
{
    // Null and already recorded layers are ignored, so releaseLayers deletes each layer exactly
    // once.
    if (created && std::find(mLayers.begin(), mLayers.end(), created) == mLayers.end())
        mLayers.push_back(created);
}

void GameControlHelper::releaseLayers()
{
    std::vector<layer::Layer*> layers;
    // The swap empties mLayers before any delete, so the helper can be refilled straight away and
    // keeps no dangling pointers.
    layers.swap(mLayers);
    // Newest first: a later layer may sit inside an earlier one.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        delete *it;
}

} // namespace gui
