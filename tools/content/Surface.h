#pragma once
// An owned cairo image surface with its drawing context, and a small deterministic random source.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace gen {

/// ARGB32 (premultiplied) picture with a cairo context ready to draw on it.
class Surface
{
public:
    Surface() = default;
    Surface(int width, int height);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();

    bool valid() const { return surface_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* raw() const { return surface_; }

    /// Straight-alpha RGBA bytes, top row first.
    std::vector<uint8_t> rgba() const;
    /// Copies another surface onto this one at (x, y) with the given opacity.
    void blit(const Surface& src, double x, double y, double opacity = 1.0) const;
    /// A fresh copy.
    Surface clone() const;
    /// Direct pixel access (premultiplied ARGB words); call flush()/markDirty() around edits.
    uint32_t* pixels() const;
    int stride() const;
    void flush() const;
    void markDirty() const;

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

/// Deterministic random numbers (same sequence on every platform and library version).
class Rng
{
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint32_t next();
    /// Uniform in [0, 1).
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }

private:
    uint64_t state_;
};

/// Smooth value noise in [0, 1] with integer lattice 'cell' (deterministic, seedable).
double valueNoise(double x, double y, uint32_t seed);

} // namespace gen
