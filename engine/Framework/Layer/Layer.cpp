/*
 * Implements the layer tree: parent and child links, dirty flags for transform and bounds,
 * depth-first rendering with world transforms and alpha passed down, bounds cached up the tree,
 * and point mapping from the root down. Setters only mark flags. Render rebuilds each changed
 * world transform before it draws children, so a parent's transform is always current when a child
 * combines with it. updateBounds refreshes the boxes bottom-up, and each layer reports to its
 * parent through its return value.
 */
#include "Framework/Layer/Layer.h"

#include "Framework/Layer/LayerMath.h"

#include <algorithm>
#include <cmath>

namespace layer {

void Box3::add(float x, float y, float z)
{
    min[0] = std::min(min[0], x);
    min[1] = std::min(min[1], y);
    min[2] = std::min(min[2], z);
    max[0] = std::max(max[0], x);
    max[1] = std::max(max[1], y);
    max[2] = std::max(max[2], z);
}

void Box3::unite(const Box3& other)
{
    // Skipping an empty box matters: adding its default extremes would stretch this box to the
    // float limits.
    if (other.empty())
        return;
    add(other.min[0], other.min[1], other.min[2]);
    add(other.max[0], other.max[1], other.max[2]);
}

bool Box3::containsInParent(const Point3& p) const
{
    // z has only a lower bound, so any point at or above the box's minimum z passes.
    return !(p.x < min[0] || p.x >= max[0] || p.y < min[1] || p.y >= max[1] || p.z < min[2]);
}

Layer::~Layer()
{
    RemoveFromParent();
    // Children become parentless but are not deleted; their owners stay responsible for them.
    for (Layer* child : mChildren)
        child->mParent = nullptr;
}

void Layer::AddChild(Layer* child) { InsertChild(child, mChildren.size()); }

void Layer::InsertChild(Layer* child, std::size_t index)
{
    if (!child || child == this)
        return;
    // The index is applied after removal, so it counts siblings without the child. With children
    // [A, B, C], InsertChild(A, 2) removes A to give [B, C] and then yields [B, C, A].
    child->RemoveFromParent();
    index = std::min(index, mChildren.size());
    mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->mParent = this;
    // The child takes its new parent's world transform at the next Render, whether the parent
    // moved itself or only sits under moved layers.
    child->mParentChanged = true;
    invalidateBounds();
}

void Layer::RemoveChild(Layer* child)
{
    const auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return;
    mChildren.erase(it);
    child->mParent = nullptr;
    child->mParentChanged = true;
    invalidateBounds();
}

void Layer::RemoveFromParent()
{
    if (mParent)
        mParent->RemoveChild(this);
}

void Layer::SetPosition(float x, float y, float z)
{
    // An unchanged value leaves the flags alone, so repeated identical calls cost no rebuild.
    if (mPosition.x == x && mPosition.y == y && mPosition.z == z)
        return;
    mPosition = {x, y, z};
    mTransformChanged = true;
    invalidateBounds();
}

void Layer::SetRotation(float x, float y, float z)
{
    if (mRotation.x == x && mRotation.y == y && mRotation.z == z)
        return;
    mRotation = {x, y, z};
    mTransformChanged = true;
    invalidateBounds();
}

void Layer::SetScale(float x, float y, float z)
{
    if (mScale.x == x && mScale.y == y && mScale.z == z)
        return;
    mScale = {x, y, z};
    mTransformChanged = true;
    invalidateBounds();
}

void Layer::invalidateContent()
{
    mContentBoundsValid = false;
    invalidateBounds();
}

void Layer::setHasContent(bool has)
{
    mHasContent = has;
    invalidateContent();
}

void Layer::invalidateBounds()
{
    // Only this layer is marked; updateBounds reports the change up the tree.
    mBoundsValid = false;
}

void Layer::markChildrenParentChanged()
{
    for (Layer* child : mChildren)
        child->mParentChanged = true;
}

bool Layer::tilted() const { return detail::tilted(mRotation); }

CVResultEnum Layer::Render(render::Graphics* graphics)
{
    if (!mVisible)
        return CV_OK;
    if (mPreDraw)
        CV_RETURN_IF_FAILED(mPreDraw(graphics, this));

    if (mTransformChanged || mParentChanged)
    {
        // The world transform is built as scale, then rotation, then translation, then the
        // parent's world. parentToLocal undoes these steps in reverse.
        mWorld = Transform3D();
        if (mScale.x != 1.0f || mScale.y != 1.0f || mScale.z != 1.0f)
            mWorld.Scale(mScale.x, mScale.y, mScale.z);
        if (mRotation.x != 0.0f || mRotation.y != 0.0f || mRotation.z != 0.0f)
            mWorld.Rotate(mRotation.x, mRotation.y, mRotation.z);
        if (mPosition.x != 0.0f || mPosition.y != 0.0f || mPosition.z != 0.0f)
            mWorld.Translate(mPosition.x, mPosition.y, mPosition.z);
        if (mParent)
            mWorld.Combine(mParent->mWorld);
        markChildrenParentChanged();
        mParentChanged = false;
    }

    // Inheriting layers pass on their own opacity as mChildAlpha. Example: grandparent 0.5, parent
    // 0.8, child 1.0. An inheriting child draws at 0.4; a non-inheriting child draws at 0.8 × 1.0
    // = 0.8.
    const float parentChildAlpha = mParent ? mParent->mChildAlpha : 1.0f;
    const float parentEffective = mParent ? mParent->mEffectiveAlpha : 1.0f;
    if (mInheritAlpha)
    {
        mChildAlpha = mOpacity;
        mEffectiveAlpha = mOpacity * parentEffective;
    }
    else
    {
        mChildAlpha = parentChildAlpha;
        mEffectiveAlpha = parentChildAlpha * mOpacity;
    }

    CV_RETURN_IF_FAILED(Draw(graphics));
    // A child may take itself or a sibling out while drawing (a hook); walk by index.
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        CV_RETURN_IF_FAILED(mChildren[i]->Render(graphics));
    if (mPostDraw)
        return mPostDraw(graphics, this);
    return CV_OK;
}

bool Layer::updateBounds()
{
    // A layer counts as changed when it was invalidated, never computed, had its content
    // recomputed, or has a child that changed. Children are updated first, so their parent boxes
    // are fresh before the union.
    bool changed = !mBoundsValid || !mBoundsComputed;
    if (mHasContent && !mContentBoundsValid)
    {
        mContentBox.clear();
        UpdateContentBounds();
        mContentBoundsValid = true;
        changed = true;
    }
    for (Layer* child : mChildren)
    {
        if (child->updateBounds())
            changed = true;
    }
    if (!changed)
        return false;
    mSubtreeBox.clear();
    for (const Layer* child : mChildren)
        mSubtreeBox.unite(child->mParentBox);
    if (mHasContent)
        mSubtreeBox.unite(mContentBox);
    computeParentBox();
    mBoundsValid = true;
    mBoundsComputed = true;
    return true;
}

void Layer::computeParentBox()
{
    mParentBox.clear();
    if (mSubtreeBox.empty())
        return;
    const Box3& s = mSubtreeBox;
    Box3 scaled;
    // Scaling both corners and adding them keeps min below max even for negative scales. Example:
    // subtree x 0..100, scale 2, position 10 gives x 10..210.
    scaled.add(s.min[0] * mScale.x, s.min[1] * mScale.y, s.min[2] * mScale.z);
    scaled.add(s.max[0] * mScale.x, s.max[1] * mScale.y, s.max[2] * mScale.z);
    if (detail::tilted(mRotation) || std::fabs(mRotation.z) > detail::kAngleEpsilon)
    {
        const bool full = detail::tilted(mRotation);
        // Rotating about z only needs the four corners at the lower z. Tilting can move any of the
        // eight corners.
        const int corners = full ? 8 : 4;
        for (int i = 0; i < corners; ++i)
        {
            Point3 c{(i & 1) ? scaled.max[0] : scaled.min[0], (i & 2) ? scaled.max[1] : scaled.min[1],
                     (i & 4) ? scaled.max[2] : scaled.min[2]};
            c = full ? detail::rotateFull(c, mRotation) : detail::rotateZ(c, mRotation.z);
            mParentBox.add(c.x + mPosition.x, c.y + mPosition.y, c.z + mPosition.z);
        }
        if (!full)
        {
            // Rotation about z keeps z: the four corners were taken at the minimum z.
            mParentBox.min[2] = scaled.min[2] + mPosition.z;
            mParentBox.max[2] = scaled.max[2] + mPosition.z;
        }
        return;
    }
    mParentBox.add(scaled.min[0] + mPosition.x, scaled.min[1] + mPosition.y, scaled.min[2] + mPosition.z);
    mParentBox.add(scaled.max[0] + mPosition.x, scaled.max[1] + mPosition.y, scaled.max[2] + mPosition.z);
}

Point3 Layer::parentToLocal(const Point3& p) const
{
    // A tilted layer cannot be inverted here and returns the origin point. A zero scale axis is
    // left undivided.
    if (detail::tilted(mRotation))
        return {};
    Point3 q{p.x - mPosition.x, p.y - mPosition.y, p.z - mPosition.z};
    if (std::fabs(mRotation.z) > detail::kAngleEpsilon)
        q = detail::unrotateZ(q, mRotation.z);
    if (mScale.x != 1.0f && mScale.x != 0.0f)
        q.x /= mScale.x;
    if (mScale.y != 1.0f && mScale.y != 0.0f)
        q.y /= mScale.y;
    if (mScale.z != 1.0f && mScale.z != 0.0f)
        q.z /= mScale.z;
    return q;
}

Point3 Layer::rootToLocal(const Point3& p) const
{
    // Collect the chain, then undo each transform from the root down.
    const Layer* chain[64];
    int depth = 0;
    for (const Layer* l = this; l && depth < 64; l = l->mParent)
        chain[depth++] = l;
    Point3 q = p;
    for (int i = depth - 1; i >= 0; --i)
        q = chain[i]->parentToLocal(q);
    return q;
}

} // namespace layer
