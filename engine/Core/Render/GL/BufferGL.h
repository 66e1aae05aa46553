#pragma once
// GL buffer objects behind the vertex and index buffers. The CPU copy that the caches fill is sent
// when the buffer is unlocked at scene end, into orphaned storage while the device may still be
// reading the previous frame.

#include "Core/Render/Buffer.h"

#include <memory>

namespace render {

class RenderGL;

template <class Base> class BufferGL final : public Base
{
public:
    explicit BufferGL(RenderGL& render);
    ~BufferGL() override;
    unsigned id() const { return mId; }

protected:
    CVResultEnum DeviceCreate() override;
    void DeviceRelease() override;
    CVResultEnum DeviceUpload(const std::uint8_t* bytes, std::size_t size) override;

private:
    RenderGL& mRender;
    std::shared_ptr<bool> mContextAlive;
    unsigned mId = 0;
};

using VertexBufferGL = BufferGL<VertexBufferImpl>;
using IndexBufferGL = BufferGL<IndexBufferImpl>;

} // namespace render
