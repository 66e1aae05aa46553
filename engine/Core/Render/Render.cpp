/*
 * Records rendering work into a command stream and replays it against the device. Callers put the
 * state they want into mWanted through ApplyState or SetTargetFromContext. Draws wait in mPending
 * and are merged when they continue one another. Before a draw is queued with changed state,
 * FlushState compares mWanted with mEmitted, which is what the stream already holds, and writes
 * only the differences. Playback appends an end marker, reads the stream back from the start,
 * calls the device method for each opcode and then rewinds. Shaders and buffers register
 * themselves here so that the destructor can detach any that outlive the renderer.
 */
#include "Core/Render/Render.h"

#include "Core/App/Log.h"
#include "Core/Render/RenderTarget.h"

#include <algorithm>
#include <cmath>

namespace render {

Render::Render() = default;

Render::~Render()
{
    // Built-in shaders and caches are released first, while the renderer is still whole.
    ReleaseBaseObjects();
    // Objects created by others may outlive the renderer (a shader resource released late).
    for (ShaderImpl* s : mShaders)
        s->DetachRender();
    for (Buffer* b : mBuffers)
        b->DetachRender();
    RenderTarget::DetachAll(this);
}

void Render::ReleaseBaseObjects()
{
    mGeom.reset();
    mTexturedMult.reset();
    mTexturedTint.reset();
    mVertexCaches.clear();
    mIndexCache16.reset();
    mIndexCache32.reset();
}

// The negative y scale flips the axis so that logical y grows downward. The flag is ignored.
void Render::CreateOrthoProjection(float width, float height, bool /*flag*/, math::Matrix4& out)
{
    out = math::Matrix4::scaling(2.0f / width, -2.0f / height, 1.0f) * math::Matrix4::translation(-1.0f, 1.0f, 0.0f);
}

// With defaultProjection the matrix is built from the client size; otherwise the caller's matrix
// is used unchanged. The viewport is stored as the default that ResetStateBlocks and
// ForgetRenderTarget fall back to.
void Render::SetProjectionFromParam(const RenderInitParam& param)
{
    if (param.defaultProjection)
        CreateOrthoProjection(static_cast<float>(param.clientWidth), static_cast<float>(param.clientHeight), false,
                              mProjection);
    else
        mProjection = param.projection;
    mDefaultViewport = param.viewport;
}

// Both blocks get the same blank state, so nothing differs until a caller asks for something else.
// Clearing mLastApplied makes the next ApplyState compare fields even for the same block pointer.
// With forgetTarget true, the next flush writes the target again because it is no longer known.
void Render::ResetStateBlocks(bool forgetTarget)
{
    RenderStateBlock blank;
    blank.viewport = mDefaultViewport;
    blank.blendMode = BlendOpaque;
    mEmitted = blank;
    mWanted = blank;
    mLastApplied = nullptr;
    mEmittedTarget = nullptr;
    mEmittedTargetKnown = !forgetTarget;
    mStateDirty = true;
}

// Drops every reference to a target that is going away, so no later comparison or emission uses
// its pointer. A wanted target falls back to null, which FlushState emits as OpResetRenderTarget,
// together with the default viewport.
void Render::ForgetRenderTarget(const RenderTarget* target)
{
    if (mEmittedTarget == target)
        mEmittedTargetKnown = false;
    if (mEmitted.renderTarget == target)
        mEmitted.renderTarget = nullptr;
    if (mWanted.renderTarget == target)
    {
        mWanted.renderTarget = nullptr;
        mWanted.viewport = mDefaultViewport;
        mStateDirty = true;
    }
}

// Can be called again: ReleaseBaseObjects first drops the objects of an earlier init.
CVResultEnum Render::InitRender(void* /*window*/, const RenderInitParam& param)
{
    ReleaseBaseObjects();
    struct BuiltIn
    {
        CVResultEnum (Render::*create)(std::unique_ptr<ShaderImpl>&);
        Shader* shader;
        const wchar_t* name;
    };
    mGeom = std::make_unique<Shader>();
    mTexturedMult = std::make_unique<ShaderTextured>();
    mTexturedTint = std::make_unique<ShaderTextured>();
    // Each entry pairs a creator member function with the shader it fills. The first failure logs
    // the name and returns, and the entries after it are left uninitialised.
    const BuiltIn builtIns[] = {{&Render::CreateGeomShader, mGeom.get(), L"geometry"},
                                {&Render::CreateTexturedMultShader, mTexturedMult.get(), L"textured-multiply"},
                                {&Render::CreateTexturedTintShader, mTexturedTint.get(), L"textured-tint"}};
    for (const BuiltIn& b : builtIns)
    {
        std::unique_ptr<ShaderImpl> impl;
        if ((this->*b.create)(impl) != CV_OK || b.shader->InitFromImpl(*this, std::move(impl)) != CV_OK)
        {
            CV_LOG_ERROR(L"Render: the built-in %s shader could not be set up\n", b.name);
            return CV_FAIL;
        }
    }

    const std::uint32_t formats = VertexFormatCount();
    // There is one cache slot per vertex format. A format that does not want a cache, or has no
    // creator, keeps a null slot, and vertexCache returns null for it.
    mVertexCaches.resize(formats);
    for (std::uint32_t i = 0; i < formats; ++i)
    {
        const VertexFormat& f = VertexFormatAt(i);
        const BufferDoubleCacheCreator* creator = VertexFormatCreatorAt(i);
        if (!f.wantsCache() || creator == nullptr)
            continue;
        BufferDoubleCacheBase* cache = nullptr;
        CV_RETURN_IF_FAILED(creator->CreateCache(*this, 0, 0, cache));
        mVertexCaches[i].reset(cache);
    }
    CV_RETURN_IF_FAILED(IndexCache16::Make(*this, 10240, 1024, mIndexCache16));
    CV_RETURN_IF_FAILED(IndexCache32::Make(*this, 61440, 10240, mIndexCache32));

    // The projection and the state blocks are set only after every object was created. Passing
    // false marks the emitted target as known to be null, so the first flush writes a target only
    // if another one is wanted.
    SetProjectionFromParam(param);
    ResetStateBlocks(false);
    return CV_OK;
}

// Uses the wanted viewport, so the result depends on the target current at the call. The position
// is scaled and offset, while the size is only scaled, and the casts truncate toward zero. With a
// scale of 2 and an offset of 10, x = 5 and w = 3.5 give 20 and 7.
void Render::LogicalRectToDevice(const math::Rect& r, DeviceRect& out) const
{
    const ViewportMapping& m = mWanted.viewport;
    out.x = static_cast<std::int32_t>(r.x * m.scaleX + m.offsetX);
    out.y = static_cast<std::int32_t>(r.y * m.scaleY + m.offsetY);
    out.w = static_cast<std::int32_t>(r.w * m.scaleX);
    out.h = static_cast<std::int32_t>(r.h * m.scaleY);
}

void Render::ShaderSourcePaths(const std::wstring& folder, std::wstring& vertexPath, std::wstring& pixelPath) const
{
    vertexPath = folder + L"VS.hlsl";
    pixelPath = folder + L"PS.hlsl";
}

BufferDoubleCacheBase* Render::vertexCache(std::uint32_t formatIndex) const
{
    // An index past the formats known at init yields null.
    return formatIndex < mVertexCaches.size() ? mVertexCaches[formatIndex].get() : nullptr;
}

void Render::RegisterBuffer(Buffer* buffer)
{
    mBuffers.push_back(buffer);
}

void Render::UnregisterBuffer(Buffer* buffer)
{
    mBuffers.erase(std::remove(mBuffers.begin(), mBuffers.end(), buffer), mBuffers.end());
}

void Render::RegisterShader(ShaderImpl* shader)
{
    mShaders.push_back(shader);
}

void Render::UnregisterShader(ShaderImpl* shader)
{
    mShaders.erase(std::remove(mShaders.begin(), mShaders.end(), shader), mShaders.end());
    // A deleted shader must not be compared against (or unbound) later.
    if (mEmitted.shader == shader)
        mEmitted.shader = nullptr;
    // Dirty forces the next draw through FlushState, so the emitted and wanted shader are compared
    // again.
    if (mWanted.shader == shader)
    {
        mWanted.shader = nullptr;
        mStateDirty = true;
    }
}

// ---- Frame protocol -------------------------------------------------------------------------------

bool Render::BeginFrame()
{
    // When the device is not ready, the stream recorded so far is dropped so that it is never
    // replayed.
    if (!IsDeviceReady())
    {
        mCommands.Rewind();
        return false;
    }
    return true;
}

CVResultEnum Render::RecordBeginScene()
{
    mInScene = true;
    // In record mode only the opcode is written, and the caches start their frame now. Otherwise
    // the device begins the scene at once.
    if (mRecordMode)
    {
        CV_RETURN_IF_FAILED(mCommands.Put(static_cast<std::uint32_t>(OpBeginScene)));
        for (auto& cache : mVertexCaches)
            if (cache)
                CV_RETURN_IF_FAILED(cache->BeginFrame());
        if (mIndexCache16)
            CV_RETURN_IF_FAILED(mIndexCache16->BeginFrame());
        if (mIndexCache32)
            CV_RETURN_IF_FAILED(mIndexCache32->BeginFrame());
    }
    else
        CV_RETURN_IF_FAILED(BeginScene());
    // The current shader is marked as fully changed before the reset clears mEmitted.shader,
    // because after the reset this renderer no longer knows it was bound.
    if (mResetOnBeginScene)
    {
        if (mEmitted.shader != nullptr)
            mEmitted.shader->MarkAllChanged();
        ResetStateBlocks(true);
        OnStateReset();
    }
    return CV_OK;
}

CVResultEnum Render::RecordEndScene()
{
    mInScene = false;
    if (!mRecordMode)
        return EndScene();
    CVResultEnum result = CV_OK;
    // Every cache's EndFrame is called even after one of them fails. The failure is kept in result
    // and returned after the end-scene opcode is written.
    for (auto& cache : mVertexCaches)
        if (cache && cache->EndFrame() != CV_OK)
            result = CV_FAIL;
    if (mIndexCache16 && mIndexCache16->EndFrame() != CV_OK)
        result = CV_FAIL;
    if (mIndexCache32 && mIndexCache32->EndFrame() != CV_OK)
        result = CV_FAIL;
    // A merged draw that is still pending is written before OpEndScene, so it is replayed inside
    // the scene.
    CV_RETURN_IF_FAILED(FlushPendingDraw());
    CV_RETURN_IF_FAILED(mCommands.Put(static_cast<std::uint32_t>(OpEndScene)));
    return result;
}

CVResultEnum Render::RecordPresent()
{
    if (!mRecordMode)
        return DoPresent();
    return mCommands.Put(static_cast<std::uint32_t>(OpPresent));
}

// ---- Recording ------------------------------------------------------------------------------------

void Render::SetTargetFromContext(const RenderStateBlock& state)
{
    // Only a change of target marks the state dirty. The viewport is copied on its own and is used
    // when clip rectangles are converted.
    if (state.renderTarget != mWanted.renderTarget)
    {
        mWanted.renderTarget = state.renderTarget;
        mStateDirty = true;
    }
    mWanted.viewport = state.viewport;
}

CVResultEnum Render::ApplyState(const RenderStateBlock& s, bool force)
{
    // Identity, not content, is checked: applying the same block object twice is skipped, so a
    // caller that edits a block in place must pass force.
    if (&s == mLastApplied && !force)
        return CV_OK;
    mLastApplied = &s;
    RenderStateBlock& w = mWanted;
    // On a target change the block's viewport comes along with it; otherwise the wanted viewport
    // is kept.
    if (s.renderTarget != w.renderTarget)
    {
        w.renderTarget = s.renderTarget;
        w.viewport = s.viewport;
        mStateDirty = true;
    }
    // Assigns and marks the state dirty only when the values differ, so re-applying equal state
    // costs nothing at flush time.
    auto copy = [this](auto& dst, const auto& src) {
        if (!(dst == src))
        {
            dst = src;
            mStateDirty = true;
        }
    };
    copy(w.shader, s.shader);
    copy(w.vertexBuffer, s.vertexBuffer);
    copy(w.indexBuffer, s.indexBuffer);
    copy(w.blendMode, s.blendMode);
    copy(w.clipEnabled, s.clipEnabled);
    // The clip rectangle is taken only when clipping is on, and the depth write flag only when
    // depth is on, so the disabled fields of a block are ignored.
    if (s.clipEnabled)
        copy(w.clipRect, s.clipRect);
    copy(w.depthEnabled, s.depthEnabled);
    if (s.depthEnabled)
        copy(w.depthWrite, s.depthWrite);
    copy(w.pointSampling, s.pointSampling);
    return CV_OK;
}

CVResultEnum Render::EmitTarget(RenderTarget* target)
{
    // A non-null target is written as its texture handle, which ReplayOne reads back for
    // SetRenderTarget.
    if (target != nullptr)
    {
        CV_RETURN_IF_FAILED(mCommands.Put(static_cast<std::uint32_t>(OpSetRenderTarget)));
        CV_RETURN_IF_FAILED(mCommands.PutHandle(target->texture()));
    }
    else
        CV_RETURN_IF_FAILED(mCommands.Put(static_cast<std::uint32_t>(OpResetRenderTarget)));
    mEmittedTarget = target;
    mEmittedTargetKnown = true;
    return CV_OK;
}

CVResultEnum Render::FlushState()
{
    CommandBuffer& c = mCommands;
    if (mStateDirty)
    {
        // targetChanged compares with the last target written to the stream, which RecordClear can
        // write on its own. targetDiffers compares with the target the state was last flushed for.
        // After a clear has written the target, targetChanged is false but targetDiffers stays
        // true, so the target-change resends still happen.
        const bool targetChanged = !mEmittedTargetKnown || mWanted.renderTarget != mEmittedTarget;
        const bool targetDiffers = mWanted.renderTarget != mEmitted.renderTarget || !mEmittedTargetKnown;
        if (targetChanged)
            CV_RETURN_IF_FAILED(EmitTarget(mWanted.renderTarget));
        // These flags decide whether a new target resends every state or only the clip state.
        const bool fullResend = targetDiffers && mTargetChangeResetsAll;
        const bool clipResend = targetDiffers && mTargetChangeResetsClip;
        mEmitted.renderTarget = mWanted.renderTarget;
        mEmitted.viewport = mWanted.viewport;

        if (mWanted.shader != mEmitted.shader || fullResend)
        {
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(OpSetShader)));
            CV_RETURN_IF_FAILED(c.PutHandle(mWanted.shader));
            // The old shader is told it is unbound before the new one is told it is bound.
            if (mEmitted.shader != nullptr)
                mEmitted.shader->OnUnbound();
            if (mWanted.shader != nullptr)
                mWanted.shader->OnBound();
            mEmitted.shader = mWanted.shader;
        }
        if (mWanted.vertexBuffer != mEmitted.vertexBuffer || fullResend)
        {
            // The format opcode is written only when there was no buffer before, the format index
            // changes, or everything is resent. Switching between two buffers of format 2 writes
            // only OpSetVertexBuffer.
            if (mWanted.vertexBuffer != nullptr &&
                (mEmitted.vertexBuffer == nullptr ||
                 mEmitted.vertexBuffer->formatIndex() != mWanted.vertexBuffer->formatIndex() || fullResend))
            {
                CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(OpSetVertexFormat)));
                CV_RETURN_IF_FAILED(c.Put(mWanted.vertexBuffer->formatIndex()));
            }
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(OpSetVertexBuffer)));
            CV_RETURN_IF_FAILED(c.PutHandle(mWanted.vertexBuffer));
            mEmitted.vertexBuffer = mWanted.vertexBuffer;
        }
        if (mWanted.indexBuffer != mEmitted.indexBuffer || fullResend)
        {
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(OpSetIndexBuffer)));
            CV_RETURN_IF_FAILED(c.PutHandle(mWanted.indexBuffer));
            mEmitted.indexBuffer = mWanted.indexBuffer;
        }
        if (mWanted.blendMode != mEmitted.blendMode || fullResend)
        {
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(OpSetBlendMode)));
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(mWanted.blendMode)));
            mEmitted.blendMode = mWanted.blendMode;
        }
        if (mWanted.clipEnabled != mEmitted.clipEnabled || fullResend || clipResend)
        {
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(OpSetClipEnable)));
            // Booleans take one byte each, which matches the uint8_t reads in ReplayOne.
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint8_t>(mWanted.clipEnabled ? 1 : 0)));
            mEmitted.clipEnabled = mWanted.clipEnabled;
        }
        // The rectangle is converted with the viewport current at flush time, not with the one
        // current when the clip was requested.
        if ((mWanted.clipEnabled && !(mWanted.clipRect == mEmitted.clipRect)) || fullResend || clipResend)
        {
            DeviceRect d;
            LogicalRectToDevice(mWanted.clipRect, d);
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(OpSetClipRect)));
            const std::int32_t v[4] = {d.x, d.y, d.w, d.h};
            if (c.Write(v, sizeof(v)) != sizeof(v))
                return CV_FAIL;
            mEmitted.clipRect = mWanted.clipRect;
        }
        if (mWanted.depthEnabled != mEmitted.depthEnabled ||
            (mWanted.depthEnabled && mWanted.depthWrite != mEmitted.depthWrite) || fullResend)
        {
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(OpSetDepthState)));
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint8_t>(mWanted.depthEnabled ? 1 : 0)));
            // The write flag byte is present only when depth is on, which is exactly when
            // ReplayOne reads it.
            if (mWanted.depthEnabled)
                CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint8_t>(mWanted.depthWrite ? 1 : 0)));
            mEmitted.depthEnabled = mWanted.depthEnabled;
            mEmitted.depthWrite = mWanted.depthWrite;
        }
        if (mWanted.pointSampling != mEmitted.pointSampling || fullResend)
        {
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(OpSetPointSampling)));
            CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint8_t>(mWanted.pointSampling ? 1 : 0)));
            mEmitted.pointSampling = mWanted.pointSampling;
        }
        // The flag is cleared only after every write succeeded; an early return leaves it set, so
        // the next call tries again.
        mStateDirty = false;
    }
    // Shader constants are checked on every flush, whether or not other state is dirty, and follow
    // their own opcode and shader handle.
    if (mWanted.shader != nullptr && mWanted.shader->constantsDirty())
    {
        CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(OpShaderConstants)));
        CV_RETURN_IF_FAILED(c.PutHandle(mWanted.shader));
        CV_RETURN_IF_FAILED(mWanted.shader->WriteConstants(c));
    }
    return CV_OK;
}

namespace {

// Returns the step that decides whether a draw continues the pending one; 0 turns merging off.
std::uint32_t verticesPerPrimitive(PrimitiveType type)
{
    switch (type)
    {
    case PrimTriangleList:
        return 3;
    case PrimLineList:
        return 2;
    case PrimPointList:
        return 1;
    default:
        return 0; // strips and fans never merge
    }
}

} // namespace

// count counts primitives. With a pending triangle list at start 0 with count 2 (6 vertices), a
// draw at first 6 merges and the count becomes 2 plus the new count. A draw at 9 does not merge.
// Dirty state always ends the merge, because that state has to be written between the two draws.
CVResultEnum Render::QueueDraw(PrimitiveType type, std::uint32_t first, std::uint32_t count)
{
    const bool dirty = mStateDirty || (mWanted.shader != nullptr && mWanted.shader->constantsDirty());
    const std::uint32_t per = verticesPerPrimitive(type);
    if (!mPending.indexed && mPending.type == type && mPending.count != 0 && per != 0 &&
        first == mPending.start + per * mPending.count && !dirty)
    {
        mPending.count += count;
        return CV_OK;
    }
    // The pending draw is written before the new state, so it is replayed under the state it was
    // queued with.
    CV_RETURN_IF_FAILED(FlushPendingDraw());
    if (dirty)
        CV_RETURN_IF_FAILED(FlushState());
    mPending = PendingDraw{false, type, first, count, 0, 0};
    return CV_OK;
}

CVResultEnum Render::QueueDrawIndexed(PrimitiveType type, std::uint32_t firstIndex, std::uint32_t count,
                                      std::uint32_t minVertex, std::uint32_t vertexCount)
{
    const bool dirty = mStateDirty || (mWanted.shader != nullptr && mWanted.shader->constantsDirty());
    const std::uint32_t per = verticesPerPrimitive(type);
    if (mPending.indexed && mPending.type == type && mPending.count != 0 && per != 0 &&
        firstIndex == mPending.start + per * mPending.count && !dirty)
    {
        mPending.count += count;
        // The merged vertex range covers both ranges. Pending 10 with 5 vertices and new 0 with 4
        // give end max(15, 4) = 15, min 0, count 15.
        const std::uint32_t end = std::max(mPending.minVertex + mPending.vertexCount, minVertex + vertexCount);
        mPending.minVertex = std::min(mPending.minVertex, minVertex);
        mPending.vertexCount = end - mPending.minVertex;
        return CV_OK;
    }
    CV_RETURN_IF_FAILED(FlushPendingDraw());
    if (dirty)
        CV_RETURN_IF_FAILED(FlushState());
    mPending = PendingDraw{true, type, firstIndex, count, minVertex, vertexCount};
    return CV_OK;
}

CVResultEnum Render::FlushPendingDraw()
{
    // The pending draw is copied and cleared first, so it is gone even if the write fails.
    const PendingDraw p = mPending;
    mPending = PendingDraw{};
    if (p.count == 0)
        return CV_OK;
    if (p.indexed)
    {
        // The stride is taken from the vertex buffer last emitted, and is 0 when there is none. It
        // is written between type and start, which is how ReplayOne reads it back.
        const std::uint32_t stride = mEmitted.vertexBuffer != nullptr ? mEmitted.vertexBuffer->elementSize() : 0;
        const std::uint32_t v[7] = {OpDrawIndexed, static_cast<std::uint32_t>(p.type), stride, p.start, p.count,
                                    p.minVertex, p.vertexCount};
        return mCommands.Write(v, sizeof(v)) == sizeof(v) ? CV_OK : CV_FAIL;
    }
    // The type, start and count here match the three values that the OpDraw case reads.
    const std::uint32_t v[4] = {OpDraw, static_cast<std::uint32_t>(p.type), p.start, p.count};
    return mCommands.Write(v, sizeof(v)) == sizeof(v) ? CV_OK : CV_FAIL;
}

CVResultEnum Render::RecordClear(std::uint32_t flags, const Color4& color, float depth, std::uint32_t stencil)
{
    // Pending draws are written first, so they replay before the clear.
    CV_RETURN_IF_FAILED(FlushPendingDraw());
    // The target is written without a full state flush so that the clear reaches the wanted
    // target. The dirty flag makes the next draw's flush apply the target-change rules.
    if (!mEmittedTargetKnown || mWanted.renderTarget != mEmittedTarget)
    {
        CV_RETURN_IF_FAILED(EmitTarget(mWanted.renderTarget));
        mStateDirty = true;
    }
    if (!mRecordMode)
        return Clear(flags, color, depth, stencil);
    CommandBuffer& c = mCommands;
    CV_RETURN_IF_FAILED(c.Put(static_cast<std::uint32_t>(OpClear)));
    CV_RETURN_IF_FAILED(c.Put(flags));
    // Flags, then four colour floats, then depth and stencil: the order the OpClear case reads.
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    if (c.Write(rgba, sizeof(rgba)) != sizeof(rgba))
        return CV_FAIL;
    CV_RETURN_IF_FAILED(c.Put(depth));
    return c.Put(stencil);
}

// After the device has lost its state, every registered shader is told, and the blocks are reset
// with the target forgotten, so the next flush writes the target again.
void Render::ForgetDeviceState()
{
    if (mEmitted.shader != nullptr)
        mEmitted.shader->MarkAllChanged();
    for (ShaderImpl* s : mShaders)
        s->OnDeviceReset();
    ResetStateBlocks(true);
}

// ---- Replay ---------------------------------------------------------------------------------------

CVResultEnum Render::Playback()
{
    CommandBuffer& c = mCommands;
    // The end marker is what stops the replay loop. If it cannot be written, nothing is replayed
    // and the stream is still rewound.
    CVResultEnum result = c.Put(static_cast<std::uint32_t>(OpEndOfStream));
    if (result == CV_OK)
    {
        if (!c.Seek(0))
            result = CV_FAIL;
        bool done = false;
        while (result == CV_OK && !done)
        {
            std::uint32_t opcode = 0;
            // A failed opcode read ends the loop with CV_FAIL. Otherwise the loop stops at the
            // first opcode whose replay fails.
            if (c.Get(opcode) != CV_OK)
            {
                result = CV_FAIL;
                break;
            }
            result = ReplayOne(opcode, done);
        }
    }
    // The next frame rewrites the stream from the start; the capacity stays.
    c.Rewind();
    return result;
}

// Each case reads its payload in the exact order and sizes that the recording side wrote it.
CVResultEnum Render::ReplayOne(std::uint32_t opcode, bool& done)
{
    CommandBuffer& c = mCommands;
    switch (opcode)
    {
    case OpClear: {
        std::uint32_t flags = 0;
        float v[4];
        float depth = 0;
        std::uint32_t stencil = 0;
        CV_RETURN_IF_FAILED(c.Get(flags));
        if (c.Read(v, sizeof(v)) != sizeof(v))
            return CV_FAIL;
        CV_RETURN_IF_FAILED(c.Get(depth));
        CV_RETURN_IF_FAILED(c.Get(stencil));
        return Clear(flags, Color4(v[0], v[1], v[2], v[3]), depth, stencil);
    }
    case OpBeginScene:
        return BeginScene();
    case OpEndScene:
        return EndScene();
    case OpPresent:
        return DoPresent();
    case OpSetRenderTarget: {
        Texture* t = nullptr;
        CV_RETURN_IF_FAILED(c.GetHandle(t));
        return SetRenderTarget(t);
    }
    case OpResetRenderTarget:
        return SetRenderTarget(nullptr);
    case OpSetShader: {
        ShaderImpl* s = nullptr;
        CV_RETURN_IF_FAILED(c.GetHandle(s));
        return SetShader(s);
    }
    case OpShaderConstants: {
        ShaderImpl* s = nullptr;
        CV_RETURN_IF_FAILED(c.GetHandle(s));
        // A null handle fails here, because no shader would be there to read the constant payload
        // that follows it.
        if (s == nullptr)
            return CV_FAIL;
        return s->ReadConstants(c);
    }
    case OpSetVertexFormat: {
        std::uint32_t f = 0;
        CV_RETURN_IF_FAILED(c.Get(f));
        return SetVertexFormat(f);
    }
    case OpSetVertexBuffer: {
        VertexBufferImpl* b = nullptr;
        CV_RETURN_IF_FAILED(c.GetHandle(b));
        return SetVertexBuffer(b);
    }
    case OpSetIndexBuffer: {
        IndexBufferImpl* b = nullptr;
        CV_RETURN_IF_FAILED(c.GetHandle(b));
        return SetIndexBuffer(b);
    }
    case OpSetBlendMode: {
        std::uint32_t m = 0;
        CV_RETURN_IF_FAILED(c.Get(m));
        return SetBlendMode(static_cast<BlendMode>(m));
    }
    case OpSetClipEnable: {
        std::uint8_t e = 0;
        CV_RETURN_IF_FAILED(c.Get(e));
        return SetScissorEnable(e != 0);
    }
    case OpSetClipRect: {
        std::int32_t v[4];
        if (c.Read(v, sizeof(v)) != sizeof(v))
            return CV_FAIL;
        return SetScissorRect(DeviceRect{v[0], v[1], v[2], v[3]});
    }
    case OpSetDepthState: {
        std::uint8_t enable = 0;
        std::uint8_t write = 0;
        CV_RETURN_IF_FAILED(c.Get(enable));
        // The write byte follows only when depth is enabled, as FlushState writes it.
        if (enable != 0)
            CV_RETURN_IF_FAILED(c.Get(write));
        return SetDepthState(enable != 0, write != 0);
    }
    case OpSetPointSampling: {
        std::uint8_t on = 0;
        CV_RETURN_IF_FAILED(c.Get(on));
        return SetPointSampling(on != 0);
    }
    case OpDraw: {
        std::uint32_t v[3];
        if (c.Read(v, sizeof(v)) != sizeof(v))
            return CV_FAIL;
        return DrawPrimitive(static_cast<PrimitiveType>(v[0]), v[1], v[2]);
    }
    case OpDrawIndexed: {
        std::uint32_t v[6];
        if (c.Read(v, sizeof(v)) != sizeof(v))
            return CV_FAIL;
        return DrawIndexedPrimitive(static_cast<PrimitiveType>(v[0]), v[1], v[2], v[3], v[4], v[5]);
    }
    case OpEndOfStream:
        done = true;
        return CV_OK;
    default:
        // Unknown opcodes are skipped; their payload (if any) is not consumed.
        return CV_OK;
    }
}

// ---- Application helpers --------------------------------------------------------------------------

CVResultEnum Render::CreateRenderTarget(int width, int height, std::unique_ptr<RenderTarget>& out)
{
    // A non-positive size is logged and rejected before any texture is made.
    if (width <= 0 || height <= 0)
    {
        CV_LOG_ERROR(L"Render: cannot create a %d x %d render target\n", width, height);
        return CV_FAIL;
    }
    std::unique_ptr<Texture> texture;
    CV_RETURN_IF_FAILED(CreateTexture(texture));
    // A factory that reports success but returns no texture is still a failure. out is set only on
    // full success.
    if (!texture)
        return CV_FAIL;
    CV_RETURN_IF_FAILED(texture->CreateRenderTarget(width, height));
    out = std::make_unique<RenderTarget>(*this, std::move(texture), width, height);
    return CV_OK;
}

TextureImage Render::RenderTargetImage(const RenderTarget& target) const
{
    TextureImage image;
    image.texture = target.texture();
    image.width = static_cast<float>(target.width());
    image.height = static_cast<float>(target.height());
    // For targets stored bottom-up, v is mapped with a scale of -1 and an offset of 1, so v 0
    // samples 1 and v 1 samples 0, which flips the image upright.
    if (RenderTargetsBottomUp())
    {
        image.hasMapping = true;
        image.vScale = -1.0f;
        image.vOffset = 1.0f;
    }
    return image;
}

} // namespace render
