#pragma once
// Overrides the preferred size a layout group sees for its object, or takes it out of the layout.
// After editing the fields in code, call UiSystem::MarkLayoutDirty().
#include "engine/scene/Component.h"
#include "engine/ui/UiSystem.h"

namespace vz {

class LayoutElement : public Component {
public:
    void OnEnable() override { UiSystem::MarkLayoutDirty(); }
    void OnDisable() override { UiSystem::MarkLayoutDirty(); }

    /// Negative: not set (the content decides).
    float preferredWidth = -1;
    float preferredHeight = -1;
    bool ignoreLayout = false;
};

} // namespace vz
