#pragma once
// The kit's one wall clock. The program installs its source (the system clock, or a start instant
// advanced with game time for scripted runs); tests install their own.
#include <cstdint>
#include <functional>
#include <optional>

namespace PlayTimeClock {

/// Milliseconds since 1970-01-01 00:00 UTC.
using Source = std::function<int64_t()>;

/// Installs the source and the local zone: a fixed offset east of UTC, or the machine's zone.
void Install(Source now, std::optional<int> utcOffsetSeconds);
/// Back to the system clock in the machine's zone.
void Reset();

int64_t NowMilliseconds();
int64_t NowSeconds();
/// Local time's offset from UTC at the given instant (seconds east).
int UtcOffsetSecondsAt(int64_t utcSeconds);

} // namespace PlayTimeClock
