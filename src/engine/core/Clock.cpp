/*
 * Advances real and scaled time by one frame, treating a negative step as zero.
 */
#include "engine/core/Clock.h"

namespace vz {

void Clock::Tick(double realDelta) {
    if (realDelta < 0) {
        realDelta = 0;
    }
    unscaledDeltaTime_ = realDelta;
    deltaTime_ = realDelta * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frame_;
}

} // namespace vz
