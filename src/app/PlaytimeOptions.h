#pragma once
// The play-time kit's command-line options: device region, clock, service address and trusted CA.
#include "app/CommandLine.h"

namespace vz {
class Engine;
}

namespace PlaytimeOptions {

/// Region, service address and CA; call before the game starts.
void Apply(const CommandLine& options);
/// The kit's clock: the system clock, or the --clock instant advanced by the engine's real time
/// (headless: the script's fixed steps) or by the wall clock (a window).
void InstallClock(const CommandLine& options, vz::Engine& engine, bool headless);
/// Headless runs wait for the kit's requests to finish before each frame, so that a script sees the
/// service's answers at the same point of game time on every run.
void SettleRequests();

} // namespace PlaytimeOptions
