/*
 * Trims form input and checks names and 18-character ID numbers, and derives a birth date and an
 * age from them. Text is judged by code points where characters matter and by bytes where digits
 * are expected. The functions keep no state and do not call one another: the name check does not
 * trim, and reading the birth date does not verify the number.
 */
#include "playtime/IdentityRules.h"

#include "playtime/Utf8.h"

#include <algorithm>
#include <array>

namespace IdentityRules {

namespace {

bool DecodeUtf8(std::string_view s, std::u32string& out) {
    auto decoded = Utf8::Decode(s);
    if (!decoded) {
        return false;
    }
    // The output is written only on success, so a failed decode leaves the caller's string as it
    // was.
    out = std::move(*decoded);
    return true;
}

bool IsSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Somewhere in the text: a digit 1 to 8, sixteen digits, and a digit, 'X', 'x' or '|' (the form's
// regular expression "[1-8][0-9]{5}[0-9]{11}[0-9||X||x]", searched, not anchored).
bool HasIdNumberForm(std::string_view text) {
    constexpr size_t length = 18;
    for (size_t start = 0; start + length <= text.size(); ++start) {
        const std::string_view s = text.substr(start, length);
        const char last = s[length - 1];
        // Both ends have their own rule, so the range covers just the sixteen digits between them.
        if (s[0] >= '1' && s[0] <= '8' && std::all_of(s.begin() + 1, s.end() - 1, IsDigit) &&
            (IsDigit(last) || last == 'X' || last == 'x' || last == '|')) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string Trim(std::string_view utf8) {
    std::u32string chars;
    if (!DecodeUtf8(utf8, chars)) {
        // Not text we can read: trim ASCII spaces only.
        size_t b = utf8.find_first_not_of(" \t\r\n");
        size_t e = utf8.find_last_not_of(" \t\r\n");
        return b == std::string_view::npos ? std::string() : std::string(utf8.substr(b, e - b + 1));
    }
    // The bounds are counted in code points. For text made only of spaces they meet, and the
    // result is empty.
    size_t begin = 0;
    size_t end = chars.size();
    while (begin < end && IsSpace(chars[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(chars[end - 1])) {
        --end;
    }
    // Map back to byte offsets.
    size_t byteBegin = 0;
    size_t byteEnd = 0;
    size_t index = 0;
    // Walks the bytes once, with index counting characters. A wide space (U+3000, three bytes)
    // before "A" gives begin = 1 and byteBegin = 3. The loop includes i == size so that an end at
    // the last character is found, and it breaks there before reading past the text.
    for (size_t i = 0; i <= utf8.size(); ++index) {
        if (index == begin) {
            byteBegin = i;
        }
        if (index == end) {
            byteEnd = i;
            break;
        }
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length of the sequence: 110 in the top bits means two bytes,
        // 1110 three, otherwise four. This relies on the decode above having succeeded.
        i += b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
    }
    return std::string(utf8.substr(byteBegin, byteEnd - byteBegin));
}

bool IsValidRealName(std::string_view utf8) {
    std::u32string chars;
    // The minimum is two characters, not bytes; two Chinese characters take six bytes.
    if (!DecodeUtf8(utf8, chars) || chars.size() < 2) {
        return false;
    }
    for (char32_t c : chars) {
        // Allows the common Chinese ideographs and the middle dot. Spaces fail, so input has to be
        // trimmed first.
        if (!((c >= 0x4E00 && c <= 0x9FA5) || c == 0x00B7)) {
            return false;
        }
    }
    return true;
}

bool IsValidIdNumber(std::string_view text, std::string* error) {
    auto fail = [error](const char* why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    std::string upper(text);
    // A lower-case 'x' has to become 'X' here, since the check table below holds only the capital.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    // The form may match anywhere in the text, so the digits at the front are tested again below
    // before they are summed.
    if (!HasIdNumberForm(upper)) {
        return fail("does not have the form of an ID number");
    }
    if (upper.size() < 18) {
        return fail("shorter than 18 characters");
    }
    static constexpr std::array<int, 17> weights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (upper[i] < '0' || upper[i] > '9') {
            return fail("a non-digit among the first 17 characters");
        }
        sum += (upper[i] - '0') * weights[i];
    }
    static constexpr std::string_view checks = "10X98765432";
    // The remainder picks the check character: a sum of 24 gives 24 % 11 = 2, and index 2 is 'X'.
    // A '|' passes the form test but never matches here.
    if (upper[17] != checks[static_cast<size_t>(sum % 11)]) {
        return fail("the check character does not match");
    }
    return true;
}

std::optional<BirthDate> BirthDateOf(std::string_view id) {
    // Fourteen characters are enough, as the day ends at index 13.
    if (id.size() < 14) {
        return std::nullopt;
    }
    auto number = [&](size_t from, size_t count) {
        int v = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (id[i] < '0' || id[i] > '9') {
                // A non-digit yields -1, which the range test below rejects for year, month and
                // day alike.
                return -1;
            }
            v = v * 10 + (id[i] - '0');
        }
        return v;
    };
    const BirthDate d{number(6, 4), number(10, 2), number(12, 2)};
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1880 || d.month < 1 || d.month > 12 || d.day < 1) {
        return std::nullopt;
    }
    // The month has been checked by now, so the index is in range. February gets 29 days in 2000
    // but 28 in 1900, which is divisible by 100 and not by 400.
    const int inMonth = days[static_cast<size_t>(d.month - 1)] + (d.month == 2 && IsLeapYear(d.year) ? 1 : 0);
    if (d.day > inMonth) {
        return std::nullopt;
    }
    return d;
}

int AgeOn(const BirthDate& birth, int year, int month, int day) {
    int age = year - birth.year;
    // One year is taken off until the birthday is reached: for a birth on 20 May 2010, 19 May 2024
    // gives 14 - 1 = 13 and the next day gives 14.
    if (month < birth.month || (month == birth.month && day < birth.day)) {
        --age;
    }
    return age;
}

} // namespace IdentityRules
