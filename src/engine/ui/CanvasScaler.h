#pragma once
// Scales its canvas so that a layout made for a reference resolution fits any screen.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vz {

enum class UiScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
/// How a screen of another shape than the reference is met: by blending the two ratios, or by the
/// smaller one, so that the whole reference area fits on the screen (a layout that cannot reflow is
/// letterboxed, while what is anchored to an edge still sits on that edge).
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };

class CanvasScaler : public Component {
public:
    UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 referenceResolution{1280, 720};
    /// 0 follows the width, 1 the height; values between blend the two logarithmically.
    float matchWidthOrHeight = 0;
    /// Used in ConstantPixelSize mode.
    float scaleFactor = 1;

    /// The scale for a screen of this size.
    float ScaleFor(int screenWidth, int screenHeight) const;
};

} // namespace vz
