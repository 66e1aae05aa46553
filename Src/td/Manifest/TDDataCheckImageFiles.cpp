#include "td/Manifest/TDDataCheckImageFiles.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/TextEncoding.h"
#include "Core/Resource/ImageFiles.h"

#include <set>

namespace td::datacheck {
namespace {

const std::wstring kDescription = L"/layers.xml";

bool endsWith(const std::wstring& s, const std::wstring& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

void checkShadowedImageFiles(file::FileContainer& data, DataCheckReport& report)
{
    std::vector<std::wstring> files;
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
            if (layer.inAtlas || layer.fromLayeredFile || !seen.insert(layer.name).second)
                continue;
            const std::wstring stem = folder + L"/" + layer.name;
            const std::vector<int> found = resource::imageFileCandidates(data, stem);
            for (std::size_t k = 1; k < found.size(); ++k)
                report.issues.push_back(DataIssue{true, toNarrow(folder),
                     "layer \"" + toNarrow(layer.name) + "\": \"" +
                         toNarrow(resource::imageFileName(layer.name, found[k])) + "\" is shadowed by \"" +
                         toNarrow(resource::imageFileName(layer.name, found[0])) +
                         "\", which the game loads instead"});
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
    if (!previous.empty())
        (void)files.setDataPath(previous);
}

} // namespace td::datacheck
