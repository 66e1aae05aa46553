#pragma once
// Everything the generator writes: plain files, PNG, DDS and PSD pictures, and layered image
// folders (one picture per layer or shared atlases, described by layers.xml).

#include "Surface.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gen {

namespace fs = std::filesystem;

/// Where the data folder and the preview pictures go.
struct Output
{
    fs::path data;
    fs::path preview; // empty: no previews
};

bool writeText(const fs::path& file, const std::string& text);
bool writePng(const fs::path& file, const Surface& s);
/// Uncompressed 32-bit DDS (A8R8G8B8).
bool writeDds(const fs::path& file, const Surface& s);

struct PsdLayer
{
    std::string name;
    int x = 0, y = 0;
    const Surface* image = nullptr;
    int opacity = 255;
};
/// A layered Photoshop file (8-bit RGBA layers, raw channels). Layers are given top to bottom;
/// a transparent bottom record is added because readers skip the bottom-most record.
bool writePsd(const fs::path& file, int width, int height, const std::vector<PsdLayer>& layers);

/// Builds one layered image folder: layer pictures (own files or atlases) and its layers.xml.
class LayeredFolder
{
public:
    /// relPath is relative to the data folder, e.g. "td/main_menu".
    LayeredFolder(const Output& out, std::string relPath, int width, int height, bool keepForPreview = true);

    /// A layer with its own picture file "<name>.png".
    void add(const std::string& name, int x, int y, Surface img, int ind, int opacity = 255);
    /// A layer whose picture is fully transparent (position-only slots).
    void addEmpty(const std::string& name, int x, int y, int w, int h, int ind);
    /// A rectangle without a picture file (a text box).
    void addBox(const std::string& name, int x, int y, int w, int h, int ind);
    /// A point marker (1 x 1 transparent picture).
    void addMarker(const std::string& name, int x, int y, int ind);
    /// A layer whose picture is packed into the folder's atlas "<atlasName>".
    void addAtlased(const std::string& name, int x, int y, Surface img, int ind, const std::string& atlasName);
    /// A second layer that shows the same atlas cell as an earlier atlased layer.
    void addAlias(const std::string& name, const std::string& existing, int ind);

    /// Preview only: a text drawn into the slot (x, y, w, h) the way the game would fill it.
    void previewText(int x, int y, int w, int h, const std::string& text);
    /// Preview only: a picture stretched over (x, y, w, h) (a menu button at its position).
    void previewPicture(int x, int y, int w, int h, const std::string& layer);

    /// Writes atlases, layers.xml and the preview. Returns false on a write error.
    bool finish();

    const std::string& path() const { return relPath_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Layer
    {
        std::string name;
        int x = 0, y = 0, w = 0, h = 0, ind = 0, opacity = 255;
        std::string atlas;
        int aliasOf = -1;
        int ax = 0, ay = 0; // position in its atlas
        std::shared_ptr<Surface> img; // kept for atlases and previews
        bool slot = false;
    };
    bool packAtlas(const std::string& atlasName, int& atlasW, int& atlasH);

    struct Overlay
    {
        int x, y, w, h;
        std::string text;
        std::string layer;
    };
    std::vector<Overlay> overlays_;
    Output out_;
    std::string relPath_;
    int width_, height_;
    bool keep_;
    bool ok_ = true;
    std::vector<Layer> layers_;
};

} // namespace gen
