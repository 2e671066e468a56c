#pragma once
// The wall clock, for the window loop's frame pacing and file time stamps; everything else reads the
// engine's Clock.
#include <string>

namespace vz::WallClock {

/// Seconds from an arbitrary start, monotonic.
double Seconds();
/// Sleeps until Seconds() reaches `when` (returns at once when it has passed).
void SleepUntil(double when);
/// The local date and time in a strftime format, e.g. "%Y%m%d%H%M%S".
std::string LocalStamp(const char* format);

} // namespace vz::WallClock
