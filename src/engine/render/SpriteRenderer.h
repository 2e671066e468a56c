#pragma once
// Draws a picture at its object's place in the world.
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace vz {

class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    /// Resource path of the picture ("Characters/hero"); "" draws nothing.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string resourcePath);

    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    /// Part of the picture in its pixels (origin top left); empty for all of it.
    Rect sourceRect{};
    /// Point of the picture at the object's position, as fractions from its lower left.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 64.0f;

    /// The picture as loaded by `renderer` (cached; a placeholder when missing).
    const std::shared_ptr<Texture>& TextureFor(Renderer& renderer);
    /// Every live sprite renderer, in creation order.
    static const std::vector<SpriteRenderer*>& All();
    /// Creation order, to keep equal-sorting sprites stable.
    uint64_t Serial() const { return serial_; }

private:
    std::string sprite_;
    std::shared_ptr<Texture> texture_;
    const Renderer* textureOwner_ = nullptr;
    uint64_t serial_;
};

} // namespace vz
