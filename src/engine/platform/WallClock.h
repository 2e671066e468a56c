#pragma once
// The wall clock, for the window loop's frame pacing; everything else reads the engine's Clock.
namespace vz::WallClock {

/// Seconds from an arbitrary start, monotonic.
double Seconds();
/// Sleeps until Seconds() reaches `when` (returns at once when it has passed).
void SleepUntil(double when);

} // namespace vz::WallClock
