/*
 * Measures the children of a row or column and places them one after another. PreferredSizeOf()
 * and LayoutGroup::PreferredSize() call each other down the hierarchy, so a nested group reports
 * the size its own content needs. Arrange() then sizes and positions the direct children inside
 * the group's current rectangle, which means an outer group has to be arranged before the groups
 * inside it. Both steps use the same filtered child list, and the main axis (0 for x, 1 for y)
 * selects which component runs along the list.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace vz {

namespace {
float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

std::vector<RectTransform*> LaidOutChildren(const GameObject& o) {
    std::vector<RectTransform*> out;
    for (GameObject* child : o.children()) {
        if (!child->activeInHierarchy()) {
            continue;
        }
        auto* rt = child->GetComponent<RectTransform>();
        const auto* element = child->GetComponent<LayoutElement>();
        // A disabled LayoutElement has no say, so its ignoreLayout does not take the child out.
        if (rt && !(element && element->enabled() && element->ignoreLayout)) {
            out.push_back(rt);
        }
    }
    return out;
}
} // namespace

Vec2 PreferredSizeOf(RectTransform& rect, float width) {
    GameObject& o = rect.gameObject();
    // Starts from the authored size, not the current one, so a child stretched from 100 to 150
    // still asks for 100 in the next pass.
    Vec2 size = rect.authoredSize();
    if (auto* group = o.GetComponent<LayoutGroup>(); group && group->enabled()) {
        size = group->PreferredSize(width);
    } else if (auto* text = o.GetComponent<Text>(); text && text->enabled()) {
        // Without a width limit the text keeps its lines; with one it wraps there.
        float w = text->preferredWidth();
        if (text->wrap && width >= 0) {
            w = std::min(w, width);
        }
        // The height is asked for a slightly larger width, 81.5 for 80.3, so rounding does not
        // wrap a line that just fits.
        size = {w, text->preferredHeight(std::ceil(w) + 0.5f)};
    }
    // Comes last, so it overrides group, text and authored size, each axis on its own.
    if (const auto* element = o.GetComponent<LayoutElement>(); element && element->enabled()) {
        if (element->preferredWidth >= 0) {
            size.x = element->preferredWidth;
        }
        if (element->preferredHeight >= 0) {
            size.y = element->preferredHeight;
        }
    }
    return size;
}

void LayoutGroup::OnEnable() {
    UiSystem::MarkLayoutDirty();
}
void LayoutGroup::OnDisable() {
    UiSystem::MarkLayoutDirty();
}

Vec2 LayoutGroup::PreferredSize(float width) {
    const int main = MainAxis();
    const auto children = LaidOutChildren(gameObject());
    // Only a column passes this on; in a row the children share the width, so none of them gets it
    // as a limit.
    const float innerWidth = width >= 0 ? width - padding.left - padding.right : -1;
    float along = 0;
    float across = 0;
    for (RectTransform* child : children) {
        const Vec2 current = child->size();
        const Vec2 preferred = PreferredSizeOf(*child, main == 1 ? innerWidth : -1);
        // An axis the group does not control counts with the child's current size, as Arrange()
        // leaves it unchanged.
        const float w = childControlWidth ? preferred.x : current.x;
        const float h = childControlHeight ? preferred.y : current.y;
        along += main == 0 ? w : h;
        across = std::max(across, main == 0 ? h : w);
    }
    // Gaps lie only between children, and the unsigned count - 1 would wrap for an empty list.
    // Heights 40 and 60 with spacing 10 make 110 before padding.
    if (!children.empty()) {
        along += spacing * static_cast<float>(children.size() - 1);
    }
    const float padX = padding.left + padding.right;
    const float padY = padding.top + padding.bottom;
    return main == 0 ? Vec2{along + padX, across + padY} : Vec2{across + padX, along + padY};
}

void LayoutGroup::Arrange() {
    auto* self = gameObject().GetComponent<RectTransform>();
    if (!self) {
        return;
    }
    const int main = MainAxis();
    const int cross = 1 - main;
    const auto children = LaidOutChildren(gameObject());
    const Vec2 size = self->size();
    const Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    // Indexed by axis, so the code below can ask for main or cross in rows and columns alike.
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    std::vector<Vec2> sizes;
    sizes.reserve(children.size());
    float total = 0;
    for (RectTransform* child : children) {
        const Vec2 current = child->size();
        Vec2 s = current;
        if (control[0] || control[1]) {
            // A wrapped text in a column gets the column's width before its height is asked.
            const float crossWidth = main == 1 && control[0] && expand[0] ? inner.x : -1;
            const Vec2 preferred =
                PreferredSizeOf(*child, main == 1 ? (crossWidth >= 0 ? crossWidth : inner.x) : -1);
            if (control[0]) {
                s.x = preferred.x;
            }
            if (control[1]) {
                s.y = preferred.y;
            }
        }
        // Across the list there is nothing to share, so each child takes the full inner extent in
        // place of its preferred size.
        if (control[cross] && expand[cross]) {
            (cross == 0 ? s.x : s.y) = Axis(inner, cross);
        }
        sizes.push_back(s);
        total += Axis(s, main);
    }
    if (!children.empty()) {
        total += spacing * static_cast<float>(children.size() - 1);
    }
    // Negative when the children need more room than there is.
    float free = Axis(inner, main) - total;
    // Expanding works only on a controlled axis. With 300 inside, sizes 100 and 140 and spacing
    // 10, the free 50 is split into 25 each, giving 125 and 165.
    if (control[main] && expand[main] && free > 0 && !children.empty()) {
        const float each = free / static_cast<float>(children.size());
        for (Vec2& s : sizes) {
            (main == 0 ? s.x : s.y) += each;
        }
        // The space is used up, so the alignment must not shift the list as well.
        free = 0;
    }

    // The anchor counts row by row from the upper left: 5 is column 2 and row 1, so right and
    // middle. Along the main axis free space is clamped at 0, so an overflowing list begins at the
    // padding and runs over the far end.
    const int a = static_cast<int>(childAlignment);
    const float alignX = static_cast<float>(a % 3) * 0.5f; // 0 left, 0.5 centre, 1 right
    const float alignY = static_cast<float>(a / 3) * 0.5f; // 0 top, 0.5 middle, 1 bottom
    // Offsets from the top-left corner, y downwards, as one reads a list.
    float cursor = (main == 0 ? padding.left + std::max(0.0f, free) * alignX
                              : padding.top + std::max(0.0f, free) * alignY);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        const Vec2 s = sizes[i];
        float left = 0;
        float top = 0;
        if (main == 0) {
            left = cursor;
            // Not clamped: a child 120 high in 100 of space, centred, sticks out by 10 on both
            // sides.
            top = padding.top + (inner.y - s.y) * alignY;
            cursor += s.x + spacing;
        } else {
            top = cursor;
            left = padding.left + (inner.x - s.x) * alignX;
            cursor += s.y + spacing;
        }
        const Vec2 pivot = child->pivot();
        // Both anchors on the parent's top-left corner make the size delta equal to the full size.
        child->SetAnchors({0, 1}, {0, 1});
        // Leaves the authored size alone, which PreferredSizeOf() reads in the next pass.
        child->SetLayoutSizeDelta(s);
        // Turns the top-left offset into a pivot position with y up: top 10, height 40 and pivot
        // 0.5 give y = -30.
        child->SetAnchoredPosition({left + pivot.x * s.x, -(top + (1 - pivot.y) * s.y)});
    }
}

} // namespace vz
