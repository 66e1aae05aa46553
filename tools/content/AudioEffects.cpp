/*
 * Turns a sheet of sound names into 16-bit WAV files by recipe. writeSoundEffects collects the
 * file field of each sheet line, and make() maps each file stem to a mix. A mix is built with
 * mixInto from a few layers: pitched thumps, filtered noise bursts, inharmonic pings, plucked
 * strings and formant cries. Every recipe takes its randomness from Noise seeded by a hash of the
 * file name, so the same name gives the same bytes on every run. Each result is trimmed,
 * normalised to the peak level of its kind and written into the sound folder.
 */
#include "AudioEffects.h"

#include "AudioDsp.h"
#include "AudioMusic.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace gen {
namespace {

using namespace audio;
using Type = Biquad::Type;

// Peak levels by kind, so that effects of one kind sound equally loud.
constexpr double kUiPeak = -6.0;
constexpr double kShotPeak = -3.0;
constexpr double kImpactPeak = -4.0;
constexpr double kHurtPeak = -12.0;
constexpr double kDeathPeak = -9.0;
constexpr double kCoinPeak = -6.0;
constexpr double kSpellPeak = -2.0;

// at is in seconds. into grows with zeros as needed, so recipes can start from an empty Mono and
// layers can begin past its end. Samples are added, never replaced.
void mixInto(Mono& into, const Mono& add, double at, double gain = 1.0)
{
    const std::size_t start = samples(at);
    if (into.size() < start + add.size())
        into.resize(start + add.size(), 0.0f);
    for (std::size_t i = 0; i < add.size(); ++i)
        into[start + i] += static_cast<float>(add[i] * gain);
}

/// A pitched body that drops from hz to hz * drop over its decay (drum, thump, thud).
Mono thump(double hz, double drop, double seconds, double attack = 0.002)
{
    // The oscillator is captured by reference, so its phase carries over from sample to sample.
    // The pitch glides exponentially: cannonShot's 95 Hz with drop 0.35 ends near 33 Hz.
    Osc o;
    return render(seconds, [&](double t) {
        const double f = hz * std::pow(drop, t / seconds);
        return o.sine(f) * decayEnv(t, attack, seconds);
    });
}

/// Filtered noise burst; the filter centre moves from hz0 to hz1.
Mono noiseBurst(std::uint32_t seed, Type type, double hz0, double hz1, double q, double seconds, double attack = 0.002)
{
    // The filter is re-set every sample along hz0 * (hz1/hz0)^(t/seconds), so equal ends give a
    // fixed filter. Example: a sweep from 3400 to 1400 Hz over 0.3 s is at about 2182 Hz at 0.15
    // s.
    Noise n(seed);
    Biquad f;
    return render(seconds, [&](double t) {
        f.set(type, hz0 * std::pow(hz1 / hz0, t / seconds), q);
        return f.run(n.white()) * decayEnv(t, attack, seconds);
    });
}

/// Metallic ping of inharmonic partials (coins, glass, bells).
Mono ping(double hz, const std::vector<double>& ratios, double seconds, double brightness = 1.0)
{
    // Partial k sounds at amplitude 1/(k+1) and decays over seconds / (1 + 0.6k / brightness).
    // With 0.22 s and brightness 1.4, partial k = 2 decays over 0.22 / 1.857, about 0.118 s.
    std::vector<Osc> oscs(ratios.size());
    return render(seconds, [&](double t) {
        float v = 0.0f;
        for (std::size_t k = 0; k < ratios.size(); ++k)
            v += oscs[k].sine(hz * ratios[k]) * decayEnv(t, 0.0008, seconds / (1.0 + k * 0.6 / brightness)) / float(k + 1);
        return v;
    });
}

Mono coin(double hz, std::uint32_t seed)
{
    // A short bright ping, plus a 10 ms tick of high-passed noise at 0.4 for the edge.
    Mono m = ping(hz, {1.0, 1.58, 2.13, 2.76, 3.41}, 0.22, 1.4);
    mixInto(m, noiseBurst(seed, Type::HighPass, 6000, 6000, 0.7, 0.01), 0, 0.4);
    return m;
}

// Each coin gets its own pitch within 0.92..1.12 of hz, its own seed, and a start of i times
// 45..70 ms. Each later coin is 0.12 quieter, so five coins play at 1.0, 0.88, 0.76, 0.64 and
// 0.52.
Mono coins(int count, double hz, std::uint32_t seed)
{
    Noise n(seed);
    Mono m;
    for (int i = 0; i < count; ++i)
        mixInto(m, coin(hz * n.range(0.92, 1.12), seed + i), i * n.range(0.045, 0.07), 1.0 - i * 0.12);
    return m;
}

// ---- towers ----------------------------------------------------------------------------------

Mono bowShot(double pitch, bool fire, std::uint32_t seed)
{
    // The buffer is pre-sized to 0.35 s because pluck writes only inside the existing buffer;
    // mixInto grows it if a later layer runs longer.
    Mono m(samples(0.35), 0.0f);
    pluck(m, 0, 190 * pitch, 0.16, 0.9, 0.7, seed); // the string
    mixInto(m, noiseBurst(seed + 1, Type::BandPass, 3400 * pitch, 1400 * pitch, 4.0, 0.30, 0.03), 0.01, 0.9); // whistle
    Osc w;
    mixInto(m, render(0.26, [&](double t) { return w.sine((2600 - 1800 * t) * pitch) * arEnv(t, 0.03, 0.15, 0.26) * 0.12f; }), 0.01);
    if (fire)
        mixInto(m, noiseBurst(seed + 2, Type::LowPass, 2500, 600, 0.7, 0.3, 0.02), 0.0, 0.6);
    return m;
}

Mono ballistaShot(std::uint32_t seed)
{
    // 0.5 s leaves room for the 0.3 s string, which pluck would otherwise cut off at the buffer's
    // end.
    Mono m(samples(0.5), 0.0f);
    pluck(m, 0, 85, 0.3, 1.0, 0.4, seed);
    mixInto(m, thump(140, 0.5, 0.18), 0.0, 0.9);
    mixInto(m, noiseBurst(seed + 1, Type::BandPass, 900, 500, 2.0, 0.12), 0.0, 0.7);
    mixInto(m, noiseBurst(seed + 2, Type::BandPass, 1800, 800, 3.0, 0.35, 0.05), 0.05, 0.5);
    return m;
}

Mono cannonShot(double size, bool fire, std::uint32_t seed)
{
    // size lowers the pitch and stretches the length together: 1.15 gives 95 / 1.15, about 82.6
    // Hz, over 0.5175 s.
    Mono m = thump(95 / size, 0.35, 0.45 * size, 0.001);
    mixInto(m, noiseBurst(seed, Type::LowPass, 2200, 180, 0.8, 0.35 * size, 0.001), 0.0, 0.9);
    mixInto(m, noiseBurst(seed + 1, Type::HighPass, 3000, 3000, 0.7, 0.015), 0.0, 0.35); // the crack
    if (fire)
        mixInto(m, noiseBurst(seed + 2, Type::BandPass, 700, 2500, 1.0, 0.45, 0.05), 0.04, 0.5);
    return m;
}

Mono mortarShot(std::uint32_t seed)
{
    // The largest cannon body (size 1.5, about 63 Hz over 0.675 s) without fire, plus a rising
    // band that starts at 0.12 s.
    Mono m = cannonShot(1.5, false, seed);
    mixInto(m, noiseBurst(seed + 3, Type::BandPass, 400, 1600, 3.0, 0.5, 0.15), 0.12, 0.4); // the shell rising
    return m;
}

Mono shockShot(std::uint32_t seed)
{
    Osc buzz;
    Noise n(seed);
    // The crackle test and the crackle value draw from one generator in this order, so adding or
    // moving a draw changes every later sample. About 4% of samples carry a spike of up to twice
    // full scale before the envelope.
    Mono m = render(0.4, [&](double t) {
        const float crackle = (n.unit() < 0.04 ? n.white() * 2.0f : 0.0f);
        return (buzz.square(110 + 60 * t, 0.3) * 0.35f + crackle) * decayEnv(t, 0.004, 0.35);
    });
    mixInto(m, thump(120, 0.5, 0.2), 0.0, 0.6);
    return m;
}

Mono flaskThrow(double pitch, std::uint32_t seed)
{
    Mono m = noiseBurst(seed, Type::BandPass, 600 * pitch, 2200 * pitch, 2.0, 0.22, 0.06); // swish
    mixInto(m, ping(1900 * pitch, {1.0, 2.7, 4.1}, 0.12), 0.0, 0.35);                       // glass knock
    Osc b;
    mixInto(m, render(0.18, [&](double t) { return b.sine(300 * pitch + 900 * t) * decayEnv(t, 0.01, 0.15) * 0.3f; }), 0.03);
    return m;
}

Mono lightningShot(std::uint32_t seed)
{
    Noise n(seed);
    Biquad hp;
    hp.set(Type::HighPass, 1500, 0.7);
    // The high-pass is set only once. About 8% of samples pass at full level and the rest at 0.15.
    Mono m = render(0.45, [&](double t) {
        const float spark = n.unit() < 0.08 ? 1.0f : 0.15f;
        return hp.run(n.white()) * spark * decayEnv(t, 0.002, 0.4);
    });
    Osc z;
    mixInto(m, render(0.3, [&](double t) { return z.saw(1800 - 1500 * t) * decayEnv(t, 0.002, 0.25) * 0.25f; }), 0.0);
    return m;
}

Mono plagueShot(std::uint32_t seed)
{
    Mono m;
    Noise n(seed);
    // Six blips 45 ms apart, each with a fresh oscillator and a random base between 180 and 420 Hz
    // that rises 2500 Hz per second.
    for (int i = 0; i < 6; ++i)
    {
        Osc o;
        const double hz = n.range(180, 420);
        mixInto(m, render(0.07, [&](double t) { return o.sine(hz + 2500 * t) * decayEnv(t, 0.005, 0.06); }), i * 0.045, 0.6);
    }
    mixInto(m, noiseBurst(seed + 1, Type::LowPass, 1200, 300, 1.0, 0.35, 0.05), 0.0, 0.5);
    return m;
}

Mono chime(double hz)
{
    Mono m;
    for (int i = 0; i < 3; ++i)
        mixInto(m, ping(hz * std::pow(2.0, (i * 4) / 12.0), {1.0, 2.0, 3.01}, 0.6), i * 0.07, 0.8);
    return m;
}

// ---- impacts -----------------------------------------------------------------------------------

Mono explosion(double size, std::uint32_t seed)
{
    Mono m = thump(70 / size, 0.4, 0.6 * size, 0.001);
    mixInto(m, noiseBurst(seed, Type::LowPass, 3000, 150, 0.7, 0.7 * size, 0.002), 0.0, 1.0);
    Noise n(seed + 7);
    // Eight short debris bursts at random times between 0.05 and 0.45 s. Their own Noise (seed +
    // 7) keeps these times independent of the rumble's noise.
    for (int i = 0; i < 8; ++i) // debris
        mixInto(m, noiseBurst(seed + 10 + i, Type::BandPass, n.range(1500, 4000), 1200, 4.0, 0.04), 0.05 + n.unit() * 0.4, 0.25);
    return m;
}

Mono arrowHit(double pitch, std::uint32_t seed)
{
    Mono m = thump(220 * pitch, 0.6, 0.08);
    mixInto(m, noiseBurst(seed, Type::BandPass, 1800 * pitch, 900, 2.0, 0.06), 0.0, 0.8);
    return m;
}

Mono fireHit(std::uint32_t seed)
{
    Mono m = noiseBurst(seed, Type::BandPass, 400, 3000, 1.0, 0.5, 0.01);
    Noise n(seed + 1);
    for (int i = 0; i < 12; ++i)
        mixInto(m, noiseBurst(seed + 20 + i, Type::HighPass, 4000, 4000, 0.7, 0.008), n.unit() * 0.45, 0.5);
    mixInto(m, thump(90, 0.5, 0.25), 0.0, 0.6);
    return m;
}

Mono glassShatter(std::uint32_t seed)
{
    Noise n(seed);
    Mono m;
    for (int i = 0; i < 10; ++i)
        mixInto(m, ping(n.range(2500, 6500), {1.0, 1.47, 2.31}, n.range(0.08, 0.25)), n.unit() * 0.12, 0.4);
    mixInto(m, noiseBurst(seed + 1, Type::LowPass, 2500, 400, 0.8, 0.3, 0.01), 0.02, 0.6); // the splash
    return m;
}

Mono shockHit(std::uint32_t seed)
{
    Mono m = shockShot(seed);
    mixInto(m, noiseBurst(seed + 5, Type::HighPass, 2500, 2500, 0.7, 0.12), 0.0, 0.5);
    return m;
}

// ---- units ------------------------------------------------------------------------------------

enum class Body { Flesh, Stone, Bone, Spirit, Wing, Fire };

struct UnitVoice
{
    const char* name;
    double pitch; // 1 = man-sized
    Body body;
};

// pitch scales the pitched layers of a unit's hurt and death sounds, and body picks the recipe. A
// name must match the part of the file stem after hurt_ or die_ exactly.
const UnitVoice kUnits[] = {
    {"imp", 1.8, Body::Flesh},          {"goblin", 1.5, Body::Flesh},    {"orc", 0.9, Body::Flesh},
    {"bat", 2.6, Body::Wing},           {"wolf", 1.1, Body::Flesh},      {"troll", 0.6, Body::Flesh},
    {"shaman", 1.2, Body::Flesh},       {"wraith", 1.0, Body::Spirit},   {"drummer", 1.0, Body::Flesh},
    {"spider", 1.6, Body::Flesh},       {"dragon", 0.45, Body::Fire},    {"spiderling", 2.4, Body::Flesh},
    {"sapper", 1.3, Body::Flesh},       {"golem", 0.5, Body::Stone},     {"necromancer", 1.0, Body::Bone},
    {"saboteur", 1.3, Body::Flesh},     {"hexer", 1.1, Body::Flesh},     {"warlock", 0.95, Body::Flesh},
    {"firespirit", 1.4, Body::Fire},    {"ogre", 0.55, Body::Flesh},     {"wyvern", 0.7, Body::Wing},
    {"harpy", 1.7, Body::Wing},         {"skeleton", 1.2, Body::Bone},   {"ghost", 1.0, Body::Spirit},
};

// Linear search by exact name. It returns nullptr for an unknown unit, and make() checks for that
// before dereferencing.
const UnitVoice* unitVoice(const std::string& name)
{
    for (const UnitVoice& u : kUnits)
        if (name == u.name)
            return &u;
    return nullptr;
}

/// A short hit on a unit: a soft thwack whose colour follows the body.
Mono hurt(const UnitVoice& u, std::uint32_t seed)
{
    // Stone, Bone and Spirit have their own recipes, built in immediately invoked lambdas so each
    // can keep a local buffer inside the switch. Flesh, Wing and Fire fall through to the default
    // thud, whose pitch and noise band follow u.pitch.
    switch (u.body)
    {
    case Body::Stone:
        return [&] {
            Mono m = noiseBurst(seed, Type::BandPass, 1600, 900, 3.0, 0.09);
            mixInto(m, thump(160, 0.7, 0.1), 0.0, 0.8);
            return m;
        }();
    case Body::Bone:
        return [&] {
            Mono m = ping(900 * u.pitch, {1.0, 2.3, 3.9}, 0.07);
            mixInto(m, noiseBurst(seed, Type::BandPass, 2500, 2000, 3.0, 0.05), 0.0, 0.6);
            return m;
        }();
    case Body::Spirit:
        return noiseBurst(seed, Type::BandPass, 1200, 500, 1.5, 0.18, 0.03);
    default:
        break;
    }
    Mono m = thump(150 * u.pitch, 0.6, 0.1);
    mixInto(m, noiseBurst(seed, Type::LowPass, 1400 * u.pitch, 500 * u.pitch, 0.8, 0.08), 0.0, 0.8);
    return m;
}

/// A vowel-like cry: a buzz through two formants that slide down as the voice fades.
Mono cry(double hz, double seconds, double slide, std::uint32_t seed, double breath = 0.2)
{
    // Vibrato runs at 6 Hz with 2% depth. Pitch falls linearly to (1 - slide) of hz, so a slide of
    // 0.35 ends at 65%. The formants scale with the square root of hz / 150 and slide down 30% and
    // 35%: at 150 Hz the first moves from 700 to 490 Hz. The release covers the last 60% of the
    // cry.
    Osc o, vib;
    Noise n(seed);
    Biquad f1, f2;
    return render(seconds, [&](double t) {
        const double x = t / seconds;
        const double pitch = hz * (1.0 - slide * x) * (1.0 + 0.02 * vib.sine(6.0));
        f1.set(Type::BandPass, 700 * (1.0 - 0.3 * x) * std::sqrt(hz / 150.0), 4.0);
        f2.set(Type::BandPass, 1200 * (1.0 - 0.35 * x) * std::sqrt(hz / 150.0), 5.0);
        const float src = o.saw(pitch) * 0.8f + n.white() * static_cast<float>(breath);
        return (f1.run(src) + 0.6f * f2.run(src)) * arEnv(t, 0.02, seconds * 0.6, seconds);
    });
}

/// A unit's death: short and soft, a fading cry over a small fall.
Mono death(const UnitVoice& u, std::uint32_t seed)
{
    Mono m;
    // Flesh breaks out to the shared cry and fall below; every other body returns its own mix from
    // inside the switch.
    switch (u.body)
    {
    case Body::Stone:
        mixInto(m, thump(70, 0.5, 0.45), 0.0, 1.0);
        for (int i = 0; i < 7; ++i)
            mixInto(m, noiseBurst(seed + i, Type::BandPass, 800 + 300 * i, 500, 3.0, 0.07), 0.03 + i * 0.045, 0.6);
        return m;
    case Body::Bone:
        for (int i = 0; i < 6; ++i)
            mixInto(m, ping(700 + 230 * ((i * 5) % 7), {1.0, 2.4, 3.7}, 0.08), i * 0.05, 0.6);
        mixInto(m, thump(120, 0.6, 0.15), 0.25, 0.5);
        return m;
    case Body::Spirit:
        m = cry(330 * u.pitch, 0.55, 0.5, seed, 0.8);
        mixInto(m, noiseBurst(seed + 1, Type::BandPass, 2000, 400, 2.0, 0.55, 0.1), 0.0, 0.5);
        return m;
    case Body::Fire:
        m = cry(150 * u.pitch, 0.6, 0.45, seed, 0.3);
        mixInto(m, noiseBurst(seed + 1, Type::LowPass, 1800, 200, 0.7, 0.6, 0.02), 0.0, 0.7);
        return m;
    case Body::Wing:
        m = cry(260 * u.pitch, 0.3, 0.35, seed, 0.15);
        mixInto(m, noiseBurst(seed + 1, Type::BandPass, 900, 500, 1.5, 0.2, 0.02), 0.05, 0.4); // wings folding
        mixInto(m, thump(140, 0.6, 0.1), 0.28, 0.4);
        return m;
    case Body::Flesh:
        break;
    }
    // Smaller units, which have a higher pitch, cry more briefly and fall sooner. Pitch 1.5 gives
    // a cry of about 0.387 s, with the fall at about 0.213 s.
    m = cry(140 * u.pitch, 0.32 + 0.1 / u.pitch, 0.35, seed);
    mixInto(m, thump(110 * std::sqrt(u.pitch), 0.6, 0.14), 0.18 + 0.05 / u.pitch, 0.5); // the fall
    return m;
}

// ---- spells and interface ------------------------------------------------------------------------

Mono meteor(std::uint32_t seed)
{
    // The 0.6 s attack makes a rising whoosh, and the explosion lands at 0.55 s, just before the
    // whoosh reaches full level.
    Mono m = noiseBurst(seed, Type::BandPass, 300, 2500, 1.5, 0.7, 0.6);
    mixInto(m, explosion(1.6, seed + 1), 0.55, 1.2);
    return m;
}

Mono poisonSpell(std::uint32_t seed)
{
    Mono m = noiseBurst(seed, Type::HighPass, 3000, 5000, 0.7, 0.9, 0.2);
    // Lowers the hiss relative to the bubbles mixed in next; the overall level is set later by
    // normalise.
    for (float& v : m)
        v *= 0.4f;
    Noise n(seed + 1);
    for (int i = 0; i < 14; ++i)
    {
        Osc o;
        const double hz = n.range(200, 500);
        mixInto(m, render(0.08, [&](double t) { return o.sine(hz + 1800 * t) * decayEnv(t, 0.004, 0.07); }), n.unit() * 0.8, 0.5);
    }
    return m;
}

Mono rootsSpell(std::uint32_t seed)
{
    Osc o, wob;
    Biquad f;
    f.set(Type::BandPass, 500, 6.0);
    // The wobble's own rate rises from 3.5 to 7.5 Hz over the second. It swings the saw between 30
    // and 80 Hz through a fixed 500 Hz band-pass.
    Mono m = render(1.0, [&](double t) {
        const double hz = 55 + 25 * wob.sine(3.5 + 4 * t);
        return f.run(o.saw(hz)) * arEnv(t, 0.1, 0.4, 1.0);
    });
    mixInto(m, noiseBurst(seed, Type::LowPass, 400, 120, 0.7, 0.9, 0.2), 0.0, 0.8);
    mixInto(m, thump(60, 0.6, 0.4), 0.7, 0.6);
    return m;
}

Mono frostSpell(std::uint32_t seed)
{
    Noise n(seed);
    Mono m;
    for (int i = 0; i < 16; ++i)
        mixInto(m, ping(n.range(2000, 7000), {1.0, 2.76}, n.range(0.2, 0.6)), n.unit() * 0.6, 0.3);
    mixInto(m, noiseBurst(seed + 1, Type::HighPass, 6000, 3000, 0.7, 0.8, 0.05), 0.0, 0.4);
    return m;
}

Mono hymnSpell(std::uint32_t seed)
{
    Mono m;
    const double notes[] = {60, 64, 67, 72};
    // Four cries on notes 60, 64, 67 and 72, 80 ms apart. A slide of 0 holds each pitch steady,
    // and breath 0.05 keeps them nearly free of noise.
    for (int i = 0; i < 4; ++i)
        mixInto(m, cry(noteHz(notes[i]), 1.2, -0.0, seed + i, 0.05), 0.08 * i, 0.6);
    mixInto(m, chime(1046.5), 0.1, 0.4);
    return m;
}

Mono teleport(std::uint32_t seed)
{
    Osc o, vib;
    Mono m = render(0.6, [&](double t) {
        // The pitch rises by a factor of 5 over 0.6 s, from 300 to 1500 Hz, with an 18 Hz shimmer
        // of 3%.
        const double hz = 300 * std::pow(5.0, t / 0.6) * (1 + 0.03 * vib.sine(18));
        return o.sine(hz) * arEnv(t, 0.05, 0.25, 0.6);
    });
    mixInto(m, noiseBurst(seed, Type::BandPass, 1000, 6000, 3.0, 0.6, 0.1), 0.0, 0.6);
    return m;
}

Mono hammerKnocks(std::uint32_t seed)
{
    Mono m;
    // Three knocks 0.14 s apart, each a little lower than the last, then a heavier thud with low
    // noise at 0.45 s.
    for (int i = 0; i < 3; ++i)
    {
        mixInto(m, noiseBurst(seed + i, Type::BandPass, 1500 - 150 * i, 1200, 2.5, 0.06), i * 0.14, 0.8);
        mixInto(m, thump(180 - 20 * i, 0.7, 0.08), i * 0.14, 0.8);
    }
    mixInto(m, thump(90, 0.5, 0.3), 0.45, 1.0);
    mixInto(m, noiseBurst(seed + 9, Type::LowPass, 800, 200, 0.7, 0.3), 0.45, 0.6);
    return m;
}

Mono arpeggio(const std::vector<double>& notes, double step)
{
    Mono m;
    for (std::size_t i = 0; i < notes.size(); ++i)
        mixInto(m, ping(noteHz(notes[i]), {1.0, 2.0, 3.0, 4.2}, 0.5), i * step, 0.7);
    return m;
}

// Opening sweeps up and adds a 660 Hz pluck after 80 ms; closing sweeps down and adds a 440 Hz
// pluck at once. The pluck gets its own 0.2 s buffer because pluck does not grow its target.
Mono swish(bool up, std::uint32_t seed)
{
    Mono m = noiseBurst(seed, Type::BandPass, up ? 700 : 3000, up ? 3000 : 700, 2.0, 0.16, 0.05);
    Mono p(samples(0.2), 0.0f);
    pluck(p, 0, up ? 660 : 440, 0.18, 0.5, 0.5, seed + 1);
    mixInto(m, p, up ? 0.08 : 0.0, 0.7);
    return m;
}

Mono click(std::uint32_t seed)
{
    Osc o;
    Mono m = render(0.05, [&](double t) { return o.sine(1700) * decayEnv(t, 0.0005, 0.03); });
    mixInto(m, noiseBurst(seed, Type::BandPass, 3000, 3000, 1.5, 0.012), 0.0, 0.6);
    mixInto(m, thump(400, 0.7, 0.03), 0.0, 0.5);
    return m;
}

struct Made
{
    Mono sound;
    double peakDb;
};

/// The recipe for a file name of the sheet; false when there is none.
bool make(const std::string& stem, std::uint32_t seed, Made& made)
{
    // is compares the whole stem, while starts tests only a prefix.
    auto is = [&](const char* s) { return stem == s; };
    auto starts = [&](const char* p) { return stem.rfind(p, 0) == 0; };
    // Checks run in order and the first match wins. coins_N reads N with atoi, so coins_3 gives
    // four coins around 2400 + 450 = 2850 Hz. hurt_ and die_ look the unit up first, so an unknown
    // unit reaches the final else and make returns false. teleport is set 3 dB below the spell
    // level.
    if (is("ui_click")) made = {click(seed), kUiPeak};
    else if (is("menu_open")) made = {swish(true, seed), kUiPeak};
    else if (is("menu_close")) made = {swish(false, seed), kUiPeak};
    else if (is("build")) made = {hammerKnocks(seed), kImpactPeak};
    else if (is("upgrade")) made = {arpeggio({72, 76, 79, 84}, 0.08), kUiPeak};
    else if (is("sell")) made = {coins(5, 2600, seed), kCoinPeak};
    else if (is("buy_spot")) { Mono m = coins(2, 2500, seed); mixInto(m, noiseBurst(seed + 3, Type::LowPass, 900, 200, 0.7, 0.25), 0.12, 0.8); made = {m, kCoinPeak}; }
    else if (is("teleport")) made = {teleport(seed), kSpellPeak - 3};
    else if (is("shot_bow_1")) made = {bowShot(1.0, false, seed), kShotPeak};
    else if (is("shot_bow_2")) made = {bowShot(0.92, false, seed), kShotPeak};
    else if (is("shot_bow_3")) made = {bowShot(0.85, false, seed), kShotPeak};
    else if (is("shot_bow_fire")) made = {bowShot(0.95, true, seed), kShotPeak};
    else if (is("shot_ballista")) made = {ballistaShot(seed), kShotPeak};
    else if (is("shot_cannon_1")) made = {cannonShot(1.0, false, seed), kShotPeak};
    else if (is("shot_cannon_2")) made = {cannonShot(1.15, false, seed), kShotPeak};
    else if (is("shot_cannon_fire")) made = {cannonShot(1.1, true, seed), kShotPeak};
    else if (is("shot_mortar")) made = {mortarShot(seed), kShotPeak};
    else if (is("shot_shock")) made = {shockShot(seed), kShotPeak};
    else if (is("shot_flask_1")) made = {flaskThrow(1.0, seed), kShotPeak};
    else if (is("shot_flask_2")) made = {flaskThrow(0.9, seed), kShotPeak};
    else if (is("shot_flask_3")) made = {flaskThrow(0.8, seed), kShotPeak};
    else if (is("shot_lightning")) made = {lightningShot(seed), kShotPeak};
    else if (is("shot_plague")) made = {plagueShot(seed), kShotPeak};
    else if (is("shot_chime")) made = {chime(880), kCoinPeak};
    else if (starts("coins_")) made = {coins(1 + std::atoi(stem.c_str() + 6), 2400 + 150 * std::atoi(stem.c_str() + 6), seed), kCoinPeak};
    else if (is("hit_arrow")) made = {arrowHit(1.0, seed), kImpactPeak};
    else if (is("hit_bolt")) made = {arrowHit(0.6, seed), kImpactPeak};
    else if (is("hit_firearrow")) { Mono m = arrowHit(1.0, seed); mixInto(m, fireHit(seed + 1), 0.0, 0.5); made = {m, kImpactPeak}; }
    else if (is("hit_fire")) made = {fireHit(seed), kImpactPeak};
    else if (is("hit_cannonball")) made = {explosion(1.0, seed), kImpactPeak};
    else if (is("hit_dragonshell")) made = {explosion(1.4, seed), kImpactPeak};
    else if (is("hit_shock")) made = {shockHit(seed), kImpactPeak};
    else if (is("hit_flask")) made = {glassShatter(seed), kImpactPeak};
    else if (is("hit_plague")) made = {plagueShot(seed + 5), kImpactPeak};
    else if (is("hit_spark")) made = {lightningShot(seed + 5), kImpactPeak};
    else if (is("spell_meteor")) made = {meteor(seed), kSpellPeak};
    else if (is("spell_poison")) made = {poisonSpell(seed), kSpellPeak};
    else if (is("spell_roots")) made = {rootsSpell(seed), kSpellPeak};
    else if (is("spell_frost")) made = {frostSpell(seed), kSpellPeak};
    else if (is("spell_hymn")) made = {hymnSpell(seed), kSpellPeak};
    else if (starts("hurt_") && unitVoice(stem.substr(5))) made = {hurt(*unitVoice(stem.substr(5)), seed), kHurtPeak};
    else if (starts("die_") && unitVoice(stem.substr(4))) made = {death(*unitVoice(stem.substr(4)), seed), kDeathPeak};
    else
        return false;
    return true;
}

// Hashes the whole file name, extension included, byte by byte (xor, then multiply), so renaming a
// file changes its sound.
std::uint32_t seedOf(const std::string& name)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

} // namespace

bool writeSoundEffects(const Output& out, const fs::path& sheet)
{
    // An unreadable sheet is reported and fails the run before any file is written.
    std::ifstream in(sheet);
    if (!in)
    {
        std::fprintf(stderr, "fenrow-content: cannot read %s\n", sheet.string().c_str());
        return false;
    }
    std::set<std::string> files;
    std::string line;
    while (std::getline(in, line))
    {
        // Spaces and carriage returns are dropped, so padded fields and CRLF line endings read the
        // same.
        std::string clean;
        for (char c : line)
            if (c != ' ' && c != '\r')
                clean.push_back(c);
        std::istringstream fields(clean);
        std::string tag, file;
        std::getline(fields, tag, ';');
        std::getline(fields, file, ';');
        // Only the first two ;-separated fields count. Lines with an empty tag, a leading #, or no
        // file name are skipped. The set makes each file once, in name order, however often the
        // sheet names it.
        if (!tag.empty() && tag[0] != '#' && !file.empty())
            files.insert(file);
    }

    bool ok = true;
    const fs::path folder = out.data / "td/data/sound";
    for (const std::string& file : files)
    {
        const fs::path path(file);
        if (path.extension() == ".ogg")
            continue; // the result stingers, written with the music
        Made made;
        // Any extension other than .wav, or a stem with no recipe, is reported and marks the run
        // as failed, but the loop goes on.
        if (path.extension() != ".wav" || !make(path.stem().string(), seedOf(file), made))
        {
            std::fprintf(stderr, "fenrow-content: no sound recipe for '%s' (named in %s)\n", file.c_str(), sheet.string().c_str());
            ok = false;
            continue;
        }
        // Trimming comes before normalise, so its fade-out lands on the kept end and the measured
        // peak belongs to the final sound.
        trimTail(made.sound);
        normalise(made.sound, made.peakDb);
        // ok stays on the right of &&, so writing goes on after a failed file.
        ok = writeWav(folder / file, made.sound) && ok;
    }
    return ok;
}

} // namespace gen
