/*
 * Owns a cairo ARGB32 image surface and its drawing context, converts its premultiplied pixels to
 * straight RGBA bytes, and supplies a splitmix64 generator and seeded 2D value noise. A moved-from
 * Surface holds null handles, which the destructor and move assignment skip. Following cairo's
 * rules, direct pixel reads need flush first and direct writes need markDirty afterwards.
 */
#include "Surface.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace gen {

Surface::Surface(int width, int height) : width_(width), height_(height)
{
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
}

Surface::Surface(Surface&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), cr_(std::exchange(other.cr_, nullptr)),
      width_(other.width_), height_(other.height_)
{
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    if (this != &other)
    {
        if (cr_)
            cairo_destroy(cr_);
        if (surface_)
            cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        cr_ = std::exchange(other.cr_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

Surface::~Surface()
{
    if (cr_)
        cairo_destroy(cr_);
    if (surface_)
        cairo_surface_destroy(surface_);
}

uint32_t* Surface::pixels() const
{
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
}

// Cairo reports stride in bytes, so dividing by 4 gives a row pitch in uint32_t pixels, which may
// exceed width because of row padding.
int Surface::stride() const { return cairo_image_surface_get_stride(surface_) / 4; }
void Surface::flush() const { cairo_surface_flush(surface_); }
void Surface::markDirty() const { cairo_surface_mark_dirty(surface_); }

std::vector<uint8_t> Surface::rgba() const
{
    std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
    if (!surface_)
        return out;
    // Pending cairo drawing must reach memory before the raw pixels are read.
    flush();
    const uint32_t* px = pixels();
    const int s = stride();
    for (int y = 0; y < height_; ++y)
    {
        for (int x = 0; x < width_; ++x)
        {
            const uint32_t p = px[y * s + x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Undoes premultiplication with rounding, e.g. a=128, stored r=64 gives
            // (16320+64)/128=128; fully transparent and fully opaque pixels keep their stored
            // channels.
            if (a != 0 && a != 255)
            {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            uint8_t* o = &out[(static_cast<size_t>(y) * width_ + x) * 4];
            o[0] = static_cast<uint8_t>(r > 255 ? 255 : r);
            o[1] = static_cast<uint8_t>(g > 255 ? 255 : g);
            o[2] = static_cast<uint8_t>(b > 255 ? 255 : b);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

void Surface::blit(const Surface& src, double x, double y, double opacity) const
{
    cairo_save(cr_);
    // Save and restore stop the source pattern and its offset from leaking into later drawing on
    // this context.
    cairo_set_source_surface(cr_, src.surface_, x, y);
    cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
}

Surface Surface::clone() const
{
    // The new surface starts transparent, so painting this one at the default opacity reproduces
    // it.
    Surface copy(width_, height_);
    copy.blit(*this, 0, 0);
    return copy;
}

uint32_t Rng::next()
{
    // splitmix64 step
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the middle 32 bits of the mixed 64-bit value.
    return static_cast<uint32_t>(z >> 16);
}

namespace {

double lattice(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Masks 24 bits and divides by 2^24-1, giving a corner value in [0,1].
    return (h & 0xFFFFFF) / 16777215.0;
}

// Smoothstep has zero slope at 0 and 1, so neighbouring cells join without creases.
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

} // namespace

double valueNoise(double x, double y, uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    // Bilinear blend of the four corner values; at integer coordinates it returns the corner value
    // exactly, and it stays in [0,1].
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

} // namespace gen
