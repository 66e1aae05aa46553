#pragma once
// Builds a widget's layers from a layered image folder by layer path ("button/b1_normal"): image
// layers at their folder position (made relative to the parent layer they join), text layers
// centred and snapped to pixels, and trap layers that swallow the pointer. The helper owns what it
// creates: the layers are taken out of their parents and deleted with it.
//
//   gui::GameControlHelper ui;
//   if (ui.OpenFolder(L"td/main_menu", screen, screen) != CV_OK) ...   // logged; screen goes on
//   layer::ImageLayer* back = nullptr;
//   ui.CreateImageLayer(L"back", gui::ModeNoHit, nullptr, back);       // behind everything
//   layer::ImageLayer* play = nullptr;
//   ui.CreateImageLayerOnTop(L"button/b2_normal", gui::ModeAsLoaded, nullptr, play);
//
// A layer the folder lacks gives the log line "<folder>: no layer '<path>'" and CV_FAIL with a
// null out layer; the caller goes on without it.

#include "Core/App/ResultCode.h"
#include "Core/Render/MathTypes.h"
#include "Core/Resource/ResourceManager.h"

#include <memory>
#include <string>
#include <vector>

namespace file {
class ImageContainer;
}
namespace layer {
class HitTestListener;
class ImageLayer;
class Layer;
class TextLayer;
} // namespace layer
namespace render {
class BMFont;
class Font;
class TextureFactory;
} // namespace render
namespace widget {
class TrapHitTestListener;
class Widget;
} // namespace widget

namespace gui {

/// How a created layer joins its parent.
enum LayerMode
{
    ModeAsLoaded = 0, // hit tested, with the helper's hit listener
    ModeNoHit = 1,    // not hit-testable
    ModeTrap = 2,     // the helper's trap listener: swallows the pointer
};

/// A layer made for a folder layer by CreateFolderLayers.
struct FolderLayer
{
    std::wstring name;
    layer::Layer* layer;
    bool hasImage; // false: a hit rectangle stands for a layer without an image
};

class GameControlHelper
{
public:
    GameControlHelper();
    GameControlHelper(const GameControlHelper&) = delete;
    GameControlHelper& operator=(const GameControlHelper&) = delete;
    virtual ~GameControlHelper();

    /// Opens the layered folder at path for owner. hitListener goes to created image layers;
    /// parent is the default parent layer (null: the owner's root layer). CV_FAIL, logged, when
    /// the folder cannot be opened or has no layers.
    CVResultEnum OpenFolder(const std::wstring& path, widget::Widget* owner, layer::HitTestListener* hitListener,
                            layer::Layer* parent = nullptr);
    /// Uses an already opened folder (deleted with the helper when owns).
    void Init(file::ImageContainer* folder, widget::Widget* owner, layer::HitTestListener* hitListener,
              layer::Layer* parent, bool owns);
    /// The renderer textures are made with (default: the running application's).
    void setRender(render::TextureFactory* render) { mRender = render; }

    /// An image layer at the folder layer's position (absolute), with the hit listener; rect gets
    /// the layer's rectangle. Not added to any parent and not owned by the helper.
    CVResultEnum LoadImage(const std::wstring& layerPath, math::Rect& rect, layer::ImageLayer*& out);
    /// Loads and adds behind the parent's children (parent null: the default parent). mode: LayerMode.
    CVResultEnum CreateImageLayer(const std::wstring& layerPath, int mode, layer::Layer* parent,
                                  layer::ImageLayer*& out);
    /// Loads and adds above the parent's children.
    CVResultEnum CreateImageLayerOnTop(const std::wstring& layerPath, int mode, layer::Layer* parent,
                                       layer::ImageLayer*& out);
    /// A text layer, block and line alignment centred, added on top and snapped to pixels.
    CVResultEnum CreateTextLayer(render::Font* font, const std::wstring& text, int mode, layer::Layer* parent,
                                 layer::TextLayer*& out);
    /// Every layer of the folder, in its order, at its place on top of parent (null: the default
    /// parent): image layers, or hit rectangles for layers without an image (no image file, or a
    /// box). Layers that cannot be made are logged and skipped.
    CVResultEnum CreateFolderLayers(layer::Layer* parent, int mode, std::vector<FolderLayer>& out);
    /// The rectangle of a folder layer (image or not); CV_FAIL, logged, when it is missing.
    CVResultEnum LayerRect(const std::wstring& layerPath, math::Rect& rect) const;
    /// Takes ownership of a layer made elsewhere (removed from its parent and deleted with the helper).
    void adopt(layer::Layer* layer);
    /// Removes from their parents and deletes every layer the helper made or adopted.
    void releaseLayers();

    file::ImageContainer* folder() const { return mFolder; }
    widget::Widget* owner() const { return mOwner; }
    layer::Layer* defaultParent() const;
    layer::HitTestListener* hitListener() const { return mHitListener; }
    void setHitListener(layer::HitTestListener* listener) { mHitListener = listener; }
    /// The trap listener shared by the helper's trap layers (made on first use).
    widget::TrapHitTestListener* trapListener();
    /// The folder's path as opened, for log lines.
    const std::wstring& folderPath() const { return mFolderPath; }

protected:
    /// Adds a layer to parent with a mode, inserted first (behind) or appended (on top).
    void place(layer::Layer* layer, int mode, layer::Layer* parent, bool onTop);
    /// Logs a missing layer, naming the folder and the layer.
    void logMissing(const std::wstring& layerPath) const;
    render::TextureFactory* renderToUse() const;

private:
    CVResultEnum createImage(const std::wstring& layerPath, int mode, layer::Layer* parent, bool onTop,
                             layer::ImageLayer*& out);

    std::vector<layer::Layer*> mLayers;
    file::ImageContainer* mFolder = nullptr;
    bool mOwnsFolder = false;
    std::wstring mFolderPath;
    widget::Widget* mOwner = nullptr;
    layer::Layer* mParent = nullptr;
    layer::HitTestListener* mHitListener = nullptr;
    std::unique_ptr<widget::TrapHitTestListener> mTrap;
    render::TextureFactory* mRender = nullptr;
};

} // namespace gui
