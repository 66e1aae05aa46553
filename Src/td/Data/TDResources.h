#pragma once
// TDResources: the sprite registry. Builds sprite sets from the sprite folders at start-up (one set
// per top-level group, named "td/" + group), on demand for a layered image path, and for the rows
// of the game tables; finds frames by set, animation and name. Sets live until clear (when the
// battle map object goes) or the registry's destruction.

#include "Core/App/Singletone.h"
#include "td/Data/TDSpriteSet.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}
namespace file {
class FileContainer;
}

class TDResources : public base::Singletone<TDResources>
{
public:
    TDResources();
    ~TDResources() override;

    /// Where pictures load through; without one, frames and pictures have no images (tools).
    void setRender(render::TextureFactory* render) { mRender = render; }
    /// Where layered images are opened from (the file manager unless set).
    void setFileSource(file::FileContainer* source) { mSource = source; }

    /// One folder set per top-level group of the layered image folder at path.
    void loadFolder(const std::wstring& path);
    /// The eight sprite folders of the game, in their fixed order.
    void loadStartupFolders();
    static const std::vector<std::wstring>& startupFolders();

    /// First set whose name equals name, or null.
    TDSpriteSet* findSet(const std::wstring& name) const;
    TDFrameEntry* findFrame(const std::wstring& setName, const std::wstring& frameName,
                            const std::wstring& animation) const;
    /// The set named path, created and loaded from the layered image at path on first request
    /// (a path that names no image gives a set without frames).
    TDSpriteSet* setForPath(const std::wstring& path);
    /// The art of a table row ("psd" and "img" columns, both under "td/"), or null without either.
    TDSpriteSet* setForRow(const tinyxml2::XMLElement& row);
    void clear();

    const std::vector<std::unique_ptr<TDSpriteSet>>& sets() const { return mSets; }

private:
    file::FileContainer& source();
    std::unique_ptr<file::ImageContainer> open(const std::wstring& path);

    std::vector<std::unique_ptr<TDSpriteSet>> mSets;
    render::TextureFactory* mRender = nullptr;
    file::FileContainer* mSource = nullptr;
};
