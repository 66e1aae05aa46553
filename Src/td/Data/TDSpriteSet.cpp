/*
 * Cuts a layered image into named animations. loadAnimations walks the fixed list of animation
 * folder names and, for each, collects the layers that sit directly in that folder (under an
 * optional prefix), in layer order; each becomes a frame whose image loads when a render factory
 * is given. frames and findFrame look the lists up by animation name: frames inserts an empty list
 * for an unknown name, while findFrame leaves the map unchanged and returns null.
 */
#include "td/Data/TDSpriteSet.h"

#include "Core/File/ImageContainer.h"
#include "Core/Resource/Image.h"
#include "td/Data/DataFiles.h"

TDSpriteSet::TDSpriteSet() = default;
TDSpriteSet::~TDSpriteSet() = default;

const std::vector<std::string>& TDSpriteSet::animationNames()
{
    static const std::vector<std::string> names = {
        "rotate", "f_00",  "f_01",  "f_02",   "f_03",     "f_04", "f_05",  "f_06",   "f_07", "f_08",
        "f_09",   "f_10",  "f_11",  "f_12",   "f_13",     "f_14", "f_15",  "blast",  "idle", "shot",
        "pivot",  "fire",  "s_point", "",     "base_point", "walk", "death", "special",
    };
    return names;
}

TDFrameList& TDSpriteSet::frames(const std::string& animation) { return animations[animation]; }

TDFrameEntry* TDSpriteSet::findFrame(const std::wstring& frameName, const std::string& animation) const
{
    auto it = animations.find(animation);
    if (it == animations.end())
        return nullptr;
    for (const auto& frame : it->second)
        if (frame->name == frameName)
            return frame.get();
    return nullptr;
}

void TDSpriteSet::loadAnimations(std::unique_ptr<file::ImageContainer> container, const std::string& prefix,
                                 render::TextureFactory* render)
{
    source = std::move(container);
    if (!source)
        return;
    // Every listed name gets an entry, empty when no layer matches, so after loading each listed
    // animation exists in the map.
    for (const std::string& n : animationNames())
    {
        // Example: prefix "orc" and name "walk" give the folder "orc/walk/", so layer "orc/walk/3"
        // matches while "orc/walk/a/3" is skipped for its extra slash. With no prefix and the name
        // "", the folder is "" and only layers without any slash match.
        const std::string folderUtf8 = prefix.empty() ? n : prefix + "/" + n;
        // Normalised with one trailing "/": "" stays "" (layers without a folder), "orc/" stays.
        std::wstring folder = td::widen(folderUtf8);
        if (!folder.empty() && folder.back() != L'/')
            folder += L'/';
        TDFrameList list;
        // Frames follow the layer order of the image (the designers' frame order), which is not
        // the name order a listing gives ("walk/10" sorts before "walk/2").
        for (int i = 0; i < source->layerCount(); ++i)
        {
            const base::ImageInfo* layer = source->layerAt(i);
            if (!layer || layer->name.compare(0, folder.size(), folder) != 0 ||
                layer->name.find(L'/', folder.size()) != std::wstring::npos)
                continue;
            bool seen = false; // a repeated name appears once
            for (const auto& f : list)
                seen = seen || f->name == layer->name;
            if (seen)
                continue;
            auto frame = std::make_unique<TDFrameEntry>();
            std::unique_ptr<render::Image> image;
            // A failed or skipped load still keeps the frame with its rect and name, so frame
            // indices follow the layer order either way.
            if (render && resource::loadImage(render, layer->name, source.get(), image) == CV_OK && image)
            {
                frame->image = image.release();
                frame->ownsImage = 1;
            }
            frame->rect = layer->rect;
            frame->name = layer->name;
            list.push_back(std::move(frame));
        }
        animations[n] = std::move(list);
    }
}
