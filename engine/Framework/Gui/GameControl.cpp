/*
 * Builds a control from up to kMaxStates image layers loaded through the helper part.
 * AddStateImage loads each image and grows a union rectangle; Centre then moves the control to
 * that rectangle's centre and re-parents the images relative to it. ShowState and SetPressedLook
 * later change which image is visible and how every image is tinted and offset. Centre must come
 * after the AddStateImage calls, since images added later are not repositioned.
 */
#include "Framework/Gui/GameControl.h"

#include "Framework/Layer/ImageLayer.h"

#include <algorithm>
#include <cmath>

namespace gui {

GameControl::~GameControl()
{
    // The state layers are children of this layer and owned by the helper part.
    releaseLayers();
}

CVResultEnum GameControl::AddStateImage(int index, const std::wstring& layerPath, layer::ImageLayer*& out)
{
    out = nullptr;
    // An out-of-range index leaves out null.
    if (index < 0 || index >= kMaxStates)
        return CV_FAIL;
    math::Rect r;
    CV_RETURN_IF_FAILED(LoadImage(layerPath, r, out));
    adopt(out);
    // A replaced state's old image leaves its parent. mCount is the highest index plus one, so
    // gaps count.
    if (layer::ImageLayer* old = mStates[static_cast<std::size_t>(index)])
        old->RemoveFromParent();
    mStates[static_cast<std::size_t>(index)] = out;
    mCount = std::max(mCount, index + 1);
    if (!mHasRect)
    {
        mRect = r;
        mHasRect = true;
    }
    else
    {
        // For example, {0,0,10,10} and {5,5,10,10} give {0,0,15,15}.
        const float left = std::min(mRect.x, r.x);
        const float top = std::min(mRect.y, r.y);
        const float right = std::max(mRect.x + mRect.w, r.x + r.w);
        const float bottom = std::max(mRect.y + mRect.h, r.y + r.h);
        mRect = {left, top, right - left, bottom - top};
    }
    return CV_OK;
}

void GameControl::Centre()
{
    // For a rect of {0,0,15,15} the centre is 7,7, so an image at 0,0 moves to -7,-7.
    const float cx = std::floor(mRect.x + mRect.w / 2.0f);
    const float cy = std::floor(mRect.y + mRect.h / 2.0f);
    SetPosition(cx, cy);
    for (layer::ImageLayer* state : mStates)
    {
        if (!state)
            continue;
        state->SetPosition(state->position().x - cx, state->position().y - cy);
        AddChild(state);
    }
}

void GameControl::ShowState(int index)
{
    const bool known = index >= 0 && index < kMaxStates && mStates[static_cast<std::size_t>(index)];
    // If state 0 is also empty, every image is hidden.
    const std::size_t shown = known ? static_cast<std::size_t>(index) : 0;
    for (std::size_t i = 0; i < mStates.size(); ++i)
    {
        if (mStates[i])
            mStates[i]->SetVisible(i == shown);
    }
}

void GameControl::SetPressedLook(bool pressed)
{
    // The early return keeps the drop from being applied twice.
    if (pressed == mPressedLook)
        return;
    mPressedLook = pressed;
    const float shade = pressed ? kPressShade : 1.0f;
    const float drop = pressed ? kPressDrop : -kPressDrop;
    for (layer::ImageLayer* state : mStates)
    {
        if (!state)
            continue;
        Color4 c = state->color();
        c.r = shade;
        c.g = shade;
        c.b = shade;
        state->SetColor(c);
        state->SetPosition(state->position().x, state->position().y + drop, state->position().z);
    }
    for (layer::Layer* follower : mFollowers)
        follower->SetPosition(follower->position().x, follower->position().y + drop, follower->position().z);
}

void GameControl::AddPressFollower(layer::Layer* follower)
{
    if (!follower)
        return;
    mFollowers.push_back(follower);
    // A follower added while pressed drops now, so the release lifts it back.
    if (mPressedLook)
        follower->SetPosition(follower->position().x, follower->position().y + kPressDrop, follower->position().z);
}

layer::ImageLayer* GameControl::stateLayer(int index) const
{
    return index >= 0 && index < kMaxStates ? mStates[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace gui
