#pragma once
// The rules for a legal name and a national ID number, shared by the kit and the stand-in service.
// No logging and no engine: the service compiles this file on its own.
#include <optional>
#include <string>
#include <string_view>

namespace IdentityRules {

/// At least two characters, each a CJK unified ideograph (U+4E00 to U+9FA5) or the middle dot "·".
bool IsValidRealName(std::string_view utf8);

/// The check of the 18-character citizen ID number (ISO 7064 MOD 11-2). The text is upper-cased
/// first, so a lower-case "x" check character passes. On failure `error` says why.
bool IsValidIdNumber(std::string_view text, std::string* error = nullptr);

struct BirthDate {
    int year = 0;
    int month = 0;
    int day = 0;
};
/// The birth date written in characters 7 to 14 of an ID number; nothing when it is not a real date.
std::optional<BirthDate> BirthDateOf(std::string_view idNumber);

/// Whole years from `birth` to the given day.
int AgeOn(const BirthDate& birth, int year, int month, int day);

/// Trims ASCII and Unicode white space from both ends.
std::string Trim(std::string_view utf8);

} // namespace IdentityRules
