#pragma once
// The animation file of a dialog effect (format in AnimFormat.md): a scene with a start and end
// time and entries, each an object's layer with ten keyed channels (position x, y, z, rotation
// y, x, z, scale x, y, z, dissolve) and optional colour channels. Reading checks every length,
// count and value; a damaged file is refused as a whole with a reason.
//
//   animation::AnimFileData anim;
//   std::string why;
//   if (!animation::readAnimFile(bytes, anim, why)) CV_LOG_ERROR(L"...%S\n", why.c_str());

#include "Framework/Anim/Envelope.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lightwave {
struct Mesh;
}

namespace animation {

/// The ten channels in file order.
enum Channel
{
    ChannelPositionX = 0,
    ChannelPositionY,
    ChannelPositionZ,
    ChannelRotationY,
    ChannelRotationX,
    ChannelRotationZ,
    ChannelScaleX,
    ChannelScaleY,
    ChannelScaleZ,
    ChannelDissolve,
    ChannelCount
};

struct AnimEntry
{
    std::string name;
    std::string object;
    std::string layer;
    bool hasParent = false;
    std::uint32_t parent = 0;
    bool flag1 = false;
    bool flag2 = false;
    bool hasColour = false;
    std::array<Envelope, 4> colour; // red, green, blue, tint
    std::array<Envelope, ChannelCount> channels;
    const lightwave::Mesh* mesh = nullptr; // resolved at load; none for skipped entries

    /// Entries for "null" or "screen_res" objects and "null" layers drive nothing.
    bool skipped() const;
};

struct AnimFileData
{
    std::string scene;
    float start = 0.0f;
    float end = 0.0f;
    std::vector<AnimEntry> entries;
};

/// Reads an animation file; false with a reason for short or damaged data, counts the data cannot
/// hold, unknown shapes or behaviours, values that are not finite, keys out of time order, or a
/// scene whose end is before its start.
bool readAnimFile(const std::vector<std::uint8_t>& bytes, AnimFileData& out, std::string& why);
/// The file bytes for data (the content generator and the tests write files with it).
std::vector<std::uint8_t> writeAnimFile(const AnimFileData& data);

} // namespace animation
