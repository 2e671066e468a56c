/*
 * Reads the system clock, or a given start moved on by the steady clock, which changes to the
 * system time cannot disturb.
 */
#include "ServiceClock.h"

ServiceClock::ServiceClock(const IsoInstant& start)
    : fixedStart_(true), startMs_(start.utcMilliseconds), startedAt_(std::chrono::steady_clock::now()),
      offset_(start.utcOffsetSeconds.value_or(DEFAULT_UTC_OFFSET)) {}

int64_t ServiceClock::NowMilliseconds() const {
    using namespace std::chrono;
    if (!fixedStart_) {
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    // A start of 1000 ms reads 3500 after 2.5 seconds.
    return startMs_ + duration_cast<milliseconds>(steady_clock::now() - startedAt_).count();
}
