#pragma once
// Scales its canvas so that a layout made for a reference resolution fits any screen.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vz {

enum class UiScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
public:
    UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    /// 0 follows the width, 1 the height; values between blend the two logarithmically.
    float matchWidthOrHeight = 0;
    /// Used in ConstantPixelSize mode.
    float scaleFactor = 1;

    /// The scale for a screen of this size.
    float ScaleFor(int screenWidth, int screenHeight) const;
};

} // namespace vz
