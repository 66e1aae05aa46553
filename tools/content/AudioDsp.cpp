/*
 * Implements the generator's sound primitives: oscillators that advance a phase in [0, 1) on each
 * call, biquad and one-pole filters that keep their own history, envelopes that are pure functions
 * of time, a Karplus-Strong string, a two-channel comb and all-pass room, and the level and file
 * stages. Callers build a buffer sample by sample, then trimTail and normalise it, then pass it to
 * writeWav or writeOgg. Both writers assemble the whole file in memory and write it through one
 * helper.
 */
#include "AudioDsp.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace gen::audio {
namespace {

double polyBlep(double t, double dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Little-endian byte order, as the RIFF header in writeWav needs; put32 writes the low half first.
void put16(std::string& out, int v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::string& out, std::uint32_t v)
{
    put16(out, static_cast<int>(v & 0xffff));
    put16(out, static_cast<int>(v >> 16));
}

// Missing parent folders are created first. A failure there is swallowed by the error code and
// shows up only as the stream failing. An existing file is truncated.
bool writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        std::fprintf(stderr, "fenrow-content: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

} // namespace

// Equal temperament around A4: note 69 gives 440 Hz, and 60 gives 440 * 2^(-9/12), about 261.6 Hz.
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Returns the value at the current phase, then advances. Subtracting floor keeps phase in [0, 1),
// even for negative hz.
float Osc::sine(double hz)
{
    const float v = static_cast<float>(std::sin(2.0 * kPi * phase));
    phase += hz / kRate;
    phase -= std::floor(phase);
    return v;
}

// The plain ramp 2*phase - 1 falls from +1 to -1 at each wrap; subtracting polyBlep rounds off
// that falling edge. dt is the phase step per sample, for example about 0.00998 at 440 Hz.
float Osc::saw(double hz)
{
    const double dt = hz / kRate;
    const double v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
    phase += dt;
    phase -= std::floor(phase);
    return static_cast<float>(v);
}

// Each cycle has two edges. The rising one at phase 0 gets polyBlep added. The falling one at
// phase == width gets it subtracted, using a copy of the phase shifted so that this edge lands on
// 0. Example: width 0.3 and phase 0.31 give shifted 0.01.
float Osc::square(double hz, double width)
{
    const double dt = hz / kRate;
    double v = phase < width ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    double shifted = phase + 1.0 - width;
    shifted -= std::floor(shifted);
    v -= polyBlep(shifted, dt);
    phase += dt;
    phase -= std::floor(phase);
    return static_cast<float>(v);
}

// Rises from -1 at phase 0 to +1 at 0.5 and falls back; its corners are not smoothed.
float Osc::triangle(double hz)
{
    const double v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    phase += hz / kRate;
    phase -= std::floor(phase);
    return static_cast<float>(v);
}

// Cookbook coefficients, divided by a0 so that run() needs no division. The clamp holds hz between
// 10 Hz and 19845 Hz, so w stays below pi. Only the coefficients change here and the history in
// x1_..y2_ is kept, so sweeping by calling set() every sample does not restart the filter.
void Biquad::set(Type type, double hz, double q)
{
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    const double w = 2.0 * kPi * hz / kRate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    switch (type)
    {
    case Type::LowPass:
        b0_ = (1.0 - cw) / 2.0;
        b1_ = 1.0 - cw;
        b2_ = b0_;
        break;
    case Type::HighPass:
        b0_ = (1.0 + cw) / 2.0;
        b1_ = -(1.0 + cw);
        b2_ = b0_;
        break;
    case Type::BandPass:
        b0_ = alpha;
        b1_ = 0.0;
        b2_ = -alpha;
        break;
    }
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0 * cw / a0;
    a2_ = (1.0 - alpha) / a0;
}

// Direct form I: each output uses the two last inputs and the two last outputs, then both
// histories shift. The default coefficients pass the input through unchanged until set() runs.
float Biquad::run(float x)
{
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

// Smoothing factor from the cutoff: 1000 Hz gives 1 - exp(-0.1425), about 0.133. Until set() runs,
// a_ is 1 and run() returns its input.
void OnePole::set(double hz) { a_ = 1.0 - std::exp(-2.0 * kPi * hz / kRate); }

float OnePole::run(float x)
{
    y_ += a_ * (x - y_);
    return static_cast<float>(y_);
}

// The envelope is silent before t = 0. With attack 0 the ramp is skipped and the decay starts at
// 1.
float decayEnv(double t, double attack, double seconds)
{
    if (t < 0.0)
        return 0.0f;
    if (t < attack)
        return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-6.9 * (t - attack) / seconds));
}

// Both ramps go through min, so where attack and release overlap the lower one wins. Example:
// attack 0.03, release 0.15 and length 0.26 give (0.26 - 0.2) / 0.15 = 0.4 at t = 0.2.
float arEnv(double t, double attack, double release, double length)
{
    if (t < 0.0 || t >= length)
        return 0.0f;
    double v = 1.0;
    if (t < attack)
        v = t / attack;
    if (t > length - release)
        v = std::min(v, (length - t) / release);
    return static_cast<float>(v);
}

// The delay line is one period long, rounded and at least 2 samples: 190 Hz gives 44100 / 190 +
// 0.5 = 232.6, so 232 samples. It starts as white noise smoothed by a one-pole whose cutoff runs
// from 1000 Hz at brightness 0 to 10000 Hz at brightness 1.
void pluck(Mono& out, std::size_t at, double hz, double seconds, double amp, double brightness, std::uint32_t seed)
{
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / hz + 0.5));
    std::vector<float> line(period);
    Noise n(seed);
    OnePole shape;
    shape.set(1000.0 + brightness * 9000.0);
    for (float& v : line)
        v = shape.run(n.white());
    const std::size_t count = samples(seconds);
    // Each pass writes back the damped sum of two neighbouring samples, so the loop gain is twice
    // this value: 0.997 at brightness 0 and 0.9998 at 1, which means brighter strings ring longer.
    const float damping = static_cast<float>(0.4985 + 0.0014 * brightness);
    float previous = 0.0f;
    // Adds into out and stops at its end, so out must already be long enough; samples past
    // out.size() are dropped.
    for (std::size_t i = 0; i < count && at + i < out.size(); ++i)
    {
        const std::size_t k = i % period;
        const float v = line[k];
        line[k] = damping * (v + previous);
        previous = v;
        const double t = double(i) / kRate;
        out[at + i] += static_cast<float>(amp * v * arEnv(t, 0.002, 0.05, seconds));
    }
}

// The right side's buffers are 23 samples longer than the left's, so the two channels differ. room
// 0.8 gives feedback 0.7 + 0.28 * 0.8 = 0.924.
Reverb::Reverb(double room, double damp)
{
    static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static const int kPasses[] = {556, 441, 341};
    for (int side = 0; side < 2; ++side)
    {
        for (int c : kCombs)
            combs_[side].push_back({std::vector<float>(c + side * 23, 0.0f)});
        for (int a : kPasses)
            passes_[side].push_back({std::vector<float>(a + side * 23, 0.0f)});
    }
    feedback_ = static_cast<float>(0.7 + 0.28 * room);
    damp_ = static_cast<float>(damp);
}

// For each side the input, scaled by 0.015, feeds parallel combs that carry a one-pole low-pass
// (store, weighted by damp_) in their feedback. Their sum then passes through all-passes in series
// with feedback 0.5. Only the reverberated signal is written out; the dry input is not added.
void Reverb::process(float in, float& left, float& right)
{
    float* outs[2] = {&left, &right};
    for (int side = 0; side < 2; ++side)
    {
        float sum = 0.0f;
        for (Comb& c : combs_[side])
        {
            const float y = c.buf[c.pos];
            c.store = y * (1.0f - damp_) + c.store * damp_;
            c.buf[c.pos] = in * 0.015f + c.store * feedback_;
            c.pos = (c.pos + 1) % c.buf.size();
            sum += y;
        }
        for (AllPass& a : passes_[side])
        {
            const float b = a.buf[a.pos];
            a.buf[a.pos] = sum + b * 0.5f;
            a.pos = (a.pos + 1) % a.buf.size();
            sum = b - sum;
        }
        *outs[side] = sum;
    }
}

void normalise(Mono& m, double peakDb, double fadeInMs, double fadeOutMs)
{
    // Fades first, so the peak that is measured is the one that stays.
    const std::size_t in = samples(fadeInMs / 1000.0), out = samples(fadeOutMs / 1000.0);
    // 8 ms is 353 samples, and the last 353 are scaled by (size - i) / 353. In a buffer shorter
    // than both fades, a sample can take both ramps.
    for (std::size_t i = 0; i < m.size(); ++i)
    {
        if (i < in)
            m[i] *= float(i) / float(in);
        if (i + out > m.size())
            m[i] *= float(m.size() - i) / float(out);
    }
    float peak = 0.0f;
    for (float v : m)
        peak = std::max(peak, std::fabs(v));
    // A silent buffer is left as it is rather than divided by a zero peak.
    if (peak <= 0.0f)
        return;
    // Gain from decibels: -6 dB is 10^(-0.3), about 0.501 of full scale, divided by the measured
    // peak.
    const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& v : m)
        v *= gain;
}

void normalise(Stereo& s, double peakDb)
{
    // One gain from the louder channel's peak keeps the balance between left and right. No fades
    // are applied here.
    float peak = 0.0f;
    for (std::size_t i = 0; i < s.frames(); ++i)
        peak = std::max({peak, std::fabs(s.left[i]), std::fabs(s.right[i])});
    if (peak <= 0.0f)
        return;
    const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (std::size_t i = 0; i < s.frames(); ++i)
    {
        s.left[i] *= gain;
        s.right[i] *= gain;
    }
}

void trimTail(Mono& m, double minSeconds)
{
    // -70 dBFS is about 0.000316 in sample units. The walk stops at samples(minSeconds), which is
    // 2205 for the default 0.05 s, so a buffer already shorter than that keeps its length.
    const float threshold = static_cast<float>(std::pow(10.0, -70.0 / 20.0));
    std::size_t end = m.size();
    while (end > samples(minSeconds) && std::fabs(m[end - 1]) < threshold)
        --end;
    m.resize(end);
}

// Writes the 44-byte header: the RIFF size is 36 plus the data size, the byte rate is 44100 * 2,
// the block align is 2 and there are 16 bits per sample. Samples are clamped to [-1, 1] and
// rounded into -32767..32767.
bool writeWav(const std::filesystem::path& file, const Mono& m)
{
    std::string bytes;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(m.size() * 2);
    bytes += "RIFF";
    put32(bytes, 36 + dataSize);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, 1); // mono
    put32(bytes, kRate);
    put32(bytes, kRate * 2);
    put16(bytes, 2);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataSize);
    for (float v : m)
        put16(bytes, static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    return writeBytes(file, bytes);
}

// Follows the libvorbis sequence: VBR setup, the three header packets, then analysis blocks,
// bitrate packets and Ogg pages, all appended to one string. If the settings are refused, only vi
// has been initialised, so only vi is cleared.
bool writeOgg(const std::filesystem::path& file, const Stereo& s, float quality)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kRate, quality) != 0)
    {
        vorbis_info_clear(&vi);
        std::fprintf(stderr, "fenrow-content: the Vorbis encoder refused its settings\n");
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "fenrow-content");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x46524e57); // fixed serial: identical files on every run

    std::string bytes;
    auto flushPages = [&](bool force) {
        ogg_page page;
        while (force ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page))
        {
            bytes.append(reinterpret_cast<const char*>(page.header), page.header_len);
            bytes.append(reinterpret_cast<const char*>(page.body), page.body_len);
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // A forced flush puts the header packets on pages of their own, ahead of any audio page.
    flushPages(true);

    const std::size_t block = 4096;
    // Feeds 4096 frames at a time. On the last pass n is 0: that call to vorbis_analysis_wrote
    // ends the stream, the inner loops drain the remaining blocks, and only then does the loop
    // break.
    for (std::size_t at = 0;; )
    {
        const std::size_t n = std::min(block, s.frames() - at);
        if (n > 0)
        {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy(s.left.begin() + at, s.left.begin() + at + n, buffer[0]);
            std::copy(s.right.begin() + at, s.right.begin() + at + n, buffer[1]);
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n)); // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet))
            {
                ogg_stream_packetin(&os, &packet);
                // Without forcing, only full pages are written here; the flush after the loop
                // writes the rest.
                flushPages(false);
            }
        }
        if (n == 0)
            break;
        at += n;
    }
    flushPages(true);
    // Teardown runs in the reverse order of setup, before the bytes go to disk.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return writeBytes(file, bytes);
}

} // namespace gen::audio
