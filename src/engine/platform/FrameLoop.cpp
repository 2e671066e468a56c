/*
 * Runs frames until one returns false; a stall of 0.5 seconds reaches the frame as 0.1.
 */
#include "engine/platform/FrameLoop.h"

#include "engine/platform/WallClock.h"

#include <algorithm>

namespace vz {

void RunFrameLoop(std::function<bool(double)> frame, std::function<void()> finish) {
    constexpr double FRAME = 1.0 / 60.0;
    double last = WallClock::Seconds();
    for (;;) {
        const double now = WallClock::Seconds();
        if (!frame(std::min(now - last, LONGEST_FRAME_STEP))) {
            break;
        }
        last = now;
        // Counted from the frame's start, so its own work shortens the sleep.
        WallClock::SleepUntil(now + FRAME);
    }
    finish();
}

} // namespace vz
