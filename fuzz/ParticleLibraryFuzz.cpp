// libFuzzer target: the effect library reader, then a few seconds of every emitter it produced,
// playing, finishing and drawn into quad lists. Whatever the input, no emitter may hold more than
// the per-emitter particle limit and every quad must be finite.

#include "Core/Render/Particles/EffectLibrary.h"
#include "Core/Render/Particles/ParticleEmitter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    render::EffectLibrary lib;
    if (render::parseEffectLibrary(text, L"fuzz.fxl", lib) != CV_OK)
        return 0;
    std::vector<render::ParticleList> lists;
    std::vector<render::ParticleQuad> quads;
    std::size_t emitters = 0;
    for (const auto& [name, tmpl] : lib.emitters)
    {
        if (++emitters > 8)
            break; // keep each input fast
        render::ParticleEmitter e(tmpl, {}, nullptr);
        e.SetDirection(33.0f);
        e.SetState(render::ParticleEmitter::Playing);
        for (int frame = 0; frame < 12; ++frame)
        {
            if (frame == 6)
                e.SetState(render::ParticleEmitter::Finishing);
            e.SetPosition({static_cast<float>(frame) * 7.0f, 3.0f}, frame % 2);
            e.Update(frame == 0 ? 1.0f : 0.05f);
            if (e.particleCount() > render::EffectLimits::kMaxParticlesPerEmitter)
                __builtin_trap();
            lists.clear();
            quads.clear();
            e.buildLists(lists, quads);
            for (const render::ParticleQuad& q : quads)
                for (const render::ParticleCorner& c : q.corner)
                    if (!std::isfinite(c.x) || !std::isfinite(c.y))
                        __builtin_trap();
        }
    }
    return 0;
}
