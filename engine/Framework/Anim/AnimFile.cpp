/*
 * Reads and writes the binary animation format: a scene name, start and end times and an entry
 * count. Each entry then has three strings, a one-based parent index, two flags, a colour flag,
 * four optional colour envelopes and ten channel envelopes. ByteReader does the bounded
 * little-endian reads, and readEnvelope and readAnimFile add range, finiteness and order checks.
 * writeAnimFile and putEnvelope emit the fields in exactly the order the readers consume them, so
 * reading back a written file gives the same data.
 */
#include "Framework/Anim/AnimFile.h"

#include "Framework/Anim/ByteReader.h"

#include <cmath>

namespace animation {

namespace {

// Each key is nine 4-byte fields: value, time, shape, p0 to p3 and the two unused floats.
constexpr std::size_t kKeyBytes = 36;
constexpr std::size_t kEnvelopeBytes = 12;
// Three empty strings, four 32-bit fields and ten empty envelopes.
constexpr std::size_t kEntryBytes = 3 * 4 + 4 * 4 + 10 * kEnvelopeBytes;

bool readEnvelope(ByteReader& in, Envelope& out, std::string& why)
{
    std::uint32_t count = 0;
    if (!in.u32(count) || !in.i32(out.pre) || !in.i32(out.post))
        return why = "envelope header cut short", false;
    // Dividing the bytes left, rather than multiplying the count, keeps this test from
    // overflowing; with 100 bytes left at most 2 keys pass, and this is checked before resize
    // allocates anything.
    if (count > in.left() / kKeyBytes)
        return why = "key count " + std::to_string(count) + " exceeds the file", false;
    if (out.pre < BehaviourReset || out.pre > BehaviourLinear || out.post < BehaviourReset || out.post > BehaviourLinear)
        return why = "unknown envelope behaviour", false;
    out.keys.resize(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        Key& k = out.keys[i];
        if (!in.f32(k.value) || !in.f32(k.time) || !in.i32(k.shape) || !in.f32(k.p0) || !in.f32(k.p1) ||
            !in.f32(k.p2) || !in.f32(k.p3) || !in.f32(k.unused[0]) || !in.f32(k.unused[1]))
            return why = "key cut short", false;
        if (!std::isfinite(k.value) || !std::isfinite(k.time) || !std::isfinite(k.p0) || !std::isfinite(k.p1) ||
            !std::isfinite(k.p2) || !std::isfinite(k.p3))
            return why = "key with a value that is not a finite number", false;
        if (k.shape < ShapeTcb || k.shape > ShapeBezier2)
            return why = "unknown key shape " + std::to_string(k.shape), false;
        // Equal times pass, since the keys need only be non-decreasing.
        if (i > 0 && k.time < out.keys[i - 1].time)
            return why = "keys out of time order", false;
    }
    return true;
}

bool readFlag(ByteReader& in, bool& out)
{
    std::uint32_t v = 0;
    if (!in.u32(v))
        return false;
    // Only exactly 1 reads as true; any other value is false and is not an error.
    out = v == 1;
    return true;
}

void putEnvelope(std::vector<std::uint8_t>& out, const Envelope& e)
{
    putU32(out, static_cast<std::uint32_t>(e.keys.size()));
    putU32(out, static_cast<std::uint32_t>(e.pre));
    putU32(out, static_cast<std::uint32_t>(e.post));
    for (const Key& k : e.keys)
    {
        putF32(out, k.value);
        putF32(out, k.time);
        putU32(out, static_cast<std::uint32_t>(k.shape));
        putF32(out, k.p0);
        putF32(out, k.p1);
        putF32(out, k.p2);
        putF32(out, k.p3);
        putF32(out, k.unused[0]);
        putF32(out, k.unused[1]);
    }
}

} // namespace

bool AnimEntry::skipped() const { return object == "null" || object == "screen_res" || layer == "null"; }

bool readAnimFile(const std::vector<std::uint8_t>& bytes, AnimFileData& out, std::string& why)
{
    // out is reset first; after a failure it holds whatever was read up to the fault.
    out = AnimFileData();
    ByteReader in(bytes);
    if (!in.string(out.scene) || !in.f32(out.start) || !in.f32(out.end))
        return why = "header cut short", false;
    if (!std::isfinite(out.start) || !std::isfinite(out.end) || out.end < out.start)
        return why = "start and end times are not an interval", false;
    std::uint32_t count = 0;
    // Every entry takes at least kEntryBytes (148 bytes), so with 300 bytes left any count above 2
    // is refused before the resize.
    if (!in.count(count, kEntryBytes))
        return why = "entry count exceeds the file", false;
    out.entries.resize(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        AnimEntry& e = out.entries[i];
        std::uint32_t parent = 0;
        std::uint32_t colour = 0;
        if (!in.string(e.name) || !in.string(e.object) || !in.string(e.layer) || !in.u32(parent) ||
            !readFlag(in, e.flag1) || !readFlag(in, e.flag2) || !in.u32(colour))
            return why = "entry " + std::to_string(i) + " cut short", false;
        // The parent is stored one-based, with 0 meaning none; with 3 entries the values 0 to 3
        // pass, and 3 becomes index 2.
        if (parent > count)
            return why = "entry " + std::to_string(i) + " names a parent past the entries", false;
        e.hasParent = parent != 0;
        e.parent = parent ? parent - 1 : 0;
        // Colour envelopes are read only when the colour field is exactly 1, and they come before
        // the ten channels.
        e.hasColour = colour == 1;
        if (e.hasColour)
            for (Envelope& c : e.colour)
                if (!readEnvelope(in, c, why))
                    return why = "entry " + std::to_string(i) + ": " + why, false;
        for (Envelope& c : e.channels)
            if (!readEnvelope(in, c, why))
                return why = "entry " + std::to_string(i) + ": " + why, false;
    }
    return true;
}

std::vector<std::uint8_t> writeAnimFile(const AnimFileData& data)
{
    std::vector<std::uint8_t> out;
    putString(out, data.scene);
    putF32(out, data.start);
    putF32(out, data.end);
    putU32(out, static_cast<std::uint32_t>(data.entries.size()));
    for (const AnimEntry& e : data.entries)
    {
        putString(out, e.name);
        putString(out, e.object);
        putString(out, e.layer);
        putU32(out, e.hasParent ? e.parent + 1 : 0);
        putU32(out, e.flag1 ? 1 : 0);
        putU32(out, e.flag2 ? 1 : 0);
        putU32(out, e.hasColour ? 1 : 0);
        if (e.hasColour)
            for (const Envelope& c : e.colour)
                putEnvelope(out, c);
        for (const Envelope& c : e.channels)
            putEnvelope(out, c);
    }
    return out;
}

} // namespace animation
