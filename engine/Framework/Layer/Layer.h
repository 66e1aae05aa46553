#pragma once
// Layer trees: everything on screen that the battle does not draw itself. A layer has a position,
// rotation (radians; z turns it on screen), scale, opacity, colour and tint, all inherited down the
// tree. Render draws the tree depth-first: a parent before its children, earlier children below
// later ones. Hit testing (LayerHitTest.h) walks the same tree from the top down.
//
//   layer::Layer root;                         // a plain group layer
//   auto* picture = new layer::ImageLayer(image, true);
//   picture->SetPosition(100, 40);
//   root.AddChild(picture);                    // not owned: the creator deletes it
//   root.Render(&graphics);
//
// Children are not owned. Deleting a layer takes it out of its parent and leaves its children
// without a parent; it never deletes them.

#include "Core/App/Delegate.h"
#include "Core/App/ResultCode.h"
#include "Core/Render/Color4.h"
#include "Core/Render/Transform3D.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace render {
class Graphics;
}

namespace layer {

class HitTestListener;
class Layer;
class LayerAccess;

struct Point3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

/// An axis-aligned box; empty when every minimum is above its maximum.
struct Box3
{
    float min[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float max[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                    std::numeric_limits<float>::lowest()};

    bool empty() const { return min[0] > max[0] || min[1] > max[1] || min[2] > max[2]; }
    void clear() { *this = Box3(); }
    void add(float x, float y, float z);
    void unite(const Box3& other);
    /// x and y half-open ([min, max)), z not below min.
    bool containsInParent(const Point3& p) const;
};

/// Called before (pre) or after (post) a layer draws; a non-zero pre result stops the layer.
using DrawHook = base::DelegateHandle2<render::Graphics*, Layer*, CVResultEnum>;

/// How a layer looks and where it is.
class Drawable
{
public:
    virtual ~Drawable() = default;
    /// Draws the layer's own content with the context state the layer sets up.
    virtual CVResultEnum Draw(render::Graphics* graphics) = 0;
    /// Recomputes the content box (in the layer's own coordinates).
    virtual void UpdateContentBounds() {}

    const Point3& position() const { return mPosition; }
    const Point3& rotation() const { return mRotation; }
    const Point3& scale() const { return mScale; }
    float opacity() const { return mOpacity; }
    bool visible() const { return mVisible; }
    bool hitTestable() const { return mHitTestable; }
    bool tinted() const { return mTinted; }
    const Color4& color() const { return mColor; }
    float tint() const { return mTint; }
    bool additive() const { return mAdditive; }
    bool hasContent() const { return mHasContent; }
    /// Valid after the last bounds update (run before every hit test, or by updateBounds).
    const Box3& contentBox() const { return mContentBox; }
    const Box3& subtreeBox() const { return mSubtreeBox; }
    const Box3& parentSpaceBox() const { return mParentBox; }
    /// Rebuilt while rendering; identity before the first Render.
    const Transform3D& worldTransform() const { return mWorld; }

protected:
    Point3 mPosition;
    Point3 mRotation;
    Point3 mScale{1.0f, 1.0f, 1.0f};
    float mOpacity = 1.0f;
    bool mVisible = true;
    bool mHitTestable = true;
    bool mTransformChanged = false;
    bool mTinted = false;
    Color4 mColor;
    float mTint = 0.0f;
    bool mAdditive = false;
    Transform3D mWorld;
    bool mHasContent = false;
    bool mContentBoundsValid = true;
    Box3 mContentBox;
    Box3 mSubtreeBox;
    bool mBoundsValid = true;
    bool mBoundsComputed = false;
    Box3 mParentBox;
};

class Layer : public Drawable
{
public:
    Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer() override;

    /// A plain layer draws nothing of its own.
    CVResultEnum Draw(render::Graphics*) override { return CV_OK; }
    /// Draws the layer and its subtree (nothing when invisible); returns the first failure of a
    /// hook or a Draw, which also stops the rest of that branch.
    virtual CVResultEnum Render(render::Graphics* graphics);
    /// Whether a point of the content box (own coordinates) really hits the layer.
    virtual bool ContainsPoint(const Point3&) const { return false; }

    /// Appends a child (taken out of its old parent first): drawn above its siblings.
    void AddChild(Layer* child);
    /// Inserts a child at index (0: behind every sibling; past the end: appended).
    void InsertChild(Layer* child, std::size_t index);
    /// Takes a child out of the list and clears its parent; the child is not deleted.
    void RemoveChild(Layer* child);
    /// Takes the layer out of its parent, if it has one.
    void RemoveFromParent();
    Layer* parent() const { return mParent; }
    const std::vector<Layer*>& children() const { return mChildren; }

    void SetPosition(float x, float y, float z = 0.0f);
    void SetPosition(const Point3& p) { SetPosition(p.x, p.y, p.z); }
    /// Radians; x and y tilt the layer out of the screen (such a layer is not hit-tested).
    void SetRotation(float x, float y, float z);
    void SetRotationZ(float radians) { SetRotation(mRotation.x, mRotation.y, radians); }
    void SetScale(float x, float y, float z = 1.0f);
    void SetScale(float uniform) { SetScale(uniform, uniform, 1.0f); }
    void SetVisible(bool visible) { mVisible = visible; }
    /// When false the layer and its subtree are skipped by hit testing (still drawn).
    void SetHitTestable(bool testable) { mHitTestable = testable; }
    void SetOpacity(float opacity) { mOpacity = opacity; }
    /// r, g and b tint the content; the alpha drawn is the effective alpha.
    void SetColor(const Color4& color) { mColor = color; }
    void SetTint(float tint) { mTint = tint; }
    /// Draws with the textured-tint shader (colour mixed in by the tint amount).
    void SetTinted(bool tinted) { mTinted = tinted; }
    /// Additive blending (mode 2) instead of alpha blending (mode 1).
    void SetAdditive(bool additive) { mAdditive = additive; }
    /// With inheritance off, the layer's alpha starts again from its grandparent's.
    void SetInheritAlpha(bool inherit) { mInheritAlpha = inherit; }
    void SetListener(HitTestListener* listener) { mListener = listener; }
    void SetPreDrawHook(const DrawHook& hook) { mPreDraw = hook; }
    void SetPostDrawHook(const DrawHook& hook) { mPostDraw = hook; }

    HitTestListener* listener() const { return mListener; }
    const DrawHook& preDrawHook() const { return mPreDraw; }
    const DrawHook& postDrawHook() const { return mPostDraw; }
    bool inheritAlpha() const { return mInheritAlpha; }
    /// The alpha the layer drew with in the last Render.
    float effectiveAlpha() const { return mEffectiveAlpha; }

    /// Recomputes the cached boxes along the changed paths; true when this layer's box changed.
    bool updateBounds();
    /// Maps a point of the parent's coordinates into this layer's (inverse of position, z
    /// rotation and scale, as hit testing does).
    Point3 parentToLocal(const Point3& p) const;
    /// Maps a point of the tree root's parent coordinates (the screen for a screen's tree) into
    /// this layer's coordinates, undoing each transform from the root down.
    Point3 rootToLocal(const Point3& p) const;
    /// True when the layer is rotated about x or y (more than 0.0002 rad).
    bool tilted() const;

protected:
    /// Marks the content box for recomputation (kinds call it when their content changes).
    void invalidateContent();
    void setHasContent(bool has);

private:
    friend class LayerAccess;

    void markChildrenParentChanged();
    void invalidateBounds();
    void computeParentBox();

    Layer* mParent = nullptr;
    std::vector<Layer*> mChildren;
    HitTestListener* mListener = nullptr;
    DrawHook mPreDraw;
    DrawHook mPostDraw;
    bool mParentChanged = false;
    bool mInheritAlpha = true;
    float mChildAlpha = 1.0f;
    float mEffectiveAlpha = 1.0f;
};

/// Grants derived classes (widgets, effects, screens) access to layer internals.
class LayerAccess
{
protected:
    static Transform3D& worldTransformOf(Layer& layer) { return layer.mWorld; }
    static float childAlphaOf(const Layer& layer) { return layer.mChildAlpha; }
    static bool transformChangedOf(const Layer& layer) { return layer.mTransformChanged; }
    /// Forces the layer's world transform to be rebuilt at the next Render.
    static void markTransformChanged(Layer& layer) { layer.mTransformChanged = true; }
};

} // namespace layer
