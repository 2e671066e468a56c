#pragma once
// Vignette with chromatic aberration and blurred corners over what one camera draws.
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <memory>

namespace vz {

class ImageEffect : public Component {
public:
    /// Darkness of the corners, 0 to 1 (0 with no blur shows the image untouched).
    float intensity = 0.375f;
    /// Blur of the corners, 0 to 1.
    float blur = 0;
    /// Colour fringes towards the edges: red spreads outwards by this share of 1 % of the view.
    float chromaticAberration = 0.5f;

    /// True when drawing through the effect changes anything.
    bool HasEffect() const {
        return isActiveAndEnabled() && (intensity > 0 || blur > 0 || chromaticAberration > 0);
    }

    /// The target the camera draws into, sized like its viewport (made or resized as needed).
    std::shared_ptr<Texture> BeginCapture(Renderer& renderer, PixelRect viewport);
    /// Draws the captured image with the effect into `viewport` of the screen.
    void Apply(Renderer& renderer, PixelRect viewport);

private:
    void PrepareMasks(Renderer& renderer);

    const Renderer* owner_ = nullptr;
    std::shared_ptr<Texture> scene_;
    std::shared_ptr<Texture> small_;
    std::shared_ptr<Texture> blurred_;
    std::shared_ptr<Texture> cornerMask_; // weight of the blurred copy: blur × falloff
    std::shared_ptr<Texture> centreMask_; // weight of the sharp image: 1 − that
    std::shared_ptr<Texture> vignette_;   // black, transparent in the middle
    float maskBlur_ = -1;
};

} // namespace vz
