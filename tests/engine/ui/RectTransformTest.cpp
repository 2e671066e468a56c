/*
 * Checks how anchors, pivot, position and size delta become a rectangle inside the parent, and how
 * the canvas scale turns canvas units into screen pixels. The first test works on a panel away
 * from the origin, so a missing parent offset shows up, and then moves child and parent to see
 * that positions convert both ways and follow along. The second test changes the screen size under
 * one canvas and watches a box in its corner.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiTestKit.h"

namespace vz {
namespace {

using RectTransformTest = test::UiFixture;

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectInsideItsParent) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected; // canvas units, lower-left corner
    };
    // The size is the anchor span times the parent size plus the size delta; the pivot sits at the
    // matching point of the anchor span plus the position. For "top left" the anchor is (100,
    // 350), the pivot lands on (110, 340), and with the pivot on the upper edge the lower edge is
    // 340 - 20 = 320.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 175, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60, 380, 280}},
        {"top left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 20}, {110, 320, 50, 20}},
        {"bottom right", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {30, 30}, {465, 55, 30, 30}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {100, 310, 400, 40}},
        {"middle half, shifted", {0.25f, 0}, {0.75f, 1}, {0, 0}, {10, 0}, {0, 0}, {210, 50, 200, 300}},
    };
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* panel = MakeBox(canvas, "Panel", {100, 50, 400, 300});
    for (const Case& c : cases) {
        RectTransform* rt =
            MakeRect(&panel->gameObject(), c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(rt->worldRect(), c.expected, c.name);
        const Rect local = rt->rect();
        // The local rectangle is measured from the box's own pivot, so a centred box 100 wide
        // starts at -50.
        EXPECT_NEAR(local.x, -c.pivot.x * c.expected.width, 0.01f) << c.name;
    }

    RectTransform* centred =
        MakeRect(&panel->gameObject(), "c", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    EXPECT_EQ(centred->localPosition(), (Vec2{200, 150}))
        << "relative to the parent's pivot (its lower left)";
    // The anchor point is (200, 150) in the parent, so this local position reads back as an offset
    // of (10, -10).
    centred->SetLocalPosition({210, 140});
    EXPECT_EQ(centred->anchoredPosition(), (Vec2{10, -10}));

    // Moving the parent moves the cached child rectangle too.
    panel->SetAnchoredPosition({0, 0});
    // The pivot is now at (210, 140) in the world, and half the size is taken off: 210 - 50 and
    // 140 - 25.
    ExpectRect(centred->worldRect(), {160, 115, 100, 50}, "after the parent moved");
}

TEST_F(RectTransformTest, CanvasScalerFitsTheReferenceResolutionToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // Match 0 follows the width and match 1 the height, relative to 1280 × 720. Between them the
    // ratios blend as powers, not as an average: 2560 × 720 at 0.5 gives the square root of 2 × 1,
    // not 1.5.
    const Case cases[] = {
        {1280, 720, 0, 1}, {1920, 1080, 0, 1.5f},       {2560, 720, 0, 2},
        {2560, 720, 1, 1}, {2560, 720, 0.5f, 1.41421f}, {640, 360, 1, 0.5f},
    };
    GameObject* canvasObject = MakeCanvas("Canvas");
    auto* canvas = canvasObject->GetComponent<Canvas>();
    RectTransform* corner = MakeRect(canvasObject, "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    for (const Case& c : cases) {
        canvasObject->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        // The fixture's constructor sets 1280 × 720 again for each test, so the last size used
        // here does not carry over.
        UiSystem::SetScreenSize(c.width, c.height);
        UiSystem::UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f)
            << c.width << "x" << c.height << " match " << c.match;
        // The corner box keeps to the screen's top-right corner at every size.
        const Rect s = corner->screenRect();
        EXPECT_NEAR(s.x + s.width, static_cast<float>(c.width), 0.05f);
        EXPECT_NEAR(s.y + s.height, static_cast<float>(c.height), 0.05f);
        EXPECT_NEAR(s.width, 100 * c.scale, 0.05f);
    }
}

} // namespace
} // namespace vz
