#pragma once
// Something a canvas draws: an image or a text. It may catch touches (raycastTarget).
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace vz {

class RectTransform;

/// What a graphic needs to draw itself.
struct UiDrawContext {
    Renderer& renderer;
    float scale;      // screen pixels per canvas unit
    int screenHeight; // to turn the lower-left UI origin into the renderer's top-left one
    float alpha;      // combined canvas-group alpha

    /// A canvas rectangle as renderer pixels (origin top left), edges on whole pixels.
    Rect ToPixels(const Rect& canvasRect) const;
};

class Graphic : public Component {
public:
    void Awake() override;

    Color color = Color::White();
    bool raycastTarget = true;

    /// Colour multiplied in by a selectable's state (pressed, disabled).
    void SetTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }
    /// The colour drawn: colour × tint × group alpha.
    Color DrawColor(float groupAlpha) const;

    RectTransform* rectTransform() const { return rect_; }
    virtual void Draw(UiDrawContext& context) = 0;

private:
    RectTransform* rect_ = nullptr;
    Color tint_ = Color::White();
};

} // namespace vz
