/*
 * Looks up animated properties by name and applies their setters to an object that has a
 * RectTransform, CanvasGroup, Image and Text, then reads the components back. This covers the link
 * between an Animator track and UI fields without running an Animator.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatedProperty.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTestKit.h"

namespace vz {
namespace {

using AnimatedPropertiesTest = test::UiFixture;

TEST_F(AnimatedPropertiesTest, AnimatorTracksReachRectTransformGroupAndGraphics) {
    // Comes before the lookups so that the UI property names can be found.
    RegisterUiComponents();
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeBox(canvas, "Panel", {10, 20, 30, 40});
    auto* group = rt->gameObject().AddComponent<CanvasGroup>();
    auto* image = rt->gameObject().AddComponent<Image>();
    auto* text = rt->gameObject().AddComponent<Text>();

    struct Case {
        const char* property;
        double value;
        // Reads the live component through captured references, so it sees the value after the
        // setter has run.
        std::function<float()> read;
    };
    const Case cases[] = {
        {"anchoredPosition.x", 5, [&] { return rt->anchoredPosition().x; }},
        {"anchoredPosition.y", -7, [&] { return rt->anchoredPosition().y; }},
        {"sizeDelta.x", 300, [&] { return rt->sizeDelta().x; }},
        {"sizeDelta.y", 60, [&] { return rt->sizeDelta().y; }},
        {"alpha", 0.25, [&] { return group->alpha; }},
        {"color.a", 0.5, [&] { return image->color.a; }},
        {"color.a", 0.75, [&] { return text->color.a; }},
    };
    for (const Case& c : cases) {
        const AnimatedProperty::Setter* set = AnimatedProperty::Find(c.property);
        ASSERT_NE(set, nullptr) << c.property;
        (*set)(rt->gameObject(), AnimValue{c.value});
        EXPECT_FLOAT_EQ(c.read(), static_cast<float>(c.value)) << c.property;
    }
    // The box was made 30 wide and the sizeDelta.x row wrote 300, so a stale cached rectangle
    // would still report 30.
    EXPECT_FLOAT_EQ(rt->worldRect().width, 300) << "a size change reaches the cached rectangle";
}

} // namespace
} // namespace vz
