#pragma once
// Little-endian reads from a byte buffer that never pass its end: every read reports whether the
// bytes were there, and counts are checked against what is left before anything is allocated.
// The put functions write the same encodings.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace animation {

class ByteReader
{
public:
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : mBytes(bytes) {}

    bool u32(std::uint32_t& out)
    {
        if (left() < 4)
            return false;
        const std::uint8_t* p = mBytes.data() + mPos;
        out = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
              (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        mPos += 4;
        return true;
    }
    bool i32(std::int32_t& out)
    {
        std::uint32_t v = 0;
        if (!u32(v))
            return false;
        std::memcpy(&out, &v, 4);
        return true;
    }
    bool f32(float& out)
    {
        std::uint32_t v = 0;
        if (!u32(v))
            return false;
        std::memcpy(&out, &v, 4);
        return true;
    }
    /// A count of items of at least itemSize bytes each that the rest of the buffer can hold.
    bool count(std::uint32_t& out, std::size_t itemSize)
    {
        return u32(out) && static_cast<std::size_t>(out) <= left() / itemSize;
    }
    /// A 32-bit length and that many bytes (at most maxLength).
    bool string(std::string& out, std::uint32_t maxLength = 1024)
    {
        std::uint32_t length = 0;
        if (!u32(length) || length > maxLength || length > left())
            return false;
        out.assign(reinterpret_cast<const char*>(mBytes.data() + mPos), length);
        mPos += length;
        return true;
    }
    std::size_t left() const { return mBytes.size() - mPos; }
    std::size_t position() const { return mPos; }

private:
    const std::vector<std::uint8_t>& mBytes;
    std::size_t mPos = 0;
};

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void putF32(std::vector<std::uint8_t>& out, float f)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    putU32(out, v);
}

inline void putString(std::vector<std::uint8_t>& out, const std::string& s)
{
    putU32(out, static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

} // namespace animation
