/*
 * Converts between civil dates, counts of seconds since 1970 and ISO-style text with integer
 * arithmetic. Parse reads the fields through Digits and hands them to SecondsFromCivil, which
 * builds on DaysFromCivil; CivilFromSeconds goes the other way. Both directions count years from 1
 * March, so that a leap day falls at the end of the year. localtime_r supplies the machine's UTC
 * offset when the text names none.
 */
#include "playtime/IsoInstant.h"

#include <cctype>
#include <ctime>
#include <string>

namespace {

int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Howard Hinnant's days_from_civil.
    y -= m <= 2;
    // Rounds down, since C++ division truncates toward zero: year -1 falls in era -1, and yoe
    // becomes 399 instead of negative.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // March is month 0 here: 1 April gives (153 * 1 + 2) / 5 + 1 - 1 = 31, the days of March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool Digits(std::string_view s, size_t at, size_t count, int& out) {
    if (at + count > s.size()) {
        return false;
    }
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) {
            return false;
        }
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

} // namespace

CivilTime CivilFromSeconds(int64_t utcSeconds, int offsetSeconds) {
    const int64_t local = utcSeconds + offsetSeconds;
    // Rounds down for times before 1970: local -1 gives day -1 and secs 86399, which reads as
    // 23:59:59.
    int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const int64_t secs = local - days * 86400;
    CivilTime t;
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs % 3600 / 60);
    t.second = static_cast<int>(secs % 60);
    // days % 7 can be as low as -6, so 11 is added to keep the sum positive; day -1 gives (-1 +
    // 11) % 7 = 3, a Wednesday.
    t.weekday = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    // civil_from_days
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
}

int64_t SecondsFromCivil(int year, int month, int day, int hour, int minute, int second, int offsetSeconds) {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
}

int MachineUtcOffsetSeconds(int64_t utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

std::optional<IsoInstant> IsoInstant::Parse(std::string_view s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    // The first Digits call checks its own range; the length test must come before s[4] and the
    // other direct indexing, which need 16 characters.
    if (!Digits(s, 0, 4, y) || s.size() < 16 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != ' ') || !Digits(s, 11, 2, h) || s[13] != ':' ||
        !Digits(s, 14, 2, mi)) {
        return std::nullopt;
    }
    size_t at = 16;
    int millis = 0;
    if (at < s.size() && s[at] == ':') {
        if (!Digits(s, at + 1, 2, sec)) {
            return std::nullopt;
        }
        at += 3;
        if (at < s.size() && s[at] == '.') {
            ++at;
            // The weight falls from 100 to 10, 1 and then 0, so .5 gives 500 and digits past the
            // third add nothing: .1239 gives 123.
            int scale = 100;
            if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at]))) {
                return std::nullopt;
            }
            while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) {
                millis += (s[at] - '0') * scale;
                scale /= 10;
                ++at;
            }
        }
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60) {
        return std::nullopt;
    }
    IsoInstant result;
    if (at == s.size()) {
        // Local time of the machine: find the offset that maps these fields back to themselves.
        const int64_t guess = SecondsFromCivil(y, mo, d, h, mi, sec, 0);
        // The guess reads the fields as UTC. The first offset brings it near the real instant and
        // the second lookup asks there, which matters when the offset changes between the two.
        // utcOffsetSeconds stays empty.
        int offset = MachineUtcOffsetSeconds(guess);
        offset = MachineUtcOffsetSeconds(guess - offset);
        result.utcMilliseconds = (guess - offset) * 1000 + millis;
        return result;
    }
    int offset = 0;
    if (s[at] == 'Z' && at + 1 == s.size()) {
        offset = 0;
    } else if (s[at] == '+' || s[at] == '-') {
        int oh = 0, om = 0;
        const std::string_view rest = s.substr(at + 1);
        if (rest.size() == 5 && rest[2] == ':' && Digits(rest, 0, 2, oh) && Digits(rest, 3, 2, om)) {
        } else if (rest.size() == 4 && Digits(rest, 0, 2, oh) && Digits(rest, 2, 2, om)) {
        } else if (rest.size() == 2 && Digits(rest, 0, 2, oh)) {
        } else {
            return std::nullopt;
        }
        if (oh > 18 || om > 59) {
            return std::nullopt;
        }
        // "-05:30" gives -19800, which SecondsFromCivil subtracts, so the UTC time is later than
        // the written one.
        offset = (oh * 3600 + om * 60) * (s[at] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    result.utcOffsetSeconds = offset;
    result.utcMilliseconds = SecondsFromCivil(y, mo, d, h, mi, sec, offset) * 1000 + millis;
    return result;
}
