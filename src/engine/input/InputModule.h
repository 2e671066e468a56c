#pragma once
// Wires input into the frame: the Stage::Input step that polls the window (when there is one) and
// dispatches the queued events to the UI, the world surface and the keyboard state.
#include "engine/input/InputDispatcher.h"

namespace vz {

class Engine;
class Gamepads;

namespace InputModule {

/// Adds the input step to `engine`; with `pollSdl` it also reads SDL's events (a window exists).
/// Returns the dispatcher, which lives until Uninstall or the next Install.
InputDispatcher& Install(Engine& engine, bool pollSdl);
void Uninstall();

/// The game controllers of the installed module (null before Install). Without a window only its
/// virtual pad is heard, so that a script or a test plays the same on any machine.
Gamepads* Pads();

} // namespace InputModule
} // namespace vz
