/*
 * Builds and searches the flat list of a layered image's layers, whose names are paths joined by
 * "/". readLayerList fills it once from the engine's image container and keeps that container so
 * that hasPictureFile can ask it later. The lookups scan the list in order and never change it.
 */
#include "td/Manifest/TDLayerList.h"

#include "Core/File/ImageContainer.h"
#include "Core/File/PsdFolder.h"
#include "Core/File/TextEncoding.h"

#include <set>

namespace td {

const LayerRecord* LayerList::find(const std::string& name) const
{
    for (const LayerRecord& l : layers)
        if (l.name == name)
            return &l;
    return nullptr;
}

std::vector<std::string> LayerList::childrenOf(const std::string& prefix) const
{
    // An empty prefix matches every name, so only names without any "/" count as root layers.
    const std::string p = prefix.empty() ? "" : prefix + "/";
    std::vector<std::string> out;
    for (const LayerRecord& l : layers)
        if (l.name.compare(0, p.size(), p) == 0 && l.name.find('/', p.size()) == std::string::npos)
            out.push_back(l.name);
    return out;
}

// Layers "a/x", "a/y/z" and "e" give ["a"] for prefix "" and ["y"] for prefix "a"; a layer
// directly inside the prefix adds no group.
std::vector<std::string> LayerList::topGroups(const std::string& prefix) const
{
    const std::string p = prefix.empty() ? "" : prefix + "/";
    std::vector<std::string> out;
    for (const LayerRecord& l : layers)
    {
        if (l.name.compare(0, p.size(), p) != 0)
            continue;
        const size_t slash = l.name.find('/', p.size());
        if (slash == std::string::npos)
            continue;
        const std::string g = l.name.substr(p.size(), slash - p.size());
        bool seen = false;
        // A linear scan rather than a set, so that groups keep the order in which their first
        // layer appears.
        for (const std::string& o : out)
            seen = seen || o == g;
        if (!seen)
            out.push_back(g);
    }
    return out;
}

bool LayerList::hasPictureFile(const LayerRecord& layer) const
{
    // False whenever the list was read from no container.
    return container && container->imageFileExists(toWide(layer.name));
}

LayerList readLayerList(file::FileContainer& source, const std::string& path)
{
    LayerList list;
    std::shared_ptr<file::ImageContainer> image = file::openImageContainer(source, toWide(path));
    // A path that opens no container yields Source::None, readable false and no layers.
    if (!image)
        return list;
    // Any container that is not a PsdFolder counts as a .psd file.
    list.source = dynamic_cast<const file::PsdFolder*>(image.get()) ? LayerList::Source::Folder : LayerList::Source::Psd;
    list.readable = image->isValid();
    // The container's order lists a repeated name once more; the game finds the first.
    const std::wstring folderRoot = image->getRootPath();
    std::set<std::wstring> seen;
    for (int i = 0; i < image->layerCount(); ++i)
    {
        const base::ImageInfo* info = image->layerAt(i);
        // A missing entry is skipped, and a name already seen keeps its first record, matching the
        // layer the game finds.
        if (!info || !seen.insert(info->name).second)
            continue;
        LayerRecord record;
        record.name = toNarrow(info->name);
        record.x = static_cast<int>(info->rect.x);
        record.y = static_cast<int>(info->rect.y);
        record.width = static_cast<int>(info->rect.width);
        record.height = static_cast<int>(info->rect.height);
        if (info->inAtlas)
        {
            // An atlas inside the image's own folder is stored relative to it; one elsewhere keeps
            // its full path.
            const bool inFolder = info->atlasPath.compare(0, folderRoot.size(), folderRoot) == 0;
            record.atlas = toNarrow(inFolder ? info->atlasPath.substr(folderRoot.size()) : info->atlasPath);
        }
        list.layers.push_back(std::move(record));
    }
    // Moved only after the loop, because the loop still reads through image.
    list.container = std::move(image);
    return list;
}

} // namespace td
