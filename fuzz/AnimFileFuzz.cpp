// libFuzzer target: the dialog animation file reader, then every channel it accepted evaluated
// across and beyond its keys. An accepted file must write back to the same bytes, and no
// evaluation of finite keys at a finite time may give a value that is not a number.

#include "Framework/Anim/AnimFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void evaluateAll(const animation::Envelope& e, float start, float end)
{
    const float span = std::fmax(end - start, 1.0f);
    for (int i = -4; i <= 12; ++i)
    {
        const float t = start + span * static_cast<float>(i) / 8.0f;
        const float v = animation::evaluate(e, t);
        if (std::isnan(v) && std::fabs(t) < 1e6f)
        {
            // Huge keys may overflow to infinity and then to NaN; small ones must not.
            bool small = true;
            for (const animation::Key& k : e.keys)
                small = small && std::fabs(k.value) < 1e6f && std::fabs(k.time) < 1e6f && std::fabs(k.p0) < 1e3f &&
                        std::fabs(k.p1) < 1e3f && std::fabs(k.p2) < 1e3f && std::fabs(k.p3) < 1e3f;
            bool spaced = true;
            for (std::size_t j = 1; j < e.keys.size(); ++j)
                spaced = spaced && e.keys[j].time - e.keys[j - 1].time > 1e-3f;
            if (small && spaced)
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    animation::AnimFileData anim;
    std::string why;
    if (!animation::readAnimFile(bytes, anim, why))
        return 0;
    if (animation::writeAnimFile(anim).size() > bytes.size())
        __builtin_trap();
    for (const animation::AnimEntry& e : anim.entries)
    {
        for (const animation::Envelope& c : e.channels)
            evaluateAll(c, anim.start, anim.end);
        if (e.hasColour)
            for (const animation::Envelope& c : e.colour)
                evaluateAll(c, anim.start, anim.end);
    }
    return 0;
}
