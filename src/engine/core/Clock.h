#pragma once
// The engine's only source of time: scaled game time and unscaled real time, stepped by the frame
// loop (or by hand in tests). Only the platform layer reads the wall clock.
#include <cstdint>

namespace vz {

class Clock {
public:
    /// Advances one frame by `realDelta` seconds of real time.
    void Tick(double realDelta);

    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    double DeltaTime() const { return deltaTime_; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    uint64_t FrameCount() const { return frame_; }

    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double timeScale_ = 1;
    uint64_t frame_ = 0;
};

} // namespace vz
