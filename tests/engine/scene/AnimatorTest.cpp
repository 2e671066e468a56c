/*
 * Steps an animator frame by frame and checks which state it is in and what its tracks have
 * written to the objects. The fixture's tests share one controller and one tree of three objects:
 * they set a parameter, step the engine so that a transition is taken, then read the state name,
 * the position or the active flag. The plain tests need no tree and give bad JSON to Parse, which
 * throws, and to Load, which logs and returns null.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "support/TempDir.h"

using namespace vz;

namespace {
const char* kController = R"({
  "parameters": {"openMenu": "bool", "TapEffect": "trigger", "floor": {"type": "int", "default": 2}},
  "defaultState": "Closed",
  "states": {
    "Closed": {"tracks": [{"path": "Panel", "property": "position.x", "keys": [[0, 0]]}]},
    "Open": {"tracks": [{"path": "Panel", "property": "position.x", "keys": [[0, 0], [0.4, 100]]},
                        {"path": "Panel/Badge", "property": "active", "keys": [[0, false], [0.2, true]]}]},
    "Tap": {"duration": 0.5},
    "High": {}
  },
  "transitions": [
    {"from": "Closed", "to": "Open", "when": {"openMenu": true}},
    {"from": "Open", "to": "Closed", "when": {"openMenu": false}},
    {"from": "*", "to": "Tap", "when": {"TapEffect": true}},
    {"from": "Tap", "to": "Closed", "afterMotion": true},
    {"from": "Closed", "to": "High", "when": {"floor": {"gt": 3}}}
  ]})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Animator::Install(engine);
        root = GameObject::Create("Menu");
        // The names matter: tracks find their objects by path below the animator's own object, so
        // "Panel/Badge" is this panel and the badge under it, and "Menu" is part of no path.
        panel = GameObject::Create("Panel", root);
        badge = GameObject::Create("Badge", panel);
        animator = root->AddComponent<Animator>();
        animator->SetController(AnimatorController::Parse(nlohmann::json::parse(kController), "menu.json"));
    }
    Engine engine;
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    GameObject* badge = nullptr;
    Animator* animator = nullptr;
};
} // namespace

TEST_F(AnimatorTest, AFlagPlaysItsMotionOverTime) {
    engine.Step(1.0 / 60);
    EXPECT_EQ(animator->CurrentState(), "Closed");
    animator->SetBool("openMenu", true);
    engine.Step(1.0 / 60);
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_FALSE(badge->activeSelf());
    engine.Run(0.25);
    // 0.25 s into a 0.4 s slide from 0 to 100 is 0.25 / 0.4 × 100 = 62.5. A 1/60 s frame is worth
    // about 4.2, so the tolerance of 3 does not hide a whole frame too many.
    EXPECT_NEAR(panel->transform().position().x, 62.5, 3);
    EXPECT_TRUE(badge->activeSelf());
    engine.Run(0.5);
    EXPECT_FLOAT_EQ(panel->transform().position().x, 100);
    EXPECT_TRUE(animator->MotionDone());
    animator->SetBool("openMenu", false);
    engine.Step(1.0 / 60);
    EXPECT_EQ(animator->CurrentState(), "Closed");
    EXPECT_FLOAT_EQ(panel->transform().position().x, 0);
}

TEST_F(AnimatorTest, TriggersAreConsumedAndOneShotStatesReturnAfterTheirMotion) {
    engine.Step(1.0 / 60);
    animator->SetTrigger("TapEffect");
    EXPECT_TRUE(animator->GetTrigger("TapEffect"));
    engine.Step(1.0 / 60);
    EXPECT_EQ(animator->CurrentState(), "Tap");
    EXPECT_FALSE(animator->GetTrigger("TapEffect"));
    // Tap has no tracks, so its length is the 0.5 s duration: 0.3 s is still inside it, 0.6 s is
    // past it and the afterMotion transition applies.
    engine.Run(0.3);
    EXPECT_EQ(animator->CurrentState(), "Tap");
    engine.Run(0.3);
    EXPECT_EQ(animator->CurrentState(), "Closed");
}

TEST_F(AnimatorTest, IntParametersHaveDefaultsAndComparisons) {
    EXPECT_EQ(animator->GetInteger("floor"), 2);
    animator->SetInteger("floor", 4);
    engine.Step(1.0 / 60);
    EXPECT_EQ(animator->CurrentState(), "High");
    // Play switches at once, without a step. openMenu is still false, so a step before the check
    // would let the transition from Open to Closed apply.
    animator->Play("Open");
    EXPECT_EQ(animator->CurrentState(), "Open");
}

TEST(AnimatorController, BadControllersNameTheFileAndThePart) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"states": {}})", "at least one state"},
        {R"({"states": {"A": {}}, "transitions": [{"to": "B"}]})", "unknown state"},
        {R"({"states": {"A": {}}, "transitions": [{"to": "A", "when": {"x": true}}]})",
         "unknown parameter 'x'"},
        {R"({"parameters": {"x": "float"}, "states": {"A": {}}})", "bool, int or trigger"},
        {R"({"states": {"A": {"tracks": [{"property": "alpha", "keys": [[0]]}]}}})", "[time, value]"},
    };
    for (const auto& [text, fragment] : cases) {
        try {
            AnimatorController::Parse(nlohmann::json::parse(text), "bad.json");
            // Reached only when Parse accepts the text. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << text;
        } catch (const SceneDataError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorController, AMemberOfTheWrongJsonTypeIsOneErrorLineAndNoController) {
    test::TempDir dir;
    Resources::SetRoot(dir.path());
    dir.Write("animations/Bad.json",
              R"({"states": {"A": {"tracks": [{"path": 5, "property": "alpha", "keys": [[0, 1]]}]}}})");
    Log::Capture capture;
    EXPECT_EQ(AnimatorController::Load("animations/Bad"), nullptr); // and nothing thrown
    EXPECT_TRUE(capture.Contains({"animations/Bad", "not an animation controller"}));
    // The root is set through a static call and outlives this test, so it is put back and the
    // cache emptied for later tests in the same process.
    Resources::SetRoot("assets");
    Resources::ClearCache();
}
