/*
 * Synthesises the game's music: five looping background tracks and two short victory and defeat
 * stingers, each rendered into a stereo buffer and written as an Ogg file. writeMusic lists the
 * Song recipes, and compose turns one into a mix. It builds melody phrases with makePhrase, then
 * adds per-bar pads, bass, arpeggio and drums. Every note comes from a small instrument function
 * that renders it into a Mono buffer, and the Mixer places it at a frame offset with a gain, a pan
 * and a reverb send. Mixer::finish adds the reverb before normalise scales the result, and all
 * random choices come from Noise objects built from fixed seeds.
 */
#include "AudioMusic.h"

#include "AudioDsp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace gen {
namespace {

using namespace audio;
using Type = Biquad::Type;

// Picks which instrument function leadNote uses for the melody.
enum class Lead { Flute, Pluck, Brass, Bell };
// Picks the drum pattern compose lays under each bar; Battle also switches the bass line to eighth
// notes.
enum class Drums { None, Soft, March, Battle };

// compose lays the melody in bars / 4 four-bar phrases, so any bars past a multiple of four get
// chords, bass and drums but no lead.
struct Song
{
    const char* file;
    int bpm;      // 44100 * 60 / bpm is a whole number, so bars fall on samples exactly
    int bars;
    int root;     // MIDI note of the key's tonic
    std::vector<int> scale;
    // Indexed modulo its size, so an eight-entry progression plays twice over a 16-bar song.
    std::vector<int> progression; // scale degree of each bar's chord, repeated
    Lead lead;
    Drums drums;
    bool arpeggio;
    std::uint32_t seed;
    bool loop = true;
    double reverb = 0.25;
};

const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};

/// The note of a scale degree (degrees past 6 climb octaves; negative ones fall).
int degreeNote(const Song& s, int degree)
{
    const int size = static_cast<int>(s.scale.size());
    // Floor division, so negative degrees land in the octave below: with seven notes, degree -3
    // gives octave -1 and index 4, and degree 9 gives octave 1 and index 2.
    const int octave = degree >= 0 ? degree / size : -((-degree + size - 1) / size);
    return s.root + 12 * octave + s.scale[degree - octave * size];
}

/// Where the notes go: a stereo bed (wrapped at the loop length when the song loops) and a send
/// into the reverb.
class Mixer
{
public:
    Mixer(std::size_t frames, bool wrap) : bed(frames), send(frames, 0.0f), wrap_(wrap) {}

    void add(const Mono& note, std::size_t at, double gain, double pan, double reverb)
    {
        // Equal-power pan: pan -1 sends everything left, 0 gives each side gain × 0.707, and +1
        // sends everything right.
        const float l = static_cast<float>(gain * std::sqrt(0.5 * (1.0 - pan)));
        const float r = static_cast<float>(gain * std::sqrt(0.5 * (1.0 + pan)));
        for (std::size_t i = 0; i < note.size(); ++i)
        {
            std::size_t k = at + i;
            // For a loop, a note ringing past the end is wrapped onto the start so it carries on
            // when the file repeats; otherwise the overflow is dropped.
            if (k >= bed.frames())
            {
                if (!wrap_)
                    break;
                k %= bed.frames();
            }
            bed.left[k] += note[i] * l;
            bed.right[k] += note[i] * r;
            // The send is mono and unpanned, scaled by both gain and the reverb amount; finish
            // turns it into stereo reverb.
            send[k] += static_cast<float>(note[i] * gain * reverb);
        }
    }

    /// Adds the reverb of the send; a loop is run through twice so the echoes of its end sound at
    /// its start.
    void finish(double room)
    {
        Reverb rev(room, 0.35);
        // On a loop the first pass only fills the reverb with the song's end and its output is
        // discarded, so the second pass starts with that tail already ringing.
        const int passes = wrap_ ? 2 : 1;
        for (int p = 0; p < passes; ++p)
            for (std::size_t i = 0; i < bed.frames(); ++i)
            {
                float l, r;
                rev.process(send[i], l, r);
                if (p == passes - 1)
                {
                    bed.left[i] += l;
                    bed.right[i] += r;
                }
            }
    }

    Stereo bed;
    Mono send;

private:
    bool wrap_;
};

// ---- instruments ---------------------------------------------------------------------------------

Mono flute(double hz, double seconds, std::uint32_t seed)
{
    Osc o, o2, vib;
    Noise n(seed);
    Biquad breath;
    breath.set(Type::BandPass, hz * 2.0, 2.0);
    // Rendered 0.12 s past the note so the release is not cut off.
    const double length = seconds + 0.12;
    return render(length, [&](double t) {
        // Vibrato of ±0.6 % at 5.2 Hz starts only after 0.18 s, keeping the onset steady.
        const double v = 1.0 + (t > 0.18 ? 0.006 * vib.sine(5.2) : 0.0);
        const float tone = o.sine(hz * v) + 0.22f * o2.sine(2.0 * hz * v);
        // Breath is white noise band-passed around the second harmonic, mixed in at a quarter.
        return (tone + breath.run(n.white()) * 0.25f) * arEnv(t, 0.05, 0.12, length) * 0.5f;
    });
}

Mono brass(double hz, double seconds)
{
    Osc a, b;
    Biquad f;
    const double length = seconds + 0.08;
    return render(length, [&](double t) {
        // The cutoff opens from 1.5 × hz to 5.5 × hz over the first 0.08 s, then holds; a 220 Hz
        // note sweeps from 330 Hz to 1210 Hz. The filter is set every sample because the cutoff
        // moves.
        f.set(Type::LowPass, hz * (1.5 + 4.0 * std::min(1.0, t / 0.08)), 0.9);
        return f.run(0.5f * (a.saw(hz) + b.saw(hz * 1.004))) * arEnv(t, 0.03, 0.08, length) * 0.6f;
    });
}

Mono pluckNote(double hz, double seconds, std::uint32_t seed)
{
    // 0.6 s longer than the note so the string rings on after it.
    Mono m(samples(seconds + 0.6), 0.0f);
    pluck(m, 0, hz, seconds + 0.6, 0.6, 0.55, seed);
    return m;
}

Mono bell(double hz, double seconds)
{
    Osc c, mod;
    // At least 1.2 s long, so short bell notes still decay fully.
    const double length = std::max(seconds, 1.2);
    return render(length, [&](double t) {
        // Phase modulation: a modulator at 3.5 × hz, whose depth decays within a fraction of a
        // second, pushes the carrier's phase, so the bright attack settles into a plain sine.
        c.phase += 2.0 * decayEnv(t, 0.001, 0.6) * mod.sine(hz * 3.5) * 0.02;
        return c.sine(hz) * decayEnv(t, 0.002, length) * 0.45f;
    });
}

Mono pad(double hz, double seconds)
{
    Osc a, b, c;
    Biquad f;
    // Cutoff at five times the pitch, capped at 2200 Hz.
    f.set(Type::LowPass, std::min(2200.0, hz * 5.0), 0.7);
    const double length = seconds + 0.3;
    return render(length, [&](double t) {
        // Two saws detuned ±0.3 % plus a triangle an octave below.
        return f.run((a.saw(hz * 0.997) + b.saw(hz * 1.003) + c.triangle(hz * 0.5)) / 3.0f) * arEnv(t, 0.35, 0.4, length) * 0.5f;
    });
}

Mono bassNote(double hz, double seconds)
{
    Osc s, w;
    Biquad f;
    const double length = seconds + 0.03;
    return render(length, [&](double t) {
        // The saw's cutoff starts near 1150 Hz and decays toward 250 Hz, while the sine carries
        // the fundamental.
        f.set(Type::LowPass, 250 + 900 * decayEnv(t, 0.002, 0.25), 1.0);
        return (s.sine(hz) * 0.7f + f.run(w.saw(hz)) * 0.5f) * arEnv(t, 0.006, 0.03, length);
    });
}

Mono drum(const char* kind, std::uint32_t seed)
{
    Noise n(seed);
    Osc o;
    Biquad f;
    // Any kind other than kick, snare, hat or tom takes the timpani branch in the loop, with the
    // default 0.3 s length and the 600 Hz low-pass.
    std::string k(kind);
    double length = 0.3;
    if (k == "kick")
        length = 0.35;
    else if (k == "hat")
        length = 0.05;
    else if (k == "timpani")
        length = 1.0;
    Mono m(samples(length));
    if (k == "hat")
        f.set(Type::HighPass, 7000, 0.7);
    else if (k == "snare")
        f.set(Type::BandPass, 2000, 0.8);
    else
        f.set(Type::LowPass, 600, 0.7);
    for (std::size_t i = 0; i < m.size(); ++i)
    {
        const double t = double(i) / kRate;
        // The kick's pitch falls from 135 Hz toward 45 Hz; the tom's falls from 135 Hz toward 95
        // Hz.
        if (k == "kick")
            m[i] = o.sine(45 + 90 * std::exp(-t * 30)) * decayEnv(t, 0.001, 0.32);
        else if (k == "snare")
            m[i] = (f.run(n.white()) * 0.9f + o.sine(190) * 0.4f) * decayEnv(t, 0.001, 0.16);
        else if (k == "hat")
            m[i] = f.run(n.white()) * decayEnv(t, 0.0005, 0.045) * 0.5f;
        else if (k == "tom")
            m[i] = o.sine(95 + 40 * std::exp(-t * 15)) * decayEnv(t, 0.001, 0.28);
        else // timpani
            m[i] = (o.sine(73 + 8 * std::exp(-t * 8)) + f.run(n.white()) * 0.2f) * decayEnv(t, 0.003, 0.9);
    }
    return m;
}

Mono leadNote(Lead lead, double hz, double seconds, std::uint32_t seed)
{
    switch (lead)
    {
    case Lead::Flute:
        return flute(hz, seconds, seed);
    case Lead::Pluck:
        return pluckNote(hz, seconds, seed);
    case Lead::Brass:
        return brass(hz, seconds);
    case Lead::Bell:
        return bell(hz, seconds);
    }
    // Reached only for a value outside the four enumerators; the empty note adds nothing in
    // Mixer::add.
    return {};
}

// ---- composition -----------------------------------------------------------------------------------

struct Note
{
    double beat;   // from the phrase's start
    double length; // in beats
    int degree;
};

/// A four-bar phrase: rhythm from a small stock of bar patterns, pitches that follow the chords
/// on strong beats and step between them, ending on the chord's root.
std::vector<Note> makePhrase(const Song& s, int firstBar, Noise& rng, bool cadence)
{
    // Each pattern is a list of (start beat, length in beats) pairs that fill one four-beat bar;
    // entry 3 is always used for the phrase's last bar.
    static const std::vector<std::vector<std::pair<double, double>>> kRhythms = {
        {{0, 1}, {1, 1}, {2, 1.5}, {3.5, 0.5}},
        {{0, 1.5}, {1.5, 0.5}, {2, 2}},
        {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 1}, {3, 1}},
        {{0, 2}, {2, 1}, {3, 1}},
        {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
    };
    std::vector<Note> notes;
    // The line starts one octave (7 degrees) above the first chord's root.
    int degree = s.progression[firstBar % s.progression.size()] + 7;
    for (int bar = 0; bar < 4; ++bar)
    {
        const int chord = s.progression[(firstBar + bar) % s.progression.size()];
        const bool last = bar == 3;
        const auto& rhythm = last ? kRhythms[3] : kRhythms[rng.below(static_cast<int>(kRhythms.size()))];
        for (std::size_t k = 0; k < rhythm.size(); ++k)
        {
            // Strong means on beat 1 or beat 3 of the bar.
            const bool strong = rhythm[k].first == 0.0 || rhythm[k].first == 2.0;
            if (strong)
            {
                // the chord tone nearest to where the line is
                int best = degree, bestDistance = 100;
                // The candidates are the triad in the two octaves above the root, and strict <
                // keeps the first of any tie. With degree 10 and chord 3 the candidates are 10,
                // 17, 12, 19, 14 and 21, so 10 is kept.
                for (int tone : {chord, chord + 2, chord + 4})
                    for (int octave : {7, 14})
                        if (std::abs(tone + octave - degree) < bestDistance)
                        {
                            bestDistance = std::abs(tone + octave - degree);
                            best = tone + octave;
                        }
                degree = best;
            }
            else
                degree += rng.below(2) ? 1 : -1;
            // Keeps the line between degrees 5 and 15.
            degree = std::clamp(degree, 5, 15);
            // Set after the clamp, so the cadence always lands on the chord root an octave up.
            if (last && k == 0 && cadence)
                degree = chord + 7;
            // Beats count from the phrase's start: offset 1.5 in its third bar is stored as beat
            // 9.5.
            notes.push_back({bar * 4 + rhythm[k].first, rhythm[k].second, degree});
        }
    }
    return notes;
}

Stereo compose(const Song& s)
{
    // At 126 bpm a beat is 21000 frames and a bar 84000, so 24 bars make 2,016,000 frames. A loop
    // is exactly that long, and a one-shot gets a 2.5 s tail.
    const std::size_t beatFrames = static_cast<std::size_t>(kRate) * 60 / static_cast<std::size_t>(s.bpm);
    const double beatSeconds = double(beatFrames) / kRate;
    const std::size_t barFrames = beatFrames * 4;
    const std::size_t frames = barFrames * static_cast<std::size_t>(s.bars) + (s.loop ? 0 : samples(2.5));
    Mixer mix(frames, s.loop);
    Noise rng(s.seed);
    // Beats beyond 4 spill into the following bars, so at(p * 4, 9.5) lands 9.5 beats into phrase
    // p.
    auto at = [&](int bar, double beat) { return bar * barFrames + static_cast<std::size_t>(beat * beatFrames); };

    // Melody: phrases A A' B A (and so on for longer songs); A' keeps A's rhythm with a new end.
    std::vector<std::vector<Note>> phrases;
    const int phraseCount = s.bars / 4;
    Noise melodyRng(s.seed + 1);
    // Both draw from the same melodyRng, so b depends on a being made first.
    const std::vector<Note> a = makePhrase(s, 0, melodyRng, true);
    const std::vector<Note> b = makePhrase(s, 8, melodyRng, true);
    for (int p = 0; p < phraseCount; ++p)
    {
        const int shape = p % 4;
        // The first four phrases reuse b in slot 2; later ones get a fresh phrase built against
        // their own bars' chords.
        if (shape == 2)
            phrases.push_back(p >= 4 ? makePhrase(s, p * 4, melodyRng, true) : b);
        else if (shape == 1)
        {
            std::vector<Note> variant = a;
            for (Note& n : variant)
                if (n.beat >= 8)
                    n.degree += (n.beat >= 12 ? 0 : 2);
            phrases.push_back(variant);
        }
        else
            phrases.push_back(a);
    }
    // the intro bar of a loop stays quieter: the lead rests in the first phrase of long songs
    for (int p = 0; p < phraseCount; ++p)
    {
        if (s.bars >= 24 && p == 0)
            continue;
        for (const Note& n : phrases[p])
        {
            const double hz = noteHz(degreeNote(s, n.degree));
            // Seeds vary with phrase and beat, so repeated notes are not identical; 95 % of the
            // length leaves a short gap between notes.
            mix.add(leadNote(s.lead, hz, n.length * beatSeconds * 0.95, s.seed + p * 31 + static_cast<std::uint32_t>(n.beat * 4)),
                    at(p * 4, n.beat), 0.55, 0.1, 0.5);
        }
    }

    for (int bar = 0; bar < s.bars; ++bar)
    {
        const int chord = s.progression[bar % s.progression.size()];
        // harmony: the chord held through the bar
        for (int k = 0; k < 3; ++k)
        {
            // Stacks the triad from the chord, a third and a fifth above it, panned left, right
            // and centre.
            const double hz = noteHz(degreeNote(s, chord + 2 * k));
            mix.add(pad(hz, 4 * beatSeconds), at(bar, 0), 0.22, k == 0 ? -0.5 : (k == 1 ? 0.5 : 0.0), 0.6);
        }
        // bass
        const double root = noteHz(degreeNote(s, chord - 14));
        const double fifth = noteHz(degreeNote(s, chord - 10));
        // Battle plays eighth notes, with the fourth and eighth on the fifth; the other patterns
        // play the root and fifth as half notes.
        if (s.drums == Drums::Battle)
            for (int e = 0; e < 8; ++e)
                mix.add(bassNote(e % 4 == 3 ? fifth : root, 0.45 * beatSeconds), at(bar, e * 0.5), 0.45, 0.0, 0.0);
        else
        {
            mix.add(bassNote(root, 1.8 * beatSeconds), at(bar, 0), 0.5, 0.0, 0.05);
            mix.add(bassNote(fifth, 1.8 * beatSeconds), at(bar, 2), 0.45, 0.0, 0.05);
        }
        // arpeggio
        if (s.arpeggio)
            for (int e = 0; e < 8; ++e)
            {
                // Root, third, fifth, octave, then back down.
                static const int kPattern[] = {0, 2, 4, 7, 4, 2, 0, 4};
                const double hz = noteHz(degreeNote(s, chord + kPattern[e]));
                mix.add(pluckNote(hz, 0.4 * beatSeconds, s.seed + bar * 8 + e), at(bar, e * 0.5), 0.22, 0.45, 0.4);
            }
        // drums
        switch (s.drums)
        {
        case Drums::None:
            break;
        case Drums::Soft:
            // Each drum kind has a fixed seed, so it sounds the same on every bar.
            mix.add(drum("kick", 1), at(bar, 0), 0.5, 0.0, 0.05);
            mix.add(drum("tom", 2), at(bar, 2.5), 0.25, 0.2, 0.2);
            for (int e = 0; e < 4; ++e)
                mix.add(drum("hat", 3 + e), at(bar, e + 0.5), 0.18, -0.3, 0.1);
            break;
        case Drums::March:
            mix.add(drum("kick", 1), at(bar, 0), 0.6, 0.0, 0.05);
            mix.add(drum("kick", 1), at(bar, 2), 0.5, 0.0, 0.05);
            for (double beat : {1.0, 3.0, 3.5})
                mix.add(drum("snare", 5 + static_cast<std::uint32_t>(beat * 2)), at(bar, beat), 0.35, 0.1, 0.2);
            // Every fourth bar ends with a fill of four sixteenth-note snares on beat 4.
            if (bar % 4 == 3)
                for (int e = 0; e < 4; ++e)
                    mix.add(drum("snare", 20 + e), at(bar, 3 + e * 0.25), 0.2, 0.1, 0.2);
            break;
        case Drums::Battle:
            for (double beat : {0.0, 1.5, 2.0})
                mix.add(drum("kick", 1), at(bar, beat), 0.6, 0.0, 0.05);
            mix.add(drum("snare", 7), at(bar, 1), 0.4, 0.1, 0.2);
            mix.add(drum("snare", 8), at(bar, 3), 0.4, 0.1, 0.2);
            for (int e = 0; e < 8; ++e)
                mix.add(drum("hat", 30 + e), at(bar, e * 0.5), e % 2 ? 0.12 : 0.2, -0.35, 0.05);
            if (bar % 4 == 0)
                mix.add(drum("timpani", 9), at(bar, 0), 0.45, 0.0, 0.4);
            break;
        }
    }
    mix.finish(0.75);
    normalise(mix.bed, -1.0);
    return std::move(mix.bed);
}

/// A short fanfare or lament: a few held chords under a lead line, no loop.
Stereo stinger(bool victory)
{
    // Victory uses C major (MIDI 60), defeat A minor (57).
    const int root = victory ? 60 : 57;
    const std::vector<int>& scale = victory ? kMajor : kMinor;
    // The Song exists for degreeNote and the lead choice; loop is false, so the Mixer drops
    // overflow and runs the reverb once.
    Song s{"", 90, 2, root, scale, {0}, victory ? Lead::Brass : Lead::Flute, Drums::None, false, victory ? 71u : 72u, false};
    // 90 bpm, so a beat lasts about 0.667 s.
    const double beat = 60.0 / 90.0;
    const std::size_t frames = samples(victory ? 6.5 : 7.0);
    Mixer mix(frames, false);
    struct Step { double beat, length; int chord; std::vector<int> melody; };
    // Each step gives its start beat, its length, its chord degree and the melody degrees, split
    // evenly across the length; victory's first step plays degrees 4 and 7 for 0.75 beat each.
    const std::vector<Step> steps = victory
        ? std::vector<Step>{{0, 1.5, 0, {4, 7}}, {1.5, 0.5, 0, {9}}, {2, 1, 3, {10}}, {3, 1, 4, {8}}, {4, 4, 0, {11}}}
        : std::vector<Step>{{0, 2, 0, {11}}, {2, 2, 3, {10}}, {4, 2, 4, {8}}, {6, 4, 0, {7}}};
    for (const Step& st : steps)
    {
        for (int k = 0; k < 3; ++k)
        {
            const double hz = noteHz(degreeNote(s, st.chord + 2 * k));
            mix.add(victory ? brass(hz, st.length * beat) : pad(hz, st.length * beat), samples(st.beat * beat), 0.25,
                    k == 0 ? -0.4 : (k == 1 ? 0.4 : 0.0), 0.5);
        }
        mix.add(bassNote(noteHz(degreeNote(s, st.chord - 14)), st.length * beat), samples(st.beat * beat), 0.45, 0.0, 0.1);
        const double part = st.length / double(st.melody.size());
        for (std::size_t k = 0; k < st.melody.size(); ++k)
        {
            const double hz = noteHz(degreeNote(s, st.melody[k]));
            mix.add(leadNote(s.lead, hz, part * beat * 0.95, 90 + static_cast<std::uint32_t>(k)), samples((st.beat + k * part) * beat), 0.6, 0.0, 0.5);
        }
        if (victory)
            mix.add(drum("timpani", 3), samples(st.beat * beat), 0.5, 0.0, 0.3);
    }
    if (!victory)
        mix.add(drum("timpani", 4), samples(6 * beat), 0.35, 0.0, 0.5);
    mix.finish(0.8);
    // the tail fades to silence before the file ends
    const std::size_t fade = samples(1.0);
    // A linear ramp over the last second: gain 1 at frames - fade, falling to 1 / fade on the last
    // frame.
    for (std::size_t i = frames - fade; i < frames; ++i)
    {
        const float g = float(frames - i) / float(fade);
        mix.bed.left[i] *= g;
        mix.bed.right[i] *= g;
    }
    normalise(mix.bed, -1.0);
    return std::move(mix.bed);
}

const float kQuality = 0.2f; // about 96 kbit/s stereo

} // namespace

bool writeMusic(const Output& out)
{
    const fs::path music = out.data / "td/data/music";
    const std::vector<Song> songs = {
        // title: a calm flute over harp arpeggios, D dorian
        {"main_menu.ogg", 90, 16, 62, kDorian, {0, 3, 6, 4, 0, 5, 3, 4}, Lead::Flute, Drums::Soft, true, 11},
        // campaign map: a walking lute tune in G major
        {"campaign.ogg", 100, 16, 67, kMajor, {0, 4, 5, 3, 0, 3, 4, 4}, Lead::Pluck, Drums::Soft, false, 23},
        // battles: driving drums and brass, one key and colour per episode
        {"ingame.ogg", 126, 24, 57, kMinor, {0, 5, 2, 6, 0, 3, 4, 4}, Lead::Brass, Drums::Battle, true, 37},
        {"ingame2.ogg", 140, 28, 64, kDorian, {0, 6, 5, 6, 0, 3, 6, 4}, Lead::Flute, Drums::March, true, 41},
        {"ingame3.ogg", 120, 24, 53, kMinor, {0, 6, 5, 4, 0, 2, 3, 4}, Lead::Bell, Drums::Battle, true, 53},
    };
    // Slot songs.size() holds the victory stinger and the next slot holds the defeat one.
    std::vector<Stereo> rendered(songs.size() + 2);
    {
        // two workers: the tracks are independent, and each one's bytes do not depend on the order
        std::thread other([&] {
            for (std::size_t i = 1; i < songs.size(); i += 2)
                rendered[i] = compose(songs[i]);
            rendered[songs.size() + 1] = stinger(false);
        });
        for (std::size_t i = 0; i < songs.size(); i += 2)
            rendered[i] = compose(songs[i]);
        rendered[songs.size()] = stinger(true);
        other.join();
    }
    bool ok = true;
    for (std::size_t i = 0; i < songs.size(); ++i)
        ok = writeOgg(music / songs[i].file, rendered[i], kQuality) && ok;
    ok = writeOgg(music / "victory.ogg", rendered[songs.size()], kQuality) && ok;
    ok = writeOgg(music / "defeat.ogg", rendered[songs.size() + 1], kQuality) && ok;
    std::error_code ec;
    fs::create_directories(out.data / "td/data/sound", ec);
    // The stingers are also copied into the sound folder as win.ogg and lose.ogg.
    fs::copy_file(music / "victory.ogg", out.data / "td/data/sound/win.ogg", fs::copy_options::overwrite_existing, ec);
    // ec is reused, so it is checked here before the second copy overwrites it.
    ok = !ec && ok;
    fs::copy_file(music / "defeat.ogg", out.data / "td/data/sound/lose.ogg", fs::copy_options::overwrite_existing, ec);
    return !ec && ok;
}

} // namespace gen
