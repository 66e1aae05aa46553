#pragma once
// The layer list of a layered image as the data check sees it: names, rectangles and atlas names,
// read by the engine's own image containers (a folder with "layers.xml" or a ".psd" file) through
// a file container, so that pack archives serve it as they serve the game. Pixels are never read.

#include <memory>
#include <string>
#include <vector>

namespace file {
class FileContainer;
class ImageContainer;
} // namespace file

namespace td {

struct LayerRecord
{
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    std::string atlas; // file name in the image's folder; empty: the layer has its own picture file
};

struct LayerList
{
    enum class Source { None, Folder, Psd };
    Source source = Source::None;
    bool readable = false; // false: the description or file could not be parsed
    std::vector<LayerRecord> layers;
    /// The container the list was read from (null when there is none).
    std::shared_ptr<const file::ImageContainer> container;

    const LayerRecord* find(const std::string& name) const;
    /// Names of the layers directly inside "prefix/" (prefix without the slash; "" for root layers).
    std::vector<std::string> childrenOf(const std::string& prefix) const;
    /// Distinct first path segments that are followed by "/" (real groups), in layer order.
    std::vector<std::string> topGroups(const std::string& prefix = "") const;
    /// Whether a folder layer's own picture file exists (with one of the engine's image extensions).
    bool hasPictureFile(const LayerRecord& layer) const;
};

/// Opens the layered image at data-relative path P the way the game does (a folder P wins, then
/// "P.psd", then P itself as a .psd file), through source.
LayerList readLayerList(file::FileContainer& source, const std::string& path);

} // namespace td
