#pragma once
// render::Font: the abstract font resource every text draw uses. Fonts are loaded once through
// the resource manager by name and shared through counted handles; a draw never changes a font.

#include "Core/App/ResultCode.h"
#include "Core/Render/Font/TextLayout.h"
#include "Core/Resource/Resource.h"

#include <cstdint>
#include <string_view>

namespace render {

class Graphics;
struct DrawTextParam;

class Font : public resource::Resource
{
public:
    float GetBase() const { return mBase; }
    float GetDescent() const { return mSize - mBase; }
    float GetSize() const { return mSize; }
    float GetLineAdvance() const { return mSize + mLineGap; }
    float GetLineGap() const { return mLineGap; }

    /// With a context, measures and draws text for request; with no context but outSize, only
    /// measures; with neither, does nothing. outSize receives (block width, block height).
    virtual CVResultEnum RenderText(Graphics* context, DrawTextParam* request, std::wstring_view text,
                                    const TextLayoutOptions& options, BlockSize* outSize) = 0;
    virtual bool HasGlyph(std::uint16_t code) const = 0;

protected:
    float mBase = 0.0f;
    float mSize = 0.0f;
    float mLineGap = 0.0f;
};

} // namespace render
