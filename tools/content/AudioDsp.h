#pragma once
// Sound building blocks for the generator: deterministic noise, oscillators, envelopes, filters,
// a small reverb, and the writers for 16-bit WAV and Ogg Vorbis. Everything runs at 44100 Hz on
// float samples in [-1, 1]; the same input gives the same bytes on every run.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace gen::audio {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

/// Stereo samples, left and right apart.
struct Stereo
{
    Mono left, right;
    explicit Stereo(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
};

/// xorshift noise, the same sequence for the same seed.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    std::uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    /// White noise in [-1, 1).
    float white() { return static_cast<float>((next() >> 8) * (2.0 / 16777216.0) - 1.0); }
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state_;
};

/// Seconds to samples.
inline std::size_t samples(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

/// A buffer of `seconds` filled by f(t), t in seconds from its start.
template <class F> Mono render(double seconds, F&& f)
{
    Mono m(samples(seconds));
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = static_cast<float>(f(double(i) / kRate));
    return m;
}
/// MIDI note number to frequency.
double noteHz(double midi);

/// A phase accumulator with the classic shapes; saw and square are band-limited (polyBLEP).
class Osc
{
public:
    float sine(double hz);
    float saw(double hz);
    float square(double hz, double width = 0.5);
    float triangle(double hz);
    double phase = 0.0;
};

/// RBJ biquad; set() may be called every sample for sweeps.
class Biquad
{
public:
    enum class Type { LowPass, HighPass, BandPass };
    void set(Type type, double hz, double q);
    float run(float x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// One-pole low-pass (smoothing).
class OnePole
{
public:
    void set(double hz);
    float run(float x);

private:
    double a_ = 1.0, y_ = 0.0;
};

/// Exponential decay from 1 to about 0.001 over `seconds`, after an attack ramp.
float decayEnv(double t, double attack, double seconds);
/// Linear attack, hold at 1, linear release over the last `release` seconds of `length`.
float arEnv(double t, double attack, double release, double length);

/// Karplus-Strong plucked string into out at offset (added).
void pluck(Mono& out, std::size_t at, double hz, double seconds, double amp, double brightness, std::uint32_t seed);

/// A room: combs and all-passes (Freeverb-like), mono in, stereo out.
class Reverb
{
public:
    explicit Reverb(double room = 0.8, double damp = 0.3);
    void process(float in, float& left, float& right);

private:
    struct Comb
    {
        std::vector<float> buf;
        std::size_t pos = 0;
        float store = 0;
    };
    struct AllPass
    {
        std::vector<float> buf;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs_[2];
    std::vector<AllPass> passes_[2];
    float feedback_, damp_;
};

/// Scales so the peak is `peakDb` dBFS; fades the first and last milliseconds to avoid clicks.
void normalise(Mono& m, double peakDb, double fadeInMs = 1.0, double fadeOutMs = 8.0);
void normalise(Stereo& s, double peakDb);
/// Drops trailing near-silence (below -70 dBFS) but keeps at least `minSeconds`.
void trimTail(Mono& m, double minSeconds = 0.05);

/// 16-bit PCM WAV, mono.
bool writeWav(const std::filesystem::path& file, const Mono& m);
/// Ogg Vorbis (libvorbis, VBR quality q in [-0.1, 1]); the stream serial is fixed so the bytes
/// repeat from run to run.
bool writeOgg(const std::filesystem::path& file, const Stereo& s, float quality);

} // namespace gen::audio
