#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestKit.h"

namespace vz {
namespace {

using HitTestTest = test::UiFixture;

Image* AddImage(RectTransform* rt) {
    return rt->gameObject().AddComponent<Image>();
}

TEST_F(HitTestTest, TopMostTouchCatchingElementAcrossCanvasesAndGroups) {
    // Declared first with the higher order: drawn last, hit first.
    GameObject* top = MakeCanvas("Top", 1);
    GameObject* back = MakeCanvas("Back", 0);
    GameObject* sameOrderLater = MakeCanvas("Later", 0);

    AddImage(MakeBox(back, "Backdrop", {0, 0, 1280, 720}));
    AddImage(MakeBox(sameOrderLater, "Corner", {0, 620, 100, 100}));
    AddImage(MakeBox(top, "Panel", {400, 200, 400, 300}));
    RectTransform* child =
        MakeBox(&top->FindChild("Panel")->transform().gameObject(), "Child", {0, 0, 100, 100});
    AddImage(child);
    // A label over the panel does not catch touches; the panel below it does.
    MakeBox(top, "Label", {400, 200, 400, 300})->gameObject().AddComponent<Text>();
    // A group that lets touches through, with an element in it.
    RectTransform* ghostGroup = MakeBox(top, "GhostGroup", {0, 0, 1280, 720});
    ghostGroup->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    AddImage(MakeBox(&ghostGroup->gameObject(), "Ghost", {900, 0, 380, 300}));
    // An invisible group still catches touches.
    RectTransform* faded = MakeBox(top, "Faded", {900, 400, 100, 100});
    faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0;
    AddImage(faded);
    AddImage(MakeBox(top, "Inactive", {0, 0, 1280, 720}))->gameObject().SetActive(false);
    // An element reaching outside its clipping viewport is only hit inside it.
    RectTransform* viewport = MakeBox(back, "Viewport", {0, 300, 200, 100});
    viewport->gameObject().AddComponent<RectMask2D>();
    AddImage(MakeBox(&viewport->gameObject(), "Item", {0, -50, 200, 200}));

    struct Case {
        Vec2 point; // screen pixels, origin lower left
        const char* expected;
    };
    const Case cases[] = {
        {{600, 350}, "Panel"}, {{450, 250}, "Child"}, {{50, 650}, "Corner"},    {{1000, 100}, "Backdrop"},
        {{950, 450}, "Faded"}, {{100, 350}, "Item"},  {{100, 280}, "Backdrop"}, {{1279, 719}, "Backdrop"},
        {{-1, 10}, nullptr},   {{1280, 10}, nullptr},
    };
    for (const Case& c : cases) {
        Graphic* hit = UiSystem::Raycast(c.point);
        if (c.expected == nullptr) {
            EXPECT_EQ(hit, nullptr) << c.point.x << "," << c.point.y;
        } else {
            ASSERT_NE(hit, nullptr) << c.expected;
            EXPECT_EQ(hit->gameObject().name(), c.expected) << c.point.x << "," << c.point.y;
        }
    }

    // Raising the back canvas's order puts it on top.
    back->GetComponent<Canvas>()->sortingOrder = 2;
    EXPECT_EQ(UiSystem::Raycast({600, 350})->gameObject().name(), "Backdrop");
}

} // namespace
} // namespace vz
