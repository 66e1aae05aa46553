#include "Framework/Widget/FrameManager.h"

#include <algorithm>

namespace widget {

// The frame manager: owned by the application, not by a parent task; it never finishes by itself.
FrameManager::FrameManager() : Task(false, false, false, false) {}

FrameManager::~FrameManager()
{
    // Frames still in the stack belong to the stack.
    std::vector<Entry> frames;
    frames.swap(mFrames);
    for (const Entry& entry : frames)
        deferDelete(entry.frame);
    for (const PendingAdd& pending : mPendingAdd)
        deferDelete(pending.frame);
    mPendingAdd.clear();
    flush();
}

bool FrameManager::contains(const Frame* frame) const
{
    return std::any_of(mFrames.begin(), mFrames.end(), [frame](const Entry& e) { return e.frame == frame; });
}

void FrameManager::insert(Frame* frame, Kind kind, bool activate)
{
    if (kind == KindOnTop)
    {
        if (!mFrames.empty() && mFrames.back().kind == KindModal)
        {
            const auto firstModal = std::find_if(mFrames.begin(), mFrames.end(),
                                                 [](const Entry& e) { return e.kind == KindModal; });
            mFrames.insert(firstModal, {frame, kind});
        }
        else
        {
            mFrames.push_back({frame, kind});
        }
    }
    else if (kind == KindNormal)
    {
        const auto firstRaised = std::find_if(mFrames.begin(), mFrames.end(),
                                              [](const Entry& e) { return e.kind != KindNormal; });
        mFrames.insert(firstRaised, {frame, kind});
    }
    else
    {
        mFrames.push_back({frame, kind});
    }
    frame->mManager = this;
    if (activate)
        SetActive(frame);
}

CVResultEnum FrameManager::AddFrame(Frame* frame, bool onTop, bool activate, bool deferred)
{
    if (!frame)
        return CV_FAIL;
    const Kind kind = onTop ? KindOnTop : KindNormal;
    if (deferred)
        mPendingAdd.push_back({frame, kind, activate});
    else
        insert(frame, kind, activate);
    return CV_OK;
}

CVResultEnum FrameManager::AddModal(Frame* frame, bool deferred)
{
    if (!frame)
        return CV_FAIL;
    if (deferred)
        mPendingAdd.push_back({frame, KindModal, true});
    else
        insert(frame, KindModal, true);
    return CV_OK;
}

CVResultEnum FrameManager::RemoveFrame(Frame* frame, bool deleteFrame, bool deferred)
{
    if (deferred)
    {
        mPendingRemove.push_back({frame, deleteFrame});
        return CV_OK;
    }
    return removeNow(frame, deleteFrame);
}

CVResultEnum FrameManager::removeNow(Frame* frame, bool deleteFrame)
{
    const auto it = std::find_if(mFrames.begin(), mFrames.end(), [frame](const Entry& e) { return e.frame == frame; });
    if (it == mFrames.end())
    {
        (void)PointerMove(mPointer);
        return CV_FAIL;
    }
    if (mActive == frame)
    {
        frame->mActive = false;
        mActive = nullptr;
    }
    frame->mManager = nullptr;
    mFrames.erase(it);
    if (deleteFrame)
        deferDelete(frame);
    return CV_OK;
}

void FrameManager::SetActive(Frame* frame)
{
    if (frame == mActive)
        return;
    if (mActive)
    {
        mActive->mActive = false;
        (void)mActive->OnDeactivate();
    }
    mActive = frame;
    if (mActive)
    {
        mActive->mActive = true;
        (void)mActive->OnActivate();
    }
}

void FrameManager::applyPending()
{
    std::vector<PendingAdd> additions;
    additions.swap(mPendingAdd);
    for (const PendingAdd& pending : additions)
        insert(pending.frame, pending.kind, pending.activate);
    std::vector<PendingRemove> removals;
    removals.swap(mPendingRemove);
    for (const PendingRemove& pending : removals)
        (void)removeNow(pending.frame, pending.deleteFrame);
}

CVResultEnum FrameManager::taskUpdate(float dt)
{
    applyPending();
    for (std::size_t i = 0; i < mFrames.size(); ++i)
        CV_RETURN_IF_FAILED(mFrames[i].frame->Update(dt));
    return CV_OK;
}

CVResultEnum FrameManager::Draw(render::Graphics* graphics)
{
    for (const Entry& entry : mFrames)
        CV_RETURN_IF_FAILED(entry.frame->Draw(graphics));
    return CV_OK;
}

Frame* FrameManager::topFrame() const { return mFrames.empty() ? nullptr : mFrames.back().frame; }

CVResultEnum FrameManager::PointerDown(const input::Point& position, int button)
{
    mPointer = position;
    Frame* top = topFrame();
    return top ? top->OnPointerDown(position, button) : CV_OK;
}

CVResultEnum FrameManager::PointerUp(const input::Point& position, int button)
{
    mPointer = position;
    Frame* top = topFrame();
    return top ? top->OnPointerUp(position, button) : CV_OK;
}

CVResultEnum FrameManager::PointerDoubleClick(const input::Point& position, int button)
{
    mPointer = position;
    Frame* top = topFrame();
    return top ? top->OnPointerDoubleClick(position, button) : CV_OK;
}

CVResultEnum FrameManager::PointerMove(const input::Point& position)
{
    mPointer = position;
    Frame* top = topFrame();
    return top ? top->OnPointerMove(position) : CV_OK;
}

CVResultEnum FrameManager::PointerDrag(const input::Point& position)
{
    mPointer = position;
    Frame* top = topFrame();
    return top ? top->OnPointerDrag(position) : CV_OK;
}

CVResultEnum FrameManager::Wheel(const input::Point& position, int delta)
{
    Frame* top = topFrame();
    return top ? top->OnWheel(position, delta) : CV_OK;
}

CVResultEnum FrameManager::KeyDown(int key) { return mActive ? mActive->OnKeyDown(key) : CV_OK; }
CVResultEnum FrameManager::KeyUp(int key) { return mActive ? mActive->OnKeyUp(key) : CV_OK; }
CVResultEnum FrameManager::Char(wchar_t character) { return mActive ? mActive->OnChar(character) : CV_OK; }

} // namespace widget
