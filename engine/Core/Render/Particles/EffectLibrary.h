#pragma once
// The effect library: emitter templates read from one text file (XML, format described in
// EffectLibraryFormat.md beside this header). Reading is separate from loading textures so that
// tools, tests and the fuzzer can parse a library without a renderer.
//
//   render::EffectLibrary lib;
//   if (render::parseEffectLibrary(text, L"td/fx/fx2.fxl", lib) != CV_OK) ...   // logged
//   const render::EmitterTemplate* t = lib.find("hit_fire");

#include "Core/App/ResultCode.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace render {

/// Limits every value read from a library is clamped to; a file can never make an emitter
/// allocate more than kMaxParticlesPerEmitter particles.
struct EffectLimits
{
    /// Live particles of one emitter instance, over all of its streams. Each drawn particle takes
    /// 4 vertices and 6 indices, so one emitter's largest list (6 x 1024 = 6144 indices, 4096
    /// vertices) always fits one page of the 32-bit index cache and of the vertex cache.
    static constexpr std::uint32_t kMaxParticlesPerEmitter = 1024;
    static constexpr std::size_t kMaxStreamsPerEmitter = 8;
    static constexpr std::size_t kMaxEmitters = 4096;
    static constexpr std::size_t kMaxCurveKeys = 16;
    static constexpr float kMaxDuration = 600.0f;    // seconds
    static constexpr float kMaxLife = 60.0f;         // seconds
    static constexpr float kMaxRate = 10000.0f;      // particles per second
    static constexpr float kMaxDistance = 10000.0f;  // map units (speeds, sizes, areas, gravity)
    static constexpr float kMaxPrewarm = 5.0f;       // seconds
};

/// The format version this reader understands.
inline constexpr int kEffectLibraryVersion = 1;
/// The extension of the library file ("fx2" is opened as "fx2.fxl" when the bare name is missing).
inline constexpr const char* kEffectLibraryExtension = ".fxl";

/// A piecewise linear curve over a particle's life (t in 0..1), up to kMaxCurveKeys keys.
struct FloatCurve
{
    std::vector<std::pair<float, float>> keys; // (t, value), t ascending
    float at(float t) const;
};

/// Colour keys, components 0..1 (r, g, b, a).
struct ColorCurve
{
    struct Key
    {
        float t;
        float rgba[4];
    };
    std::vector<Key> keys;
    void at(float t, float out[4]) const;
};

enum class EmitArea : std::uint8_t
{
    Point,
    Ellipse, // filled ellipse of width x height
    Ring,    // the ellipse's outline
    Box,     // width x height rectangle
};

/// One kind of particle of an emitter: one texture, one blend mode.
struct ParticleStream
{
    std::string texture;    // file name in the effect folder
    bool additive = false;  // "intense": drawn with additive blending
    std::uint32_t max = 64; // live particles of this stream
    float rate = 0.0f;      // particles per second while emitting
    std::uint32_t burst = 0; // particles emitted at once when the stream starts
    float start = 0.0f;     // seconds into the emitter's interval
    float end = -1.0f;      // seconds; below 0 = the emitter's duration
    float life = 1.0f;
    float lifeSpread = 0.0f;
    EmitArea area = EmitArea::Point;
    float width = 0.0f;
    float height = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float speed = 0.0f;
    float speedSpread = 0.0f;
    float angle = 90.0f;  // degrees, 0 = +x, 90 = up the screen; the emitter direction adds to it
    float spread = 0.0f;  // degrees, full cone width
    bool radial = false;  // velocity points away from the emitter origin instead of along angle
    float gravityX = 0.0f;
    float gravityY = 0.0f;
    float drag = 0.0f;    // 1/s
    FloatCurve size;      // map units
    float sizeSpread = 0.0f; // fraction
    float aspect = 1.0f;  // width / height of the quad
    ColorCurve color;
    float spin = 0.0f;    // degrees per second
    float spinSpread = 0.0f;
    bool randomRotation = false;
    bool alignToVelocity = false;

    /// The size and colour curves sampled at kTableSize even steps of life (filled by bakeTables,
    /// which the reader calls); colours packed 0xAARRGGBB.
    static constexpr std::size_t kTableSize = 64;
    std::array<float, kTableSize> sizeTable{};
    std::array<std::uint32_t, kTableSize> colorTable{};
    void bakeTables();
};

struct EmitterTemplate
{
    std::string name;
    float duration = 1.0f; // seconds of one interval
    bool loop = false;     // the template's own loop setting
    float prewarm = 0.0f;  // seconds simulated when it starts from stopped
    std::vector<ParticleStream> streams;
};

struct EffectLibrary
{
    /// Templates by name; a later emitter of the same name replaces the earlier.
    std::map<std::string, std::shared_ptr<const EmitterTemplate>> emitters;
    /// Every texture file the streams name, sorted and unique.
    std::vector<std::string> textures;

    const EmitterTemplate* find(const std::string& name) const;
};

/// Parses a library text. A library that cannot be used at all (not XML, no root, a version
/// other than kEffectLibraryVersion) gives CV_FAIL and leaves out empty; a damaged emitter or
/// stream is skipped and out-of-range values are clamped, each with a log line naming
/// nameForLog, and the result is CV_OK.
CVResultEnum parseEffectLibrary(const std::string& text, const std::wstring& nameForLog, EffectLibrary& out);

} // namespace render
