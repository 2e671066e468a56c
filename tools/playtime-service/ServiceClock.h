#pragma once
// The service's clock: the system clock, or a start instant (--clock) advancing in real time.
#include <chrono>
#include <cstdint>

#include "playtime/IsoInstant.h"

class ServiceClock {
public:
    /// China's time, where the service's rules apply, unless --clock names another offset.
    static constexpr int DEFAULT_UTC_OFFSET = 8 * 3600;

    ServiceClock() = default;
    explicit ServiceClock(const IsoInstant& start);

    int64_t NowMilliseconds() const;
    int64_t NowSeconds() const { return NowMilliseconds() / 1000; }
    int UtcOffsetSeconds() const { return offset_; }
    CivilTime LocalNow() const { return CivilFromSeconds(NowSeconds(), offset_); }

private:
    bool fixedStart_ = false;
    int64_t startMs_ = 0;
    std::chrono::steady_clock::time_point startedAt_{};
    int offset_ = DEFAULT_UTC_OFFSET;
};
