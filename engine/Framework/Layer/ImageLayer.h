#pragma once
// A layer that shows one image (resource::loadImage) with its top-left corner at the layer origin.
// It is hit where the image's alpha mask is set; points outside the image never hit.
//
//   std::unique_ptr<render::Image> image;
//   CV_RETURN_IF_FAILED(resource::loadImage(render, L"button/b1_normal", folder, image));
//   auto* picture = new layer::ImageLayer(image.release(), true);   // owns the image

#include "Framework/Layer/Layer.h"

namespace render {
class Image;
}

namespace layer {

class ImageLayer : public Layer
{
public:
    ImageLayer() : ImageLayer(nullptr, false) {}
    /// owns: the image is deleted with the layer (or when replaced).
    ImageLayer(render::Image* image, bool owns);
    ~ImageLayer() override;

    CVResultEnum Draw(render::Graphics* graphics) override;
    void UpdateContentBounds() override;
    /// The image's hit mask at the pixel (x + 0.5, y + 0.5), truncated.
    bool ContainsPoint(const Point3& local) const override;

    void SetImage(render::Image* image, bool owns);
    render::Image* image() const { return mImage; }

private:
    render::Image* mImage = nullptr;
    bool mOwnsImage = false;
};

} // namespace layer
