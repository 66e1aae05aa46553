#pragma once
// TDSpriteSet: a named collection of frames cut from one layered image, grouped into animations
// by the layer folder they sit in ("walk", "death", "f_00".."f_15", marker layers such as
// "s_point", and "" for layers directly in the set's own folder). Sets are built and owned by
// TDResources; a set owns its frames, their images, its picture and its source image.

#include "td/Data/TDFrameEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace file {
class ImageContainer;
}
namespace render {
class Image;
class TextureFactory;
} // namespace render

using TDFrameList = std::vector<std::unique_ptr<TDFrameEntry>>;

class TDSpriteSet
{
public:
    TDSpriteSet();
    ~TDSpriteSet();
    TDSpriteSet(const TDSpriteSet&) = delete;
    TDSpriteSet& operator=(const TDSpriteSet&) = delete;

    /// The frames of an animation; asking for a name that is not there creates an empty list.
    TDFrameList& frames(const std::string& animation);
    /// First frame of the animation whose full layer name equals frameName, or null.
    TDFrameEntry* findFrame(const std::wstring& frameName, const std::string& animation) const;

    /// The animation folders a set reads, in loading order.
    static const std::vector<std::string>& animationNames();

    /// Cuts the animations out of container: for each animation name N, the layers directly in
    /// N (or prefix/N), in the container's layer order. Images load through render (none: frames
    /// without images). The set keeps container as its source.
    void loadAnimations(std::unique_ptr<file::ImageContainer> container, const std::string& prefix,
                        render::TextureFactory* render);

    std::wstring name;
    std::int32_t id = 0;
    std::unique_ptr<render::Image> picture;
    std::uint8_t animated = 0;
    std::wstring imagePath;
    std::unique_ptr<file::ImageContainer> source;
    std::map<std::string, TDFrameList> animations;
};
