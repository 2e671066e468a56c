#pragma once
// The one table of what the desktop's keys, mouse buttons and gamepad buttons do in the main scene. A touch
// screen needs none of it: a tap does what it always did, and every action here ends in a handler a tap could
// reach.
#include <string_view>
#include <vector>

enum class PlayerSituation {
    Walking,          // no event runs
    EventWithoutTalk, // an event runs and shows no talk
    TalkRevealing,    // a page is being revealed
    TalkDone,         // a page is shown whole and waits for a tap
    ChoiceOpen,       // the answers of a choice wait for one to be taken
    MenuOpen,         // the in-game menu, a save panel, the check dialog or the floor panel
    BacklogOpen,
    PanelOpen, // the help or the settings panel
    Hidden,    // the talk window and menu button are hidden for a look at the scene
};

enum class PlayerAction {
    None,
    AdvanceTalk,
    OpenMenu,
    CloseMenu, // the open panel of the menu closes (a step back)
    OpenBacklog,
    CloseBacklog,
    ClosePanel,
    ToggleFullScreen,
    Screenshot,
    ToggleHidden,
    ToggleAuto,
    ToggleVoice, // self-voicing on/off
    ToggleSkip,  // skip on until a page never read (unless the settings let it pass all)
    FocusNext,
    FocusPrevious,
    FocusUp,
    FocusDown,
    FocusLeft,
    FocusRight,
    PressFocused,
    // Free to walk: one cell on the map's grid (up is up and to the right on screen, the rest clockwise).
    WalkUp,
    WalkRight,
    WalkDown,
    WalkLeft,
    Interact, // a tap on the person or thing the player faces
};

/// What the key going down (SDL key name, Input::MOUSE_RIGHT…, vz::PadKey::A…) does in the situation.
PlayerAction ActionForKey(std::string_view key, bool altHeld, bool shiftHeld, PlayerSituation situation);

/// Every key name the table binds, each once.
const std::vector<std::string_view>& MappedKeys();

/// The cell step of a walking action, {0, 0} for any other.
struct CellStep {
    int x = 0;
    int y = 0;
};
CellStep StepOf(PlayerAction action);

/// True where holding Ctrl skips and auto-forward runs: a talk is shown and nothing covers it.
bool TalkCanBeForwarded(PlayerSituation situation);
