// Game controllers through SDL's virtual joysticks: no device needed. Buttons, the D-pad and the stick
// come as keys; a pad pulled out lets go of what it held; two pads holding one button are one key.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/scene/Engine.h"

namespace vz {
namespace {

class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override { InputModule::Install(engine, false); }
    void TearDown() override { InputModule::Uninstall(); }
    Gamepads& Pads() { return *InputModule::Pads(); }
    void Frame() { engine.Step(1.0 / 60); }
    Engine engine;
};

TEST_F(GamepadsTest, ButtonsAndTheStickComeAsKeysAndAnUnpluggedPadLetsGo) {
    ASSERT_TRUE(Pads().SetVirtualButton("A", true));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(PadKey::A));
    EXPECT_EQ(Pads().Connected(), 1);
    Pads().SetVirtualButton("a", false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(PadKey::A));
    EXPECT_FALSE(Pads().SetVirtualButton("Turbo", true));

    for (const auto& [name, key] : std::vector<std::pair<const char*, const char*>>{
             {"B", PadKey::B}, {"Start", PadKey::START}, {"LB", PadKey::LB}, {"RB", PadKey::RB},
             {"Y", PadKey::Y}, {"Up", PadKey::UP}, {"Left", PadKey::LEFT}}) {
        Pads().SetVirtualButton(name, true);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(key)) << name;
        Pads().SetVirtualButton(name, false);
        Frame();
    }

    // The stick: pressed past half way, let go only below a third, one direction at a time.
    const struct {
        float x, y;
        std::vector<const char*> held;
    } steps[] = {
        {0.3f, 0, {}},
        {0.6f, 0.2f, {PadKey::STICK_RIGHT}},
        {0.4f, 0, {PadKey::STICK_RIGHT}},
        {0.2f, -0.9f, {PadKey::STICK_UP}},
        {0, 0.7f, {PadKey::STICK_DOWN}},
    };
    for (const auto& s : steps) {
        Pads().SetVirtualStick(s.x, s.y);
        Frame();
        for (const char* key : {PadKey::STICK_UP, PadKey::STICK_DOWN, PadKey::STICK_LEFT, PadKey::STICK_RIGHT}) {
            const bool expected = std::find(s.held.begin(), s.held.end(), key) != s.held.end();
            EXPECT_EQ(Input::GetKey(key), expected) << key << " at " << s.x << "," << s.y;
        }
    }

    // Pulled out mid-hold: the held keys go up, so nothing walks on by itself.
    Pads().SetVirtualButton("Right", true);
    Frame();
    ASSERT_TRUE(Input::GetKey(PadKey::RIGHT));
    ASSERT_TRUE(Pads().DetachVirtual());
    Frame();
    EXPECT_FALSE(Input::GetKey(PadKey::RIGHT));
    EXPECT_FALSE(Input::GetKey(PadKey::STICK_DOWN));
    EXPECT_EQ(Pads().Connected(), 0);
    // Plugged in again, it works as before.
    ASSERT_TRUE(Pads().SetVirtualButton("B", true));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(PadKey::B));
}

// With devices heard (a window), every pad counts; the same button on two pads is one key.
TEST(Gamepads, TwoPadsAtOnceHoldOneKeyUntilTheLastLetsGo) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Gamepads pads(true);
    ASSERT_TRUE(pads.Available());
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int first = SDL_JoystickAttachVirtualEx(&desc);
    const int second = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    InputQueue queue;
    const auto poll = [&] {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            pads.Handle(e, queue);
        }
    };
    poll();
    ASSERT_EQ(pads.Connected(), 2);
    SDL_Joystick* a = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(first));
    SDL_Joystick* b = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(second));
    ASSERT_TRUE(a && b);
    std::vector<std::string> seen;
    const auto step = [&](SDL_Joystick* j, bool down) {
        SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, down ? SDL_PRESSED : SDL_RELEASED);
        poll();
        for (const KeyEvent& k : queue.keys) {
            seen.push_back(k.name + (k.down ? " down" : " up"));
        }
        queue.Clear();
    };
    step(a, true);
    step(b, true);
    step(a, false);
    step(b, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"Pad A down", "Pad A up"}));
    SDL_JoystickDetachVirtual(second);
    SDL_JoystickDetachVirtual(first);
    poll();
    EXPECT_EQ(pads.Connected(), 0);
}

} // namespace
} // namespace vz
