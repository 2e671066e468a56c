#pragma once
// Resizes its object to its preferred size on the chosen axes (a list growing with its rows).
#include "engine/scene/Component.h"

namespace vz {

enum class FitMode { Unconstrained = 0, PreferredSize = 2 };

class ContentSizeFitter : public Component {
public:
    void OnEnable() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    /// Applies the preferred size (the layout pass calls it before arranging children).
    void Fit();
};

} // namespace vz
