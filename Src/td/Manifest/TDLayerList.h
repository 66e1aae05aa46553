#pragma once
// A light reader of a layered image's layer list (names, rectangles, atlas names) for checks
// and tools: a folder with "layers.xml", or a ".psd" file (names and group structure only).
// It reads the disk directly and never loads pixels.

#include <filesystem>
#include <string>
#include <vector>

namespace td {

struct LayerRecord
{
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    std::string atlas; // empty: the layer has its own picture file
};

struct LayerList
{
    enum class Source { None, Folder, Psd };
    Source source = Source::None;
    bool readable = false; // false: the description or file could not be parsed
    std::filesystem::path location;
    std::vector<LayerRecord> layers;

    const LayerRecord* find(const std::string& name) const;
    /// Names of the layers directly inside "prefix/" (prefix without the slash; "" for root layers).
    std::vector<std::string> childrenOf(const std::string& prefix) const;
    /// Distinct first path segments that are followed by "/" (real groups), in layer order.
    std::vector<std::string> topGroups(const std::string& prefix = "") const;
};

/// Opens the layered image at data-relative path P the way the engine does: a folder P wins,
/// then "P.psd", then P itself as a .psd file.
LayerList readLayerList(const std::filesystem::path& root, const std::string& path);

/// Names of the layers of a .psd file with their group paths; false when it is not a readable PSD.
bool readPsdLayerNames(const std::filesystem::path& file, std::vector<LayerRecord>& out);

} // namespace td
