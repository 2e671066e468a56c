/*
 * Builds small UI trees in code, runs layout and compares the resulting rectangles with worked-out
 * ones, in canvas units with y pointing up. One test covers how columns and rows place and size
 * their children, the other how a fitted list follows its content and when a layout pass runs at
 * all. Group settings are assigned as plain fields, so a test that changes them after a layout
 * marks the layout dirty before it measures again.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiTestKit.h"

namespace vz {
namespace {

using LayoutTest = test::UiFixture;

struct Expected {
    const char* child;
    Rect rect; // canvas units
};

// Updates the layout before reading, so callers need not. Only the listed children are compared,
// and each name must exist because the lookup result is dereferenced at once.
void ExpectRects(GameObject* parent, const std::vector<Expected>& expected, const char* what) {
    UiSystem::UpdateLayout();
    for (const auto& e : expected) {
        const Rect r = parent->FindChild(e.child)->GetComponent<RectTransform>()->worldRect();
        EXPECT_NEAR(r.x, e.rect.x, 0.01f) << what << " " << e.child;
        EXPECT_NEAR(r.y, e.rect.y, 0.01f) << what << " " << e.child;
        EXPECT_NEAR(r.width, e.rect.width, 0.01f) << what << " " << e.child;
        EXPECT_NEAR(r.height, e.rect.height, 0.01f) << what << " " << e.child;
    }
}

TEST_F(LayoutTest, ColumnAndRowPlaceChildrenWithPaddingsSpacingAndAlignment) {
    GameObject* canvas = MakeCanvas("Canvas");
    // A 300 × 400 column whose top-left corner is at (100, 600).
    RectTransform* column = MakeBox(canvas, "Column", {100, 200, 300, 400});
    auto* v = column->gameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: A starts at x = 100 + 10 with width 300 - 10 - 20 =
    // 270, and its lower edge is 600 - 30 - 50 = 520.
    v->padding = {10, 20, 30, 40};
    v->spacing = 5;
    v->childControlWidth = true;
    v->childForceExpandWidth = true;
    MakeBox(&column->gameObject(), "A", {0, 0, 10, 50});
    // An inactive child takes neither height nor spacing, so B follows A directly at 520 - 5 - 60
    // = 455.
    MakeBox(&column->gameObject(), "Hidden", {0, 0, 10, 500})->gameObject().SetActive(false);
    MakeBox(&column->gameObject(), "B", {0, 0, 10, 60});
    auto* ignored = MakeBox(&column->gameObject(), "Ignored", {7, 8, 9, 10});
    ignored->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    // The preferred height of 99 has no effect until the group controls heights; before that C
    // keeps its own 70.
    MakeBox(&column->gameObject(), "C", {0, 0, 10, 70})
        ->gameObject()
        .AddComponent<LayoutElement>()
        ->preferredHeight = 99;
    ExpectRects(&column->gameObject(),
                {{"A", {110, 520, 270, 50}},
                 {"B", {110, 455, 270, 60}},
                 {"C", {110, 380, 270, 70}},
                 {"Ignored", {107, 208, 9, 10}}},
                "column, heights not controlled");

    v->childControlHeight = true;
    UiSystem::MarkLayoutDirty();
    // A and B have no preferred height set and keep 50 and 60, so C's top stays at 450 and its
    // lower edge becomes 450 - 99 = 351.
    ExpectRects(&column->gameObject(), {{"C", {110, 351, 270, 99}}}, "column, heights from preferred sizes");

    RectTransform* row = MakeBox(canvas, "Row", {0, 0, 300, 100});
    auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childAlignment = TextAnchor::MiddleCenter;
    MakeBox(&row->gameObject(), "L", {0, 0, 40, 20});
    MakeBox(&row->gameObject(), "R", {0, 0, 60, 40});
    // The content is 40 + 10 + 60 = 110 wide and starts at (300 - 110) / 2 = 95. Each child is
    // centred vertically by its own height, L at (100 - 20) / 2 = 40.
    ExpectRects(&row->gameObject(), {{"L", {95, 40, 40, 20}}, {"R", {145, 30, 60, 40}}}, "centred row");

    h->childControlWidth = true;
    h->childForceExpandWidth = true;
    h->padding = {5, 5, 0, 0};
    UiSystem::MarkLayoutDirty();
    // Paddings and spacing leave 280 for children that need 100; the surplus of 180 is split
    // equally, giving 40 + 90 and 60 + 90.
    ExpectRects(&row->gameObject(), {{"L", {5, 40, 130, 20}}, {"R", {145, 30, 150, 40}}},
                "row filling its width");
}

TEST_F(LayoutTest, SizeFitterGrowsAListAndLayoutRunsOnlyAfterAChange) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Anchor and pivot at the top left pin the upper edge to y = 720, so the list grows downwards
    // from height 0.
    RectTransform* list = MakeRect(canvas, "List", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 0});
    auto* v = list->gameObject().AddComponent<VerticalLayoutGroup>();
    v->padding = {0, 0, 8, 12};
    v->spacing = 4;
    list->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
        MakeBox(&list->gameObject(), "Row" + std::to_string(i), {0, 0, 200, 30});
    }
    UiSystem::UpdateLayout();
    EXPECT_FLOAT_EQ(list->size().y, 8 + 30 * 3 + 4 * 2 + 12);

    const uint64_t passes = UiSystem::LayoutPassCount();
    UiSystem::UpdateLayout();
    UiSystem::UpdateLayout();
    EXPECT_EQ(UiSystem::LayoutPassCount(), passes) << "nothing changed, nothing laid out";

    list->gameObject().FindChild("Row1")->SetActive(false);
    UiSystem::UpdateLayout();
    EXPECT_GT(UiSystem::LayoutPassCount(), passes);
    EXPECT_FLOAT_EQ(list->size().y, 8 + 30 * 2 + 4 + 12);
    const Rect row2 = list->gameObject().FindChild("Row2")->GetComponent<RectTransform>()->worldRect();
    EXPECT_FLOAT_EQ(row2.y + row2.height, 720 - 8 - 30 - 4) << "the next row moved up";
}

} // namespace
} // namespace vz
