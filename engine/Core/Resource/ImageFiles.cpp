/*
 * Answers an image name with files by trying each extension of file::imageExtensions() in order.
 * imageFilesToTry compares that search with the position the caller found, logs shadowed files,
 * and gives the order in which a texture load tries them. imageFileDecodes runs the image loader
 * on one candidate to tell whether it decodes.
 */
#include "Core/Resource/ImageFiles.h"

#include "Core/App/Log.h"
#include "Core/File/Container.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/PathUtil.h"
#include "Core/File/Stream.h"
#include "Core/Resource/ImageLoader.h"

#include <set>

namespace resource {

std::vector<int> imageFileCandidates(file::FileContainer& source, const std::wstring& stem)
{
    const file::ExtensionList& extensions = file::imageExtensions();
    std::vector<int> found;
    for (std::size_t i = 0; i < extensions.size(); ++i)
        if (source.fileExists(stem + extensions[i]))
            found.push_back(static_cast<int>(i));
    return found;
}

std::wstring imageFileName(const std::wstring& stem, int extensionIndex)
{
    const file::ExtensionList& extensions = file::imageExtensions();
    // An out-of-range position gives the stem unchanged.
    if (extensionIndex < 0 || std::size_t(extensionIndex) >= extensions.size())
        return stem;
    return stem + extensions[std::size_t(extensionIndex)];
}

std::wstring imageDecoderExtension(int extensionIndex, const std::wstring& name)
{
    const file::ExtensionList& list = file::imageExtensions();
    // An empty list entry falls back to the extension already in the name.
    if (extensionIndex >= 0 && std::size_t(extensionIndex) < list.size() && !list[std::size_t(extensionIndex)].empty())
        return list[std::size_t(extensionIndex)];
    return file::extensionOf(name);
}

bool imageFileDecodes(file::FileContainer& source, const std::wstring& stem, int extensionIndex)
{
    const std::wstring path = imageFileName(stem, extensionIndex);
    std::unique_ptr<base::Stream> stream = source.openStream(path);
    if (!stream)
        return false;
    CVResultEnum opened = CV_FAIL;
    const std::unique_ptr<render::ImageData> image = render::ImageLoader::instance().create(
        *stream, imageDecoderExtension(extensionIndex, stem), nullptr, &opened, path);
    return image && opened == CV_OK;
}

void logShadowedImageFiles(const std::wstring& stem, const std::vector<int>& candidates)
{
    // The set keeps each shadowed file to one log line per process.
    static std::set<std::wstring> logged; // main thread only, like the texture registry
    // Index 0 is the file in use, so only the later candidates are shadowed.
    for (std::size_t i = 1; i < candidates.size(); ++i)
    {
        const std::wstring shadowed = imageFileName(stem, candidates[i]);
        if (logged.insert(shadowed).second)
            CV_LOG_ERROR(L"image file '%s' is shadowed by '%s', which is found first; it is not used\n", shadowed,
                         imageFileName(stem, candidates[0]));
    }
}

std::vector<int> imageFilesToTry(file::FileContainer& source, const std::wstring& stem, int found)
{
    std::vector<int> all = imageFileCandidates(source, stem);
    // When the search does not put found first, only found is tried and nothing is logged.
    if (all.empty() || all.front() != found)
        return {found};
    logShadowedImageFiles(stem, all);
    // Position 0 is the name as given, so no alternative names are tried for it.
    if (found == 0) // the name as given, not a search
        return {found};
    return all;
}

} // namespace resource
