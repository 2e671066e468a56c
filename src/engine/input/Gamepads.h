#pragma once
// Game controllers through SDL's GameController API (its own mapping database, and
// SDL_GAMECONTROLLERCONFIG): plugged in and out at any time, any number at once. Their buttons, the
// D-pad and the left stick come to the game as keys ("Pad A", "Stick Up"…), so one key table serves
// keyboard and gamepad alike. A virtual pad, attached on first use, drives the same path in headless
// runs and tests.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/InputEvents.h"

union SDL_Event;
struct _SDL_GameController;

namespace vz {

namespace PadKey {
inline constexpr const char* A = "Pad A";
inline constexpr const char* B = "Pad B";
inline constexpr const char* X = "Pad X";
inline constexpr const char* Y = "Pad Y";
inline constexpr const char* BACK = "Pad Back";
inline constexpr const char* START = "Pad Start";
inline constexpr const char* LB = "Pad LB";
inline constexpr const char* RB = "Pad RB";
inline constexpr const char* UP = "Pad Up";
inline constexpr const char* DOWN = "Pad Down";
inline constexpr const char* LEFT = "Pad Left";
inline constexpr const char* RIGHT = "Pad Right";
inline constexpr const char* STICK_UP = "Stick Up";
inline constexpr const char* STICK_DOWN = "Stick Down";
inline constexpr const char* STICK_LEFT = "Stick Left";
inline constexpr const char* STICK_RIGHT = "Stick Right";
} // namespace PadKey

class Gamepads {
public:
    /// Stick travel (0 to 1) that presses a direction, and the travel below which it lets go again.
    static constexpr float STICK_PRESS = 0.5f;
    static constexpr float STICK_RELEASE = 0.35f;

    /// With `devices` every controller is read; without (headless) only the virtual pad, so that a
    /// script plays the same on any machine.
    explicit Gamepads(bool devices);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// False when SDL's controller support could not start (logged once); the game goes on without.
    bool Available() const { return available_; }

    /// Takes a device, button or axis event of a controller into the queue; false for any other event.
    bool Handle(const SDL_Event& e, InputQueue& queue);
    /// Without a window nobody polls SDL: reads the controllers' events alone.
    void Poll(InputQueue& queue);

    int Connected() const { return static_cast<int>(pads_.size()); }

    /// Presses or releases a button of the virtual pad by its short name (A, B, X, Y, Back, Start,
    /// LB, RB, Up, Down, Left, Right); false for an unknown name or when the pad cannot be attached.
    bool SetVirtualButton(std::string_view button, bool down);
    /// Moves the virtual pad's left stick (-1 to 1 each way; y > 0 is down, as SDL counts).
    bool SetVirtualStick(float x, float y);
    /// Unplugs the virtual pad (as a player pulls the cable); true when one was attached.
    bool DetachVirtual();

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::string name;
        std::set<std::string> held;      // key names this pad holds down
        std::set<std::string> stickHeld; // of them, the stick's directions
    };
    void Open(int deviceIndex);
    void Close(int instanceId, InputQueue& queue);
    void Press(Pad& pad, const std::string& key, bool down, InputQueue& queue);
    void Stick(Pad& pad, InputQueue& queue);
    bool AttachVirtual();

    bool available_ = false;
    bool devices_ = false;
    std::map<int, Pad> pads_;     // by SDL instance id
    std::map<std::string, int> holders_; // how many pads hold each key
    int virtualDevice_ = -1;      // device index of the attached virtual pad
    int virtualInstance_ = -1;
};

} // namespace vz
