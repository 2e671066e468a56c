#pragma once
// A picture by resource path ("ui/panel"), tinted; sliced images keep their borders for panels.
// Without a sprite it fills its rectangle with its colour.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace vz {

enum class ImageType { Simple = 0, Sliced = 1 };

class Image : public Graphic {
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string resourcePath);

    ImageType type = ImageType::Simple;
    /// Borders in picture pixels kept unscaled by a sliced image.
    NineSliceBorders border{};
    /// Scales the borders on screen (a 2× picture drawn at 1× uses 0.5).
    float borderScale = 1;
    bool preserveAspect = false;
    /// Fills the whole rectangle without distortion: the picture's middle part of the rectangle's shape
    /// is drawn (a backdrop on a screen of another shape than the picture).
    bool envelopeAspect = false;

    /// Sizes the rectangle to the picture's own pixel size; false when the picture is no readable PNG.
    bool SetNativeSize();

    void Draw(UiDrawContext& context) override;
    /// The picture as loaded by this renderer (a placeholder when missing).
    const std::shared_ptr<Texture>& TextureFor(Renderer& renderer);

private:
    std::string sprite_;
    std::shared_ptr<Texture> texture_;
    const Renderer* textureOwner_ = nullptr;
};

} // namespace vz
