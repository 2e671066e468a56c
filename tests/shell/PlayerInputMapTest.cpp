#include <gtest/gtest.h>

#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "shell/PlayerInputMap.h"

namespace {

using S = PlayerSituation;
using A = PlayerAction;

struct KeyCase {
    const char* key;
    bool alt;
    S situation;
    A expected;
};

// Each key in each state the player meets: walking, an event without talk, a page revealing or done,
// the menu, the backlog, a help/settings panel, the hidden window.
const KeyCase kCases[] = {
    // Advancing: the talk, or an event waiting for a touch; never under the menu or the backlog, where
    // Enter presses the focus.
    {"Return", false, S::TalkRevealing, A::AdvanceTalk},
    {"Keypad Enter", false, S::TalkDone, A::AdvanceTalk},
    {"Space", false, S::TalkDone, A::AdvanceTalk},
    {"Space", false, S::EventWithoutTalk, A::AdvanceTalk},
    {"Return", false, S::MenuOpen, A::PressFocused},
    {"Space", false, S::BacklogOpen, A::PressFocused},
    {"Keypad Enter", false, S::PanelOpen, A::PressFocused},
    // Escape and the right button: open where the menu could open, otherwise a step back.
    {"Escape", false, S::Walking, A::OpenMenu},
    {"Escape", false, S::EventWithoutTalk, A::OpenMenu},
    {vz::Input::MOUSE_RIGHT, false, S::TalkRevealing, A::OpenMenu},
    {"Escape", false, S::MenuOpen, A::CloseMenu},
    {vz::Input::MOUSE_RIGHT, false, S::BacklogOpen, A::CloseBacklog},
    {"Escape", false, S::PanelOpen, A::ClosePanel},
    {"Escape", false, S::Hidden, A::ToggleHidden},
    // The backlog: up opens it during a talk only, down closes it.
    {"Page Up", false, S::TalkDone, A::OpenBacklog},
    {vz::Input::WHEEL_UP, false, S::TalkRevealing, A::OpenBacklog},
    {vz::Input::WHEEL_UP, false, S::Walking, A::None},
    {vz::Input::WHEEL_UP, false, S::MenuOpen, A::None},
    {vz::Input::WHEEL_DOWN, false, S::BacklogOpen, A::CloseBacklog},
    {vz::Input::WHEEL_DOWN, false, S::TalkDone, A::None},
    // Window keys work everywhere; Alt+Enter is full screen, not an advance.
    {"F11", false, S::MenuOpen, A::ToggleFullScreen},
    {"Return", true, S::TalkDone, A::ToggleFullScreen},
    {"Keypad Enter", true, S::Walking, A::ToggleFullScreen},
    {"F12", false, S::TalkRevealing, A::Screenshot},
    {"F12", false, S::Hidden, A::Screenshot},
    // Hiding and auto-forward in play only; any acting key brings the window back.
    {"H", false, S::TalkDone, A::ToggleHidden},
    {vz::Input::MOUSE_MIDDLE, false, S::Walking, A::ToggleHidden},
    {"H", false, S::MenuOpen, A::None},
    {"Space", false, S::Hidden, A::ToggleHidden},
    {"A", false, S::TalkRevealing, A::ToggleAuto},
    {"A", false, S::MenuOpen, A::None},
    // The focus moves through panels, never over the map.
    {"Tab", false, S::MenuOpen, A::FocusNext},
    {"Down", false, S::PanelOpen, A::FocusDown},
    {"Left", false, S::BacklogOpen, A::FocusLeft},
    // Free to walk, the arrows and WASD take a step and Enter acts on what the player faces; A is
    // auto-forward where a talk is shown.
    {"Up", false, S::Walking, A::WalkUp},
    {"D", false, S::Walking, A::WalkRight},
    {"A", false, S::Walking, A::WalkLeft},
    {"S", false, S::EventWithoutTalk, A::None},
    {"W", false, S::MenuOpen, A::None},
    {"Return", false, S::Walking, A::Interact},
    {"Space", false, S::Walking, A::Interact},
    {"Right", false, S::TalkDone, A::None},
    {"Q", false, S::Walking, A::None},
    // The gamepad: A as Enter, B a step back, Start the menu, LB/RB the backlog, Y hides; the D-pad
    // and the stick as the arrows.
    {vz::PadKey::A, false, S::TalkDone, A::AdvanceTalk},
    {vz::PadKey::A, false, S::MenuOpen, A::PressFocused},
    {vz::PadKey::A, false, S::Walking, A::Interact},
    {vz::PadKey::B, false, S::MenuOpen, A::CloseMenu},
    {vz::PadKey::B, false, S::PanelOpen, A::ClosePanel},
    {vz::PadKey::B, false, S::BacklogOpen, A::CloseBacklog},
    {vz::PadKey::B, false, S::Walking, A::None},
    {vz::PadKey::START, false, S::Walking, A::OpenMenu},
    {vz::PadKey::START, false, S::MenuOpen, A::CloseMenu},
    {vz::PadKey::LB, false, S::TalkRevealing, A::OpenBacklog},
    {vz::PadKey::RB, false, S::BacklogOpen, A::CloseBacklog},
    {vz::PadKey::Y, false, S::TalkDone, A::ToggleHidden},
    {vz::PadKey::Y, false, S::Hidden, A::ToggleHidden},
    {vz::PadKey::STICK_LEFT, false, S::Walking, A::WalkLeft},
    {vz::PadKey::DOWN, false, S::ChoiceOpen, A::FocusDown},
    {vz::PadKey::STICK_RIGHT, false, S::MenuOpen, A::FocusRight},
    // A choice is answered like a panel's buttons; its question's backlog stays at hand.
    {"Return", false, S::ChoiceOpen, A::PressFocused},
    {"Space", false, S::ChoiceOpen, A::PressFocused},
    {"Down", false, S::ChoiceOpen, A::FocusDown},
    {"Page Up", false, S::ChoiceOpen, A::OpenBacklog},
};

TEST(PlayerInputMap, EachKeyInEachSituation) {
    for (const KeyCase& c : kCases) {
        EXPECT_EQ(ActionForKey(c.key, c.alt, false, c.situation), c.expected)
            << c.key << (c.alt ? " with Alt" : "") << " in situation " << static_cast<int>(c.situation);
    }
    EXPECT_EQ(ActionForKey("Tab", false, true, S::PanelOpen), A::FocusPrevious);
}

TEST(PlayerInputMap, SkipAndAutoOnlyWhileATalkIsUncovered) {
    for (S s : {S::Walking, S::EventWithoutTalk, S::ChoiceOpen, S::MenuOpen, S::BacklogOpen, S::PanelOpen,
                S::Hidden}) {
        EXPECT_FALSE(TalkCanBeForwarded(s)) << static_cast<int>(s);
    }
    EXPECT_TRUE(TalkCanBeForwarded(S::TalkRevealing));
    EXPECT_TRUE(TalkCanBeForwarded(S::TalkDone));
}

} // namespace
