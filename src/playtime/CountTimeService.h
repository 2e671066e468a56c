#pragma once
// Counts a limited minor's play time down to the end of the day's window, once a second of real time.
#include <cstdint>

class CountTimeService {
public:
    enum class e_TimerStatus { Stop = 0, Start = 1, Paused = 2 };

    static inline int childStartHour = 20;
    static inline int childPlayHours = 1;

    static void start(int64_t srvTime);
    /// The same with the instant in milliseconds (a device-clock reading keeps its fraction).
    static void startMilliseconds(int64_t srvTimeMilliseconds);
    static void stop();
    static void onPause();
    static void onResume();

    /// Drives the timer: `realSeconds` is the engine's unscaled time; ticks fire once per second of it.
    static void Update(double realSeconds);

    static e_TimerStatus timerStatus() { return timerStatus_; }
    static int64_t timeTicks() { return timeTicks_; }
    static int64_t lastTicks() { return lastTicks_; }
    static int64_t timeLeftMilliseconds() { return timeLeftMilliseconds_; }
    static bool countPop10m() { return countPop10m_; }
    static bool countPop1m() { return countPop1m_; }
    /// Milliseconds left as the last tick saw them (the time left at the start before the first).
    static int64_t RemainingMilliseconds() { return timeLeftMilliseconds_ - timeTicks_; }

private:
    static void StartTimer();
    static void Tick();
    static void Count();

    static inline e_TimerStatus timerStatus_ = e_TimerStatus::Stop;
    static inline int64_t timeTicks_ = 0;
    static inline int64_t lastTicks_ = 0;
    static inline int64_t timeLeftMilliseconds_ = 0;
    static inline bool countPop10m_ = false;
    static inline bool countPop1m_ = false;
    static inline bool timerRunning_ = false;
    static inline double nextTickAt_ = -1; // unscaled time of the next tick; < 0 until the first update
    static inline double lastRealSeconds_ = 0;
};
