#include "engine/platform/WallClock.h"

#include <chrono>
#include <thread>

namespace vz::WallClock {

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SleepUntil(double when) {
    const double wait = when - Seconds();
    if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

} // namespace vz::WallClock
