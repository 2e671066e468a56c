/*
 * Takes intervals from the steady clock and stamps from the system clock, so resetting the system
 * time moves the stamps but not the waits.
 */
#include "engine/platform/WallClock.h"

#include <chrono>
#include <ctime>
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

std::string LocalStamp(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // strftime returns 0 when the text and its terminator exceed the buffer, which gives an empty
    // string.
    const size_t n = std::strftime(text, sizeof text, format, &local);
#pragma GCC diagnostic pop
    return std::string(text, n);
}

} // namespace vz::WallClock
