#pragma once
// The kit's two clocks. The wall clock only places the play window; elapsed play is counted on a clock
// that moves forward only, so setting the device's clock back or forward does not change it. The
// program installs their sources (the system's, or game time for scripted runs); tests install their own.
#include <cstdint>
#include <functional>

namespace PlayTimeClock {

/// The rules are China's: the play window is read in China time whatever zone the device is set to.
constexpr int CHINA_UTC_OFFSET_SECONDS = 8 * 3600;

/// Milliseconds: since 1970-01-01 00:00 UTC for the wall clock, from any start for the elapsed clock.
using Source = std::function<int64_t()>;

/// Installs both sources; an empty one means the system's.
void Install(Source wallNow, Source elapsed);
/// Back to the system's clocks.
void Reset();

int64_t NowMilliseconds();
int64_t NowSeconds();
/// Monotonic milliseconds (time spent in the background or asleep included where the system counts it).
int64_t ElapsedMilliseconds();

} // namespace PlayTimeClock
