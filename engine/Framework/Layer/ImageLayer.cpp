/*
 * Shows one image at the layer origin, optionally owning it, and reports content bounds and pixel
 * hit tests from that image's size and hit mask. A null image draws nothing, has empty bounds and
 * is never hit.
 */
#include "Framework/Layer/ImageLayer.h"

#include "Core/Resource/Image.h"
#include "Framework/Layer/LayerDrawScope.h"

#include <algorithm>

namespace layer {

ImageLayer::ImageLayer(render::Image* image, bool owns) : mImage(image), mOwnsImage(owns) { setHasContent(true); }

ImageLayer::~ImageLayer()
{
    if (mOwnsImage)
        delete mImage;
}

void ImageLayer::SetImage(render::Image* image, bool owns)
{
    // The image is not deleted when the same image is set again, so re-setting it with a new owns
    // flag keeps it alive.
    if (image != mImage && mOwnsImage)
        delete mImage;
    mImage = image;
    mOwnsImage = owns;
    invalidateContent();
}

CVResultEnum ImageLayer::Draw(render::Graphics* graphics)
{
    // A missing image or graphics context counts as success, so the rest of the tree still
    // renders.
    if (!mImage || !graphics)
        return CV_OK;
    LayerDrawScope scope(*graphics, *this, additive() ? BlendAdditive : BlendAlpha);
    return graphics->DrawImage(*mImage).Draw();
}

void ImageLayer::UpdateContentBounds()
{
    mContentBox.clear();
    if (!mImage)
        return;
    mContentBox.add(0.0f, 0.0f, 0.0f);
    mContentBox.add(static_cast<float>(mImage->width()), static_cast<float>(mImage->height()), 0.0f);
}

bool ImageLayer::ContainsPoint(const Point3& local) const
{
    if (!mImage)
        return false;
    const float w = static_cast<float>(mImage->width());
    const float h = static_cast<float>(mImage->height());
    if (!(local.x >= 0.0f && local.y >= 0.0f && local.x < w && local.y < h))
        return false;
    // The nearest pixel; the last half pixel of a row or column belongs to the last pixel.
    const int x = std::min(static_cast<int>(local.x + 0.5f), mImage->width() - 1);
    const int y = std::min(static_cast<int>(local.y + 0.5f), mImage->height() - 1);
    return mImage->hitTest(x, y);
}

} // namespace layer
