/*
 * Turns SDL controller events into key events in an InputQueue. Handle takes one event and passes
 * it to Open, Close, Press or Stick; Poll drains SDL's own queue into Handle. Each key event is
 * written by Press, which keeps the per-pad sets and the shared holders_ counts in step. The
 * virtual pad is a real SDL joystick: setting its buttons or stick changes only SDL's state, and
 * the keys appear when SDL's events are next read, by the same path as for a physical pad.
 */
#include "engine/input/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace vz {

namespace {

struct ButtonName {
    SDL_GameControllerButton button;
    const char* shortName; // as a script names it
    const char* key;       // as the game sees it
};

// Searched both ways: KeyOf goes from SDL button to game key, SetVirtualButton from script name to
// SDL button. Keep the array size equal to the number of rows, since a missing row would be
// zero-filled and its null name would break the search by name.
constexpr std::array<ButtonName, 12> BUTTONS = {{
    {SDL_CONTROLLER_BUTTON_A, "A", PadKey::A},
    {SDL_CONTROLLER_BUTTON_B, "B", PadKey::B},
    {SDL_CONTROLLER_BUTTON_X, "X", PadKey::X},
    {SDL_CONTROLLER_BUTTON_Y, "Y", PadKey::Y},
    {SDL_CONTROLLER_BUTTON_BACK, "Back", PadKey::BACK},
    {SDL_CONTROLLER_BUTTON_START, "Start", PadKey::START},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LB", PadKey::LB},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RB", PadKey::RB},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up", PadKey::UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down", PadKey::DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left", PadKey::LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right", PadKey::RIGHT},
}};

// Null for a button without a row, such as the guide button or a stick click; Handle then swallows
// the event.
const char* KeyOf(int button) {
    for (const ButtonName& b : BUTTONS) {
        if (b.button == button) {
            return b.key;
        }
    }
    return nullptr;
}

// SDL's axis runs from -32768 to 32767, so the lowest value divides to slightly below -1 and needs
// the clamp.
float Axis(SDL_GameController* c, SDL_GameControllerAxis axis) {
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f, -1.0f, 1.0f);
}

} // namespace

Gamepads::Gamepads(bool devices) : devices_(devices) {
    if (!devices) {
        return; // headless: started by the first use of the virtual pad
    }
    // SDL's own mapping database covers the common pads; SDL_GAMECONTROLLERCONFIG adds the player's.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warn("gamepads: not available ({}); keyboard and mouse only", SDL_GetError());
        return;
    }
    available_ = true; // the pads plugged in already come as device events
}

// Controllers are closed before the virtual device is detached and the subsystem shut down, as
// they belong to both. No key releases are queued here. The subsystem is quit only if this object
// started it, which keeps SDL's count of users balanced.
Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    pads_.clear();
    if (virtualDevice_ >= 0) {
        SDL_JoystickDetachVirtual(virtualDevice_);
    }
    if (available_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Takes a device index, which is a place in SDL's current list and can shift as pads come and go;
// pads_ is therefore keyed by the instance id, which stays with one connection.
void Gamepads::Open(int deviceIndex) {
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // AttachVirtual opens its pad at once and SDL's added event for it arrives later; this check
    // makes the second call harmless.
    if (instance < 0 || pads_.contains(instance)) {
        return;
    }
    if (!devices_ && instance != virtualInstance_) {
        return; // a headless run hears only its own pad
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warn("gamepad {}: cannot be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    Pad& pad = pads_[instance];
    pad.controller = controller;
    pad.name = name ? name : "gamepad";
    Log::Info("gamepad connected: {}", pad.name);
}

void Gamepads::Close(int instanceId, InputQueue& queue) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) {
        return;
    }
    // What the pad held lets go, or the game would walk on with a key nobody holds.
    Pad& pad = it->second;
    // A copy, because Press erases from pad.held while the loop runs.
    const std::set<std::string> held = pad.held;
    for (const std::string& key : held) {
        Press(pad, key, false, queue);
    }
    Log::Info("gamepad disconnected: {}", pad.name);
    SDL_GameControllerClose(pad.controller);
    pads_.erase(it);
    // Compared because a new virtual pad may have been attached before the removal of the old one
    // was read; the new id must then stay.
    if (instanceId == virtualInstance_) {
        virtualInstance_ = -1;
    }
}

void Gamepads::Press(Pad& pad, const std::string& key, bool down, InputQueue& queue) {
    // Two pads holding the same button are one key: down with the first, up with the last.
    if (down) {
        // The insert filters out a repeated press from the same pad, so each pad counts once. With
        // two pads on A the count goes 1, 2, 1, 0 and only the first and last steps queue an
        // event.
        if (pad.held.insert(key).second && holders_[key]++ == 0) {
            queue.keys.push_back({key, true});
        }
    } else if (pad.held.erase(key) > 0) {
        // Cleared here as well, so stickHeld stays a subset of held whoever releases the key.
        pad.stickHeld.erase(key);
        if (--holders_[key] == 0) {
            holders_.erase(key);
            queue.keys.push_back({key, false});
        }
    }
}

// Works out the one direction the stick should hold now, releases the others and then presses it
// if it is new.
void Gamepads::Stick(Pad& pad, InputQueue& queue) {
    const float x = Axis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
    const float y = Axis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
    // One direction at a time, the stronger axis: a diagonal push walks one way, not two.
    const bool horizontal = std::abs(x) >= std::abs(y);
    const float along = horizontal ? x : y;
    // A centred stick ends up as "right" with a travel of 0, which the threshold below then
    // discards.
    const char* want = horizontal ? (along < 0 ? PadKey::STICK_LEFT : PadKey::STICK_RIGHT)
                                  : (along < 0 ? PadKey::STICK_UP : PadKey::STICK_DOWN);
    const bool holding = pad.stickHeld.contains(want);
    // The lower threshold applies only to a direction already held, so a stick trembling around
    // 0.5 does not flicker: at 0.4 a held key stays, but a new one is not pressed. With right
    // held, x 0.4 and y -0.45, up is stronger yet not held and below 0.5, so right is released and
    // nothing is pressed.
    if (std::abs(along) < (holding ? STICK_RELEASE : STICK_PRESS)) {
        want = nullptr;
    }
    // A copy again, since Press removes entries from stickHeld. Releases come before the new
    // press, so the game never sees two directions of one stick held.
    const std::set<std::string> before = pad.stickHeld;
    for (const std::string& key : before) {
        if (want == nullptr || key != want) {
            Press(pad, key, false, queue);
        }
    }
    if (want != nullptr && !pad.stickHeld.contains(want)) {
        Press(pad, want, true, queue);
        // Press records the key only in held; this marks it as coming from the stick.
        pad.stickHeld.insert(want);
    }
}

// True means the event belongs to a controller, even if it changed nothing, such as a button of a
// pad that is not open.
bool Gamepads::Handle(const SDL_Event& e, InputQueue& queue) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // SDL puts a device index in this field for an added pad but an instance id for a removed
        // one, which is why Open and Close take different numbers.
        Open(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(e.cdevice.which, queue);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = pads_.find(e.cbutton.which);
        const char* key = KeyOf(e.cbutton.button);
        if (it != pads_.end() && key != nullptr) {
            Press(it->second, key, e.type == SDL_CONTROLLERBUTTONDOWN, queue);
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (auto it = pads_.find(e.caxis.which);
            it != pads_.end() &&
            (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
            // The event only says that something moved; Stick reads both axes again, because the
            // stronger one decides.
            Stick(it->second, queue);
        }
        return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE:
        return true;
    default:
        return false;
    }
}

void Gamepads::Poll(InputQueue& queue) {
    if (!available_) {
        return;
    }
    SDL_PumpEvents();
    std::array<SDL_Event, 64> events{};
    for (;;) {
        // Takes controller events alone, in batches of 64. A full batch may leave more behind, so
        // 130 events take three rounds; a short batch or an error, which returns -1, ends the
        // loop.
        const int n = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                     SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
        for (int i = 0; i < n; ++i) {
            Handle(events[static_cast<size_t>(i)], queue);
        }
        if (n < static_cast<int>(events.size())) {
            break;
        }
    }
    // Nobody else reads SDL's queue in a run without a window: what is left would only pile up.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Safe to repeat: returns at once while the pad is attached and open, so every virtual input can
// call it first. In a headless run this is also where SDL's controller support starts.
bool Gamepads::AttachVirtual() {
    if (virtualDevice_ >= 0 && pads_.contains(virtualInstance_)) {
        return true;
    }
    if (!available_) {
        if (devices_) {
            return false; // the subsystem failed at start
        }
        // A run without a window has nobody focused: its pad must still be heard.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warn("gamepads: not available ({}); the virtual pad is not attached", SDL_GetError());
            return false;
        }
        available_ = true;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // As many axes and buttons as SDL's controller enums have, so that enum values can serve
    // directly as joystick indices in the setters below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virizavo virtual pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) {
        Log::Warn("gamepads: the virtual pad cannot be attached: {}", SDL_GetError());
        return false;
    }
    virtualDevice_ = device;
    virtualInstance_ = SDL_JoystickGetDeviceInstanceID(device);
    // Opened now instead of on the added event, so the caller can set a button straight away.
    // virtualInstance_ must be set first, or Open would turn the pad away in a headless run.
    Open(device);
    return pads_.contains(virtualInstance_);
}

bool Gamepads::SetVirtualButton(std::string_view button, bool down) {
    const auto it = std::find_if(BUTTONS.begin(), BUTTONS.end(), [button](const ButtonName& b) {
        return std::equal(button.begin(), button.end(), std::string_view(b.shortName).begin(),
                          std::string_view(b.shortName).end(), [](char x, char y) {
                              return std::tolower(static_cast<unsigned char>(x)) ==
                                     std::tolower(static_cast<unsigned char>(y));
                          });
    });
    // The name is checked first, so a misspelt button does not plug in a pad.
    if (it == BUTTONS.end() || !AttachVirtual()) {
        return false;
    }
    // The entry exists, because AttachVirtual returns true only when the pad is in pads_.
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(pads_[virtualInstance_].controller);
    return SDL_JoystickSetVirtualButton(joystick, it->button, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool Gamepads::SetVirtualStick(float x, float y) {
    if (!AttachVirtual()) {
        return false;
    }
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(pads_[virtualInstance_].controller);
    // 0.5 becomes 16384, which Axis reads back as just over 0.5, so a scripted push of exactly
    // STICK_PRESS does press. The position stays until it is set again.
    const auto value = [](float v) { return static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)); };
    return SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, value(x)) == 0 &&
           SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, value(y)) == 0;
}

bool Gamepads::DetachVirtual() {
    if (virtualDevice_ < 0) {
        return false;
    }
    // The removal comes as a device event, as for a real pad, and lets go of what it held.
    const bool ok = SDL_JoystickDetachVirtual(virtualDevice_) == 0;
    // Only the device index is forgotten; the instance id and the pad's entry stay until Close
    // handles the removal event. The next virtual input attaches a new pad.
    virtualDevice_ = -1;
    return ok;
}

} // namespace vz
