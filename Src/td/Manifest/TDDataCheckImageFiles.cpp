/*
 * Finds, in each folder that holds a layers.xml, the layer pictures present under more than one
 * image extension, and reports what the game does with each extra file. The container overload
 * walks the recursive file list and opens each described folder as an image container. For every
 * distinct layer name it asks the resource code for the files present, and reportShadowed replays
 * the game's load order with imageFileDecodes. The path overload points the global file manager at
 * root, runs the same check through it, then restores the earlier data folder.
 */
#include "td/Manifest/TDDataCheckImageFiles.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/TextEncoding.h"
#include "Core/Resource/ImageFiles.h"

#include <set>
#include <string>
#include <vector>

namespace td::datacheck {
namespace {

const std::wstring kDescription = L"/layers.xml";

bool endsWith(const std::wstring& s, const std::wstring& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What the game does with a layer picture found under several extensions: it loads the first file
// that decodes (a name found as given is the only one it tries); the files before that one are
// refused, the ones after it are shadowed.
void reportShadowed(file::FileContainer& data, const std::wstring& folder, const std::wstring& layer,
                    const std::vector<int>& found, DataCheckReport& report)
{
    const std::wstring stem = folder + L"/" + layer;
    // Candidate 0 is the name exactly as given; when it exists the game tries only that file, so
    // tried is 1. Otherwise it tries every found extension in order.
    const std::size_t tried = found.front() == 0 ? 1 : found.size();
    std::size_t loaded = 0;
    while (loaded < tried && !resource::imageFileDecodes(data, stem, found[loaded]))
        ++loaded;
    // With nothing decodable, loaded becomes found.size(), so no k matches it and every file is
    // reported. Example: found {0,2} with file 0 broken gives "cannot be decoded" for k=0 and
    // "never tried" for k=1.
    if (loaded == tried)
        loaded = found.size(); // nothing the game tries decodes
    auto quoted = [&](std::size_t k) { return "\"" + toNarrow(resource::imageFileName(layer, found[k])) + "\""; };
    for (std::size_t k = 0; k < found.size(); ++k)
    {
        // The file the game loads is the only one left unreported; each of the others becomes one
        // error, keyed by the folder.
        if (k == loaded)
            continue;
        std::string what = quoted(k);
        if (k > loaded)
            what += " is shadowed by " + quoted(loaded) + ", which the game loads instead";
        else if (k >= tried)
            what += " is never tried: the game looks for " + quoted(0) + " only";
        else if (loaded < found.size())
            what += " is found first but cannot be decoded; the game skips it and loads " + quoted(loaded);
        else
            what += " cannot be decoded, and no other file of this picture can be used; the game shows nothing for it";
        report.issues.push_back(DataIssue{true, toNarrow(folder), "layer \"" + toNarrow(layer) + "\": " + what});
    }
}

} // namespace

void checkShadowedImageFiles(file::FileContainer& data, DataCheckReport& report)
{
    std::vector<std::wstring> files;
    // When the listing fails, nothing is reported.
    if (data.listFiles(L"", files, true, true) != CV_OK)
        return;
    for (const std::wstring& description : files)
    {
        if (!endsWith(description, kDescription))
            continue;
        const std::wstring folder = description.substr(0, description.size() - kDescription.size());
        std::unique_ptr<file::ImageContainer> image = file::openImageContainer(data, folder);
        if (!image)
            continue;
        std::set<std::wstring> seen; // a repeated layer name is listed twice but has one picture
        for (int i = 0; i < image->layerCount(); ++i)
        {
            const base::ImageInfo& layer = *image->layerAt(i);
            // Layers marked inAtlas or fromLayeredFile are skipped, and so is any repeat of a name
            // already checked in this folder.
            if (layer.inAtlas || layer.fromLayeredFile || !seen.insert(layer.name).second)
                continue;
            const std::wstring stem = folder + L"/" + layer.name;
            const std::vector<int> found = resource::imageFileCandidates(data, stem);
            if (found.size() > 1)
                reportShadowed(data, folder, layer.name, found, report);
        }
    }
}

void checkShadowedImageFiles(const std::filesystem::path& root, DataCheckReport& report)
{
    file::FileManager& files = file::FileManager::instance();
    const std::wstring previous = files.dataFolder();
    if (files.setDataPath(toWide(root.string())) != CV_OK)
        return;
    checkShadowedImageFiles(files, report);
    // An empty previous folder is not restored, so root stays the data folder after the check.
    if (!previous.empty())
        (void)files.setDataPath(previous);
}

} // namespace td::datacheck
