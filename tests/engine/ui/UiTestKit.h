#pragma once
// Builds small UI trees in code for the UI and input suites.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace vz::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() { UiSystem::SetScreenSize(1280, 720); }

    /// A full-screen canvas scaled to 1280 × 720.
    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<RectTransform>();
        o->AddComponent<CanvasScaler>();
        o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return o;
    }

    /// A child placed by the rect-transform fields.
    static RectTransform* MakeRect(GameObject* parent, const std::string& name, Vec2 anchorMin,
                                   Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
        GameObject* o = GameObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }

    /// A child whose lower-left corner and size are given in its parent's rectangle.
    static RectTransform* MakeBox(GameObject* parent, const std::string& name, Rect r) {
        return MakeRect(parent, name, {0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    }

    Engine engine;
};

} // namespace vz::test
