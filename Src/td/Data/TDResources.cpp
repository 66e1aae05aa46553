/*
 * Keeps every sprite set in one vector of owned sets and hands out raw pointers to them. Sets come
 * from three paths: loadFolder cuts one set per top-level group out of a layered image folder,
 * setForPath makes a set from one layered image, and setForRow builds a table row's art from its
 * psd and img columns, reusing a set whose name or picture path already matches. Lookups are
 * linear and return the first match, so a later set with a repeated name is never found. Images
 * load through the render factory when one is set, and files open through the file source.
 */
#include "td/Data/TDResources.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Resource/Image.h"
#include "td/Data/DataFiles.h"

#include <tinyxml2.h>

TDResources::TDResources() = default;
TDResources::~TDResources() = default;

// A source given by setFileSource is used as it stands; otherwise the file manager singleton is
// taken on first use and kept.
file::FileContainer& TDResources::source()
{
    if (!mSource)
        mSource = &file::FileManager::instance();
    return *mSource;
}

std::unique_ptr<file::ImageContainer> TDResources::open(const std::wstring& path)
{
    return file::openImageContainer(source(), path);
}

const std::vector<std::wstring>& TDResources::startupFolders()
{
    static const std::vector<std::wstring> folders = {
        L"td/units/t1units",   L"td/units/t2units", L"td/units/t3units", L"td/towers/artillery",
        L"td/towers/dart",     L"td/towers/cannon", L"td/towers/support", L"td/data/ui_parts",
    };
    return folders;
}

void TDResources::loadStartupFolders()
{
    for (const std::wstring& folder : startupFolders())
        loadFolder(folder);
}

void TDResources::loadFolder(const std::wstring& path)
{
    std::unique_ptr<file::ImageContainer> container = open(path);
    if (!container)
    {
        CV_LOG_ERROR(L"Sprite folder '%s' cannot be opened; it gives no sets\n", path);
        return;
    }
    std::vector<std::wstring> groups;
    (void)container->listFolders(L"", groups, false);
    for (const std::wstring& group : groups)
    {
        auto set = std::make_unique<TDSpriteSet>();
        set->name = L"td/" + group;
        set->imagePath = set->name;
        // Every group is cut from the one container; folder sets do not keep it.
        set->loadAnimations(std::move(container), td::narrow(group), mRender);
        // Taking the container back leaves this set's source null, and the container is destroyed
        // when loadFolder returns.
        container = std::move(set->source);
        mSets.push_back(std::move(set));
    }
}

TDSpriteSet* TDResources::findSet(const std::wstring& name) const
{
    for (const auto& set : mSets)
        if (set->name == name)
            return set.get();
    return nullptr;
}

TDFrameEntry* TDResources::findFrame(const std::wstring& setName, const std::wstring& frameName,
                                     const std::wstring& animation) const
{
    const TDSpriteSet* set = findSet(setName);
    return set ? set->findFrame(frameName, td::narrow(animation)) : nullptr;
}

// A second call for the same path returns the set made by the first, even when that set has no
// frames, so a missing image is opened only once.
TDSpriteSet* TDResources::setForPath(const std::wstring& path)
{
    if (TDSpriteSet* set = findSet(path))
        return set;
    auto set = std::make_unique<TDSpriteSet>();
    set->name = path;
    set->animated = 1;
    if (std::unique_ptr<file::ImageContainer> container = open(path))
        set->loadAnimations(std::move(container), "", mRender);
    else
        CV_LOG_ERROR(L"Sprite image '%s' cannot be opened; its set has no frames\n", path);
    mSets.push_back(std::move(set));
    return mSets.back().get();
}

TDSpriteSet* TDResources::setForRow(const tinyxml2::XMLElement& row)
{
    const char* psdText = row.Attribute("psd");
    const char* imgText = row.Attribute("img");
    const std::string psd = psdText ? psdText : "";
    const std::string img = imgText ? imgText : "";
    // A row with neither column gets no art and creates no set.
    if (psd.empty() && img.empty())
        return nullptr;
    // Example: psd "orc" gives "td/orc", the same name loadFolder gives a group "orc", so such a
    // row reuses that folder set instead of opening a file.
    const std::wstring psdPath = L"td/" + td::widen(psd);
    const std::wstring imgPath = L"td/" + td::widen(img);
    // An empty text takes no part in the match: otherwise every row without a picture would
    // share the art of the first earlier row without one, whatever its own psd.
    for (const auto& set : mSets)
        if ((!psd.empty() && set->name == psdPath) || (!img.empty() && set->imagePath == imgPath))
            return set.get();

    auto set = std::make_unique<TDSpriteSet>();
    set->name = psdPath;
    int id = 0;
    // An id that is missing or not a number leaves 0; the id is only stored in the set and written
    // into the log messages.
    if (const char* idText = row.Attribute("id"))
        tinyxml2::XMLUtil::ToInt(idText, &id);
    set->id = id;
    set->imagePath = imgPath;
    if (!psd.empty())
    {
        set->animated = 1;
        if (std::unique_ptr<file::ImageContainer> container = open(psdPath))
            set->loadAnimations(std::move(container), "", mRender);
        else
            CV_LOG_ERROR(L"Sprite image '%s' of row %d cannot be opened; its set has no frames\n", psdPath, id);
    }
    // Without a render factory no picture loads and nothing is logged, but the set still keeps
    // imgPath, so later rows with the same img match it.
    if (!img.empty() && mRender)
    {
        std::unique_ptr<render::Image> picture;
        if (resource::loadImage(mRender, imgPath, nullptr, picture) == CV_OK)
            set->picture = std::move(picture);
        else
            CV_LOG_ERROR(L"Picture '%s' of row %d cannot be loaded\n", imgPath, id);
    }
    mSets.push_back(std::move(set));
    return mSets.back().get();
}

// Destroys every set, so every set and frame pointer handed out earlier, including the art of
// table records, dangles afterwards.
void TDResources::clear() { mSets.clear(); }
