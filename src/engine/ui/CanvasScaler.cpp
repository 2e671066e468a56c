#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace vz {

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == UiScaleMode::ConstantPixelSize || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) {
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    }
    // Blending in log space keeps the scale symmetric: twice as wide and half as high gives 1 at 0.5.
    const float w = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) {
        return std::exp2(std::min(w, h));
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(w + (h - w) * match);
}

} // namespace vz
