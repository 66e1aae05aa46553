#include "Core/Render/GL/BufferGL.h"

#include "Core/Render/GL/RenderGL.h"

#include <epoxy/gl.h>

namespace render {

template <class Base>
BufferGL<Base>::BufferGL(RenderGL& render)
    : Base(render), mRender(render), mContextAlive(render.contextAlive())
{
}

template <class Base> BufferGL<Base>::~BufferGL()
{
    DeviceRelease();
}

template <class Base> CVResultEnum BufferGL<Base>::DeviceCreate()
{
    glGenBuffers(1, &mId);
    if (mId == 0)
        return CV_FAIL;
    // Uploads go through the copy-write binding so that they never disturb the vertex array's
    // element buffer or the array binding that the replay set.
    glBindBuffer(GL_COPY_WRITE_BUFFER, mId);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(this->mMemory.size()), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    return glGetError() == GL_NO_ERROR ? CV_OK : CV_FAIL;
}

template <class Base> void BufferGL<Base>::DeviceRelease()
{
    if (mId != 0 && mContextAlive && *mContextAlive)
        glDeleteBuffers(1, &mId);
    mId = 0;
}

template <class Base> CVResultEnum BufferGL<Base>::DeviceUpload(const std::uint8_t* bytes, std::size_t size)
{
    if (mId == 0 || !mContextAlive || !*mContextAlive)
        return CV_FAIL;
    if (size == 0)
        return CV_OK;
    glBindBuffer(GL_COPY_WRITE_BUFFER, mId);
    // While the device may still be reading the previous frame, orphan the storage so that the
    // driver hands out fresh memory instead of waiting. Once it has finished, rewrite the storage
    // in place: a software rasteriser would otherwise allocate (and fault in) new memory every frame.
    if (!mRender.previousFrameFinished())
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(this->mMemory.size()), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(size), bytes);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    return CV_OK;
}

template class BufferGL<VertexBufferImpl>;
template class BufferGL<IndexBufferImpl>;

} // namespace render
