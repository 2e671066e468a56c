#include "shell/PlayerInputMap.h"

#include <algorithm>
#include <initializer_list>

#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"

namespace {

using S = PlayerSituation;
using A = PlayerAction;

// Any ignores both modifiers, while Alt and Shift demand theirs and leave the other free. NoAlt
// keeps Alt+Enter from also advancing a talk.
enum class Modifier { Any, Alt, Shift, NoAlt };

// A row applies when one of its keys, its modifier and one of its situations all fit. A row with
// no keys can never match.
struct Binding {
    std::initializer_list<std::string_view> keys;
    Modifier modifier;
    std::initializer_list<S> situations; // empty: every situation
    A action;
};

constexpr std::initializer_list<S> kTalk = {S::TalkRevealing, S::TalkDone};
constexpr std::initializer_list<S> kPlay = {S::Walking, S::EventWithoutTalk, S::TalkRevealing, S::TalkDone,
                                            S::ChoiceOpen};
constexpr std::initializer_list<S> kPanels = {S::MenuOpen, S::BacklogOpen, S::PanelOpen, S::ChoiceOpen};
constexpr std::initializer_list<S> kTalkShown = {S::TalkRevealing, S::TalkDone, S::ChoiceOpen};

namespace Pad = vz::PadKey;

// First match wins, so the modified keys stand before the plain ones. Gamepad buttons stand beside the
// keys they act as: A as Enter, B as a step back, Start as the menu, LB/RB the backlog, Y hiding; the
// D-pad and the left stick as the arrow keys.
const Binding kBindings[] = {
    {{"Return", "Keypad Enter"}, Modifier::Alt, {}, A::ToggleFullScreen},
    {{"F11"}, Modifier::Any, {}, A::ToggleFullScreen},
    {{"F12"}, Modifier::Any, {}, A::Screenshot},
    {{"V"}, Modifier::Any, {}, A::ToggleVoice},
    // Any key that would act on the hidden window first brings it back.
    {{"Return", "Keypad Enter", "Space", "Escape", vz::Input::MOUSE_RIGHT, "H", vz::Input::MOUSE_MIDDLE,
      Pad::A, Pad::B, Pad::START, Pad::Y},
     Modifier::Any,
     {S::Hidden},
     A::ToggleHidden},
    // Where an event waits for a touch with no talk shown (a "tap the screen" pause, the end logo), a
    // key is that touch too.
    {{"Return", "Keypad Enter", "Space", Pad::A},
     Modifier::NoAlt,
     {S::TalkRevealing, S::TalkDone, S::EventWithoutTalk},
     A::AdvanceTalk},
    {{"Return", "Keypad Enter", "Space", Pad::A}, Modifier::NoAlt, kPanels, A::PressFocused},
    // Free to walk: Enter acts on whom the player faces, as a tap on them would.
    {{"Return", "Keypad Enter", "Space", Pad::A}, Modifier::NoAlt, {S::Walking}, A::Interact},
    {{"Escape", vz::Input::MOUSE_RIGHT, Pad::START}, Modifier::Any, kPlay, A::OpenMenu},
    {{"Escape", vz::Input::MOUSE_RIGHT, Pad::B, Pad::START}, Modifier::Any, {S::MenuOpen}, A::CloseMenu},
    {{"Escape", vz::Input::MOUSE_RIGHT, vz::Input::WHEEL_DOWN, Pad::B, Pad::RB},
     Modifier::Any,
     {S::BacklogOpen},
     A::CloseBacklog},
    {{"Escape", vz::Input::MOUSE_RIGHT, Pad::B}, Modifier::Any, {S::PanelOpen}, A::ClosePanel},
    {{"Page Up", vz::Input::WHEEL_UP, Pad::LB}, Modifier::Any, kTalkShown, A::OpenBacklog},
    {{"H", vz::Input::MOUSE_MIDDLE, Pad::Y}, Modifier::Any, kPlay, A::ToggleHidden},
    // WASD walk; A is auto-forward wherever a talk is shown.
    {{"Up", "W", Pad::UP, Pad::STICK_UP}, Modifier::Any, {S::Walking}, A::WalkUp},
    {{"Down", "S", Pad::DOWN, Pad::STICK_DOWN}, Modifier::Any, {S::Walking}, A::WalkDown},
    {{"Left", "A", Pad::LEFT, Pad::STICK_LEFT}, Modifier::Any, {S::Walking}, A::WalkLeft},
    {{"Right", "D", Pad::RIGHT, Pad::STICK_RIGHT}, Modifier::Any, {S::Walking}, A::WalkRight},
    {{"A"}, Modifier::Any, kPlay, A::ToggleAuto},
    {{"Tab", Pad::X}, Modifier::Any, kTalk, A::ToggleSkip},
    {{"Tab"}, Modifier::Shift, kPanels, A::FocusPrevious},
    {{"Tab"}, Modifier::Any, kPanels, A::FocusNext},
    {{"Up", Pad::UP, Pad::STICK_UP}, Modifier::Any, kPanels, A::FocusUp},
    {{"Down", Pad::DOWN, Pad::STICK_DOWN}, Modifier::Any, kPanels, A::FocusDown},
    {{"Left", Pad::LEFT, Pad::STICK_LEFT}, Modifier::Any, kPanels, A::FocusLeft},
    {{"Right", Pad::RIGHT, Pad::STICK_RIGHT}, Modifier::Any, kPanels, A::FocusRight},
};

// With Tab, Shift held and MenuOpen, the Shift row passes and gives FocusPrevious. Without Shift
// that row fails here and the later Any row gives FocusNext.
bool Matches(const Binding& b, std::string_view key, bool alt, bool shift, S situation) {
    bool keyMatches = false;
    for (std::string_view k : b.keys) {
        keyMatches = keyMatches || k == key;
    }
    if (!keyMatches) {
        return false;
    }
    if ((b.modifier == Modifier::Alt && !alt) || (b.modifier == Modifier::Shift && !shift) ||
        (b.modifier == Modifier::NoAlt && alt)) {
        return false;
    }
    // An empty list has to be accepted before the loop, which would find nothing in it and reject
    // the row.
    if (b.situations.size() == 0) {
        return true;
    }
    for (S s : b.situations) {
        if (s == situation) {
            return true;
        }
    }
    return false;
}

} // namespace

PlayerAction ActionForKey(std::string_view key, bool altHeld, bool shiftHeld, PlayerSituation situation) {
    for (const Binding& b : kBindings) {
        if (Matches(b, key, altHeld, shiftHeld, situation)) {
            return b.action;
        }
    }
    // A known key can still end here: Page Up while the backlog is open matches no row.
    return A::None;
}

const std::vector<std::string_view>& MappedKeys() {
    // Built on the first call and kept, so the returned reference stays valid. Keys stand in order
    // of first appearance: "Return" is in several rows but is listed once.
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> all;
        for (const Binding& b : kBindings) {
            for (std::string_view k : b.keys) {
                if (std::find(all.begin(), all.end(), k) == all.end()) {
                    all.push_back(k);
                }
            }
        }
        return all;
    }();
    return keys;
}

// The same two situations as kTalk; Hidden is left out although a talk may lie beneath it.
bool TalkCanBeForwarded(PlayerSituation situation) {
    return situation == S::TalkRevealing || situation == S::TalkDone;
}

CellStep StepOf(PlayerAction action) {
    switch (action) {
    case A::WalkUp:
        return {0, -1};
    case A::WalkRight:
        return {1, 0};
    case A::WalkDown:
        return {0, 1};
    case A::WalkLeft:
        return {-1, 0};
    default:
        return {};
    }
}
