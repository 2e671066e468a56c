#include "playtime/CountTimeService.h"

#include <cmath>

#include "engine/core/Log.h"
#include "playtime/IsoInstant.h"
#include "playtime/PlayTimeClock.h"
#include "playtime/PlayTimePlatform.h"

void CountTimeService::start(int64_t srvTime) {
    startMilliseconds(srvTime * 1000);
}

void CountTimeService::startMilliseconds(int64_t srvTimeMilliseconds) {
    // The window is the day's hours in China time, whatever zone the device is set to.
    const int64_t seconds =
        srvTimeMilliseconds >= 0 ? srvTimeMilliseconds / 1000 : (srvTimeMilliseconds - 999) / 1000;
    constexpr int china = PlayTimeClock::CHINA_UTC_OFFSET_SECONDS;
    const CivilTime day = CivilFromSeconds(seconds, china);
    const int64_t windowStart =
        SecondsFromCivil(day.year, day.month, day.day, childStartHour, 0, 0, china) * 1000;
    const int64_t windowEnd = windowStart + static_cast<int64_t>(childPlayHours) * 3600 * 1000;
    const int64_t t = srvTimeMilliseconds;
    if (t < windowStart || t > windowEnd) {
        PlayTimePlatform::dismissCountTimePop();
        PlayTimePlatform::showDenyPopup();
        stop();
        return;
    }
    timeLeftMilliseconds_ = windowEnd - t + 1;
    timeTicks_ = 0;
    lastTicks_ = PlayTimeClock::ElapsedMilliseconds();
    StartTimer();
}

void CountTimeService::StartTimer() {
    // Cleared on a resume as well as on a start, so each popup can appear again afterwards.
    countPop10m_ = false;
    countPop1m_ = false;
    if (!timerRunning_) {
        timerRunning_ = true;
        nextTickAt_ = -1; // the next update sets the first tick one second ahead
    }
    timerStatus_ = e_TimerStatus::Start;
    PlayTimePlatform::showCountTimePop(static_cast<long>(RemainingMilliseconds() / 1000));
    Count();
}

void CountTimeService::Count() {
    // The elapsed clock, not the wall clock: setting the device's clock back must not give time back.
    const int64_t now = PlayTimeClock::ElapsedMilliseconds();
    timeTicks_ += now - lastTicks_;
    lastTicks_ = now;
}

void CountTimeService::stop() {
    timerRunning_ = false;
    timerStatus_ = e_TimerStatus::Stop;
    timeTicks_ = 0;
    countPop10m_ = false;
    countPop1m_ = false;
}

void CountTimeService::onPause() {
    if (timerStatus_ != e_TimerStatus::Start) {
        return;
    }
    // Count up to now: the time since the last tick is play time too (dropping it let quick pauses
    // freeze the countdown).
    Count();
    timerStatus_ = e_TimerStatus::Paused;
    timerRunning_ = false;
}

void CountTimeService::onResume() {
    if (timerStatus_ != e_TimerStatus::Paused) {
        return;
    }
    // Time in the background counts.
    Count();
    timerStatus_ = e_TimerStatus::Start;
    StartTimer();
    // Check at once: a timer restarted on every return would otherwise never reach its first tick
    // when the game leaves and returns faster than once a second.
    Tick();
}

void CountTimeService::Update(double realSeconds) {
    lastRealSeconds_ = realSeconds;
    if (!timerRunning_) {
        return;
    }
    if (nextTickAt_ < 0) {
        nextTickAt_ = realSeconds + 1.0;
        return;
    }
    // A long frame catches up: with the next tick at 11.0 and realSeconds at 13.2, three ticks run
    // and the next is due at 14.0. The flag is tested again because Tick() may stop the timer.
    while (timerRunning_ && realSeconds >= nextTickAt_) {
        nextTickAt_ += 1.0;
        Tick();
    }
}

void CountTimeService::Tick() {
    const int64_t r = RemainingMilliseconds();
    const long s = std::lround(static_cast<double>(r) / 1000.0);
    if (r <= 0) {
        countPop10m_ = false;
        countPop1m_ = false;
        PlayTimePlatform::updateCountDownTips(0);
        PlayTimePlatform::dismissCountTimePop();
        PlayTimePlatform::showDenyPopup();
        stop();
        return;
    }
    // Exactly 60000 ms belongs to the last-minute branch, and above 600000 ms nothing is shown.
    // The flag opens the popup once, while the tips are refreshed on each tick.
    if (r > 60000 && r <= 600000) {
        if (!countPop10m_) {
            vz::Log::Info("CountTimeService : 还剩 {}秒", s);
            countPop10m_ = true;
            PlayTimePlatform::showCountTimePop(s);
        }
        PlayTimePlatform::updateCountDownTips(s);
    }
    if (r <= 60000) {
        if (!countPop1m_) {
            vz::Log::Info("CountTimeService : 还剩 {}秒", s);
            PlayTimePlatform::showCountTimePop(s);
            countPop1m_ = true;
        }
        PlayTimePlatform::updateCountDownTips(s);
    }
    // Counting comes last, so the tests above used the value left by the previous count.
    Count();
}
