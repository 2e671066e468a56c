/*
 * Renders a talk box and ten buttons over several frames and uses counters to show that unchanged
 * labels and layout cost no new work. A null renderer records the draw calls, while the label and
 * layout counters are compared with values taken after the first frame. A text change and a colour
 * change at the end separate what needs a new label picture from what does not.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/NullRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestKit.h"

namespace vz {
namespace {

using TextCacheTest = test::UiFixture;

TEST_F(TextCacheTest, UnchangedTextsAreNotRenderedAgainAndChangedOnesAre) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* box = MakeBox(canvas, "TalkBox", {40, 20, 1200, 200});
    box->gameObject().AddComponent<Image>()->color = {0, 0, 0, 0.7f};
    const char* lines[] = {"今日は<size=32>いい天気</size>ですね。", "我们去海边散步吧。",
                           "はい、行きましょう！"};
    std::vector<Text*> texts;
    for (int i = 0; i < 3; ++i) {
        auto* t = MakeBox(&box->gameObject(), "Line" + std::to_string(i), {20, 140.0f - 60 * i, 1160, 50})
                      ->gameObject()
                      .AddComponent<Text>();
        t->SetText(lines[i]);
        texts.push_back(t);
    }
    for (int i = 0; i < 10; ++i) {
        // Buttons are 40 high and 45 apart, from y = 655 down to 250, which leaves gaps of 5.
        RectTransform* b =
            MakeBox(canvas, "Button" + std::to_string(i), {1000, 700.0f - 45 * (i + 1), 240, 40});
        b->gameObject().AddComponent<Image>();
        b->gameObject().AddComponent<Button>();
        // Anchors from corner to corner with a zero size delta stretch the label over its whole
        // button.
        auto* label = MakeRect(&b->gameObject(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                          ->gameObject()
                          .AddComponent<Text>();
        label->SetText("メニュー " + std::to_string(i));
        label->alignment = TextAnchor::MiddleCenter;
    }

    NullRenderer renderer(1280, 720);
    UiSystem::Render(renderer);
    // This is taken after the first frame, which has to render each label once; the later checks
    // look only at the growth from here.
    const TextStats first = TextLabel::Stats();
    const uint64_t passes = UiSystem::LayoutPassCount();
    for (int frame = 0; frame < 5; ++frame) {
        // Clearing before each frame leaves only the last frame's calls to count below.
        renderer.ClearCalls();
        UiSystem::Render(renderer);
    }
    EXPECT_EQ(TextLabel::Stats().labelsRendered, first.labelsRendered);
    EXPECT_EQ(TextLabel::Stats().glyphsRasterized, first.glyphsRasterized);
    EXPECT_EQ(UiSystem::LayoutPassCount(), passes);
    EXPECT_EQ(renderer.Sprites().size(), 3u + 10u) << "one quad per label";
    const auto fills =
        std::count_if(renderer.Calls().begin(), renderer.Calls().end(),
                      [](const NullRenderer::Call& c) { return c.op == NullRenderer::Op::FillRect; });
    // One fill for the talk box and ten for the buttons.
    EXPECT_EQ(fills, 11) << "one fill per image without a picture";

    texts[1]->SetText("我们去山上散步吧。");
    texts[2]->color = {1, 0, 0, 1};
    // Only the second line's new text adds to the count; the recoloured third line is drawn from
    // the label it already has.
    UiSystem::Render(renderer);
    EXPECT_EQ(TextLabel::Stats().labelsRendered, first.labelsRendered + 1)
        << "a colour change is only a tint";
}

} // namespace
} // namespace vz
