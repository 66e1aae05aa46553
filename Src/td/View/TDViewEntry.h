#pragma once
// One entry of the battle's per-frame draw lists: a picture placed by a transform, with its colour,
// depth and blend, or a stand-in for a particle emitter. Entries are plain values rebuilt every
// frame; `source` tells tests and diagnostics which object an entry belongs to.

#include "Core/Render/Color4.h"
#include "Core/Render/Transform2D.h"

namespace render {
class Image;
class ParticleSystem;
struct TextureImage;
} // namespace render
class TMobShader;

enum class TDViewEntryKind
{
    Static,    // a layer of the level picture behind everything (and the spot pictures)
    Sorted,    // a "$" layer or a spot icon, sorted with units and towers
    Above,     // a "^" layer, above the ground objects
    Highlight, // the path highlight while a spell is armed
    Unit,
    Shadow,
    Tower,
    Effect,
    Hint,
};

struct TDViewEntry
{
    TDViewEntryKind kind = TDViewEntryKind::Static;
    const void* source = nullptr;
    const render::Image* image = nullptr;
    Color4 color{1.0f, 1.0f, 1.0f, 1.0f};
    Transform2D transform;
    float depth = 0.0f;
    bool additive = false;
    bool flip = false;
    bool opaque = false; // covers its rectangle: drawn with blending off
    TMobShader* shader = nullptr;
    Color4 secondColor{0.0f, 0.0f, 0.0f, 0.0f};
    render::ParticleSystem* emitter = nullptr;
};
