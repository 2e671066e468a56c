/*
 * Supplies the kit's wall and elapsed time through two replaceable sources kept in one shared
 * state. Until Install() swaps them, both read the system's clocks. Callers get whole
 * milliseconds, or seconds derived from them.
 */
#include "playtime/PlayTimeClock.h"

#include <chrono>
#include <ctime>

namespace PlayTimeClock {

namespace {

int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemElapsed() {
#ifdef CLOCK_BOOTTIME
    // Unlike the steady clock this keeps counting while the device sleeps: time away is play time.
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0) {
        return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
#endif
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct State {
    Source now = SystemNow;
    Source elapsed = SystemElapsed;
};

State& Current() {
    static State state;
    return state;
}

} // namespace

void Install(Source wallNow, Source elapsed) {
    // An empty function would throw when called, so the system source takes its place here.
    Current().now = wallNow ? std::move(wallNow) : Source(SystemNow);
    Current().elapsed = elapsed ? std::move(elapsed) : Source(SystemElapsed);
}

void Reset() {
    Install({}, {});
}

int64_t NowMilliseconds() {
    return Current().now();
}

int64_t NowSeconds() {
    const int64_t ms = NowMilliseconds();
    // Rounds down before 1970 too: -1 ms gives -1000 / 1000 = -1, where plain division would give
    // 0.
    return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

int64_t ElapsedMilliseconds() {
    return Current().elapsed();
}

} // namespace PlayTimeClock
