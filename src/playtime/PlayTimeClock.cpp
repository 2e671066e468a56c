/*
 * Supplies wall-clock readings from one process-wide source that can be replaced, so tests and
 * scripted runs can fix both the time and the zone. Install writes the shared static state, and
 * the readers consult it on each call.
 */
#include "playtime/PlayTimeClock.h"

#include <chrono>

#include "playtime/IsoInstant.h"

namespace PlayTimeClock {

namespace {

int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

struct State {
    Source now = SystemNow;
    std::optional<int> offset;
};

State& Current() {
    static State state;
    return state;
}

} // namespace

void Install(Source now, std::optional<int> utcOffsetSeconds) {
    // An empty source becomes the system clock, so NowMilliseconds never calls an empty
    // std::function.
    Current().now = now ? std::move(now) : Source(SystemNow);
    Current().offset = utcOffsetSeconds;
}

void Reset() {
    Install({}, std::nullopt);
}

int64_t NowMilliseconds() {
    return Current().now();
}

int64_t NowSeconds() {
    const int64_t ms = NowMilliseconds();
    // Rounds down for times before 1970, where plain division would round toward zero: -1 ms gives
    // -1000 / 1000 = -1, not 0.
    return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

int UtcOffsetSecondsAt(int64_t utcSeconds) {
    return Current().offset ? *Current().offset : MachineUtcOffsetSeconds(utcSeconds);
}

} // namespace PlayTimeClock
