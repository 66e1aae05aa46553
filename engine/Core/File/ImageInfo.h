#pragma once
// The description of one layer of a layered image: name, rectangle, opacity, stacking index and
// where its pixels live (own image file, a texture atlas, or a `.psd` file). Image containers keep
// one per layer; texture resources derive from it, so a loaded texture carries its layer's data.

#include <cstdint>
#include <string>

namespace base {

/// Four floats: x, y, width, height (pixels for rectangles, texture coordinates for atlas parts).
struct ImageRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const ImageRect&) const = default;
};

class ImageInfo
{
public:
    ImageInfo() = default;
    ImageInfo(const ImageInfo&) = default;
    ImageInfo& operator=(const ImageInfo&) = default;
    virtual ~ImageInfo() = default;

    std::wstring name;               // the layer's full name, "/" separating virtual folders
    std::int32_t opacity = 255;      // 0 to 255
    std::int32_t index = 0;          // stacking index ("ind"), or the record's position in a .psd
    std::uint8_t hasImage = 1;       // 0 for layers that only mark a box or a point
    std::uint8_t fromLayeredFile = 0; // 1 when the pixels live in a .psd file
    std::uint8_t inAtlas = 0;
    std::wstring atlasPath;          // folder path + "/" + atlas file name
    ImageRect atlasRect{0.0f, 0.0f, 1.0f, 1.0f}; // u, v, width, height in texture coordinates
    float scale = 1.0f;
    ImageRect rect;                  // x, y, width, height in image pixels (times the scale)

    /// Copies every field of other (the layer description only, whatever the dynamic types).
    void copyImageInfo(const ImageInfo& other) { *this = other; }
};

} // namespace base
