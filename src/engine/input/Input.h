#pragma once
// Pointer, keyboard and screen state for game code, in the manner of a frame loop's "Input".
// Screen positions given to game code have their origin at the LOWER LEFT, in screen pixels.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/InputEvents.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"

namespace vz {

/// A press or release on the world (the part of the screen no UI element takes).
struct WorldPointerEvent {
    PointerPhase phase = PointerPhase::Release;
    Vec2 position; // screen pixels, origin lower left
};

/// What the game sets to receive touches of the world (the map's full-screen touch surface).
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnWorldPointerDown(Vec2 screenPosition) = 0;
    virtual void OnWorldPointerUp(Vec2 screenPosition) = 0;
};

namespace Input {

/// Key names of the mouse's other buttons and of wheel steps (a step presses and releases at once).
inline constexpr const char* MOUSE_RIGHT = "Mouse Right";
inline constexpr const char* MOUSE_MIDDLE = "Mouse Middle";
inline constexpr const char* WHEEL_UP = "Wheel Up";
inline constexpr const char* WHEEL_DOWN = "Wheel Down";

/// True while the key (SDL key name: "Escape", "F12", "A"; any case) is held.
bool GetKey(std::string_view name);
/// True in the frame the key went down.
bool GetKeyDown(std::string_view name);
bool GetKeyUp(std::string_view name);
/// The KeyModifier bits held at the moment the key went down this frame (0 when it did not).
unsigned KeyDownModifiers(std::string_view name);

/// The last pointer position, screen pixels with the origin at the lower left.
Vec2 mousePosition();
/// True while a mouse button or finger is down.
bool touching();

int screenWidth();
int screenHeight();
/// Called after the window changed size, with the new size in pixels.
void OnScreenResized(std::function<void(int, int)> fn);
/// The player closed the window (or the system asked the program to end).
bool quitRequested();
/// Asked first when the window is closed: true when the game took the close to ask the player (and
/// will quit by itself on their answer). Empty: a close quits.
void SetQuitGuard(std::function<bool()> guard);

/// The world touch surface; the handler is dropped once `owner` dies (when given).
void SetWorldPointerHandler(IPointerHandler* handler, std::weak_ptr<LifeToken> owner = {});
void SetWorldPointerCallback(std::function<void(const WorldPointerEvent&)> callback);
void ClearWorldPointer();

/// Forgets every key, handler and listener (between tests, or when the engine stops).
void Reset();

} // namespace Input
} // namespace vz
