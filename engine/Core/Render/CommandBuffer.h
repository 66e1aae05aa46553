#pragma once
// The recorded command stream of a frame: a growable byte buffer rewritten from position 0 every
// frame. Every field is little-endian and unpadded. Object pointers travel as 32-bit handles that
// are only valid until the stream is rewound (handle 0 is "none").

#include "Core/App/ResultCode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace render {

enum Opcode : std::uint32_t
{
    OpClear = 0,
    OpBeginScene = 1,
    OpEndScene = 2,
    OpPresent = 3,
    OpSetRenderTarget = 4,
    OpResetRenderTarget = 5,
    OpSetShader = 6,
    OpShaderConstants = 7,
    OpSetVertexFormat = 8,
    OpSetVertexBuffer = 9,
    OpSetIndexBuffer = 10,
    OpSetBlendMode = 11,
    OpSetClipEnable = 12,
    OpSetClipRect = 13,
    OpSetDepthState = 14,
    OpDraw = 16,
    OpDrawIndexed = 17,
    OpEndOfStream = 18,
    OpSetPointSampling = 19,
};

class CommandBuffer
{
public:
    /// Bytes written (fewer than size when the buffer may not grow any more).
    std::size_t Write(const void* data, std::size_t size);
    /// Bytes read (fewer than size at the end of the written data).
    std::size_t Read(void* data, std::size_t size);
    /// Moves the position; false past the written data.
    bool Seek(std::size_t position);
    /// Position 0, nothing written, handles forgotten; the capacity stays.
    void Rewind();

    template <class T> CVResultEnum Put(const T& value)
    {
        return Write(&value, sizeof(T)) == sizeof(T) ? CV_OK : CV_FAIL;
    }
    template <class T> CVResultEnum Get(T& value)
    {
        return Read(&value, sizeof(T)) == sizeof(T) ? CV_OK : CV_FAIL;
    }
    /// Writes a 32-bit handle for the object (0 for null).
    CVResultEnum PutHandle(const void* object);
    /// Reads a handle written by PutHandle; CV_FAIL on a short read or an unknown handle.
    template <class T> CVResultEnum GetHandle(T*& object)
    {
        const void* raw = nullptr;
        CV_RETURN_IF_FAILED(GetHandleRaw(raw));
        object = static_cast<T*>(const_cast<void*>(raw));
        return CV_OK;
    }

    std::size_t position() const { return mPosition; }
    std::size_t size() const { return mEnd; }
    std::size_t capacity() const { return mData.size(); }
    const std::uint8_t* data() const { return mData.data(); }
    /// Test hook: the stream refuses to grow past this many bytes (0 = no limit).
    void setCapacityLimit(std::size_t limit) { mLimit = limit; }

private:
    CVResultEnum GetHandleRaw(const void*& object);
    bool Reserve(std::size_t needed);

    std::vector<std::uint8_t> mData;
    std::size_t mPosition = 0;
    std::size_t mEnd = 0;
    std::size_t mLimit = 0;
    std::vector<const void*> mHandles;
};

} // namespace render
