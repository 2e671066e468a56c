#pragma once
// "2026-12-25T20:30:00+08:00": an instant with an optional UTC offset, as the --clock options take it.
// No engine: the stand-in service compiles this file too.
#include <cstdint>
#include <optional>
#include <string_view>

struct IsoInstant {
    int64_t utcMilliseconds = 0;
    /// Seconds east of UTC; absent when the text named no offset (local time of the machine).
    std::optional<int> utcOffsetSeconds;

    /// Accepts YYYY-MM-DDTHH:MM[:SS[.fff]] followed by Z, ±HH:MM, ±HHMM or nothing. Without an offset
    /// the fields are read in the machine's time zone.
    static std::optional<IsoInstant> Parse(std::string_view text);
};

/// Civil date and time of a count of seconds since 1970-01-01 00:00 UTC shifted by `offsetSeconds`.
struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int weekday = 4; // 0 Sunday … 6 Saturday
};
CivilTime CivilFromSeconds(int64_t utcSeconds, int offsetSeconds);
/// Seconds since 1970-01-01 00:00 UTC of a civil time read at `offsetSeconds` east of UTC.
int64_t SecondsFromCivil(int year, int month, int day, int hour, int minute, int second, int offsetSeconds);
/// The machine's UTC offset at that instant.
int MachineUtcOffsetSeconds(int64_t utcSeconds);
