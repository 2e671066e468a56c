#pragma once
// Places the active children of its object one after another, with paddings and spacing, using the
// children's preferred sizes where it controls them. Runs in the layout pass, only after a change:
// after editing these fields in code, call UiSystem::MarkLayoutDirty().
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace vz {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    /// Sets the children's size on that axis to their preferred size.
    bool childControlWidth = false;
    bool childControlHeight = false;
    /// Stretches the children to fill the free space on that axis.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    /// Places the children inside this object's current rectangle.
    void Arrange();
    /// The size this group wants (paddings, spacing and children); `width` limits wrapped texts.
    Vec2 PreferredSize(float width);

protected:
    /// 0 for a row (x), 1 for a column (y).
    virtual int MainAxis() const = 0;
};

class VerticalLayoutGroup : public LayoutGroup {
protected:
    int MainAxis() const override { return 1; }
};

class HorizontalLayoutGroup : public LayoutGroup {
protected:
    int MainAxis() const override { return 0; }
};

/// Preferred size of any UI object: its layout element, group or text, else its current size.
/// `width` is the width wrapped texts get (< 0: their current width).
Vec2 PreferredSizeOf(RectTransform& rect, float width = -1);

} // namespace vz
