/*
 * Pins down the pure functions behind registration and time handling: name and ID number checks,
 * birth dates and ages, and ISO time parsing. Most tests run a table of inputs against expected
 * results, while one compares the form check with a regular expression on generated texts. No test
 * needs a fixture or leaves state behind, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "playtime/IdentityRules.h"
#include "playtime/IsoInstant.h"

TEST(IdentityRules, NamesAreTwoOrMoreIdeographsOrMiddleDots) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"张三", true},      {"阿依·古丽", true}, {"张", false},
        {"张3", false},      {"张A", false},      {"张 三", false},
        {"", false},         {"龥龥", true},      {"\xE9\xBE\xA6\xE9\xBE\xA6", false}, // U+9FA6 is out
        {"\xFF\xFE", false},
    };
    for (const auto& [name, valid] : cases) {
        EXPECT_EQ(IdentityRules::IsValidRealName(name), valid) << name;
    }
    EXPECT_EQ(IdentityRules::Trim(" \t张三\xE3\x80\x80 "), "张三") << "ideographic space trimmed too";
}

TEST(IdentityRules, IdNumbersCarryTheirCheckCharacter) {
    // The last character follows from a weighted sum of the first 17 digits. For 11010520120601123
    // the sum is 138, which leaves 6 modulo 11 and calls for "6"; a sum of 167 leaves 2, which
    // calls for "X".
    const std::vector<std::pair<std::string, bool>> cases = {
        {"11010519491231002X", true},  {"11010519491231002x", true},  // upper-cased before the check
        {"110105201206011236", true},  {"110105201206011235", false}, // wrong check digit
        {"11010519491231002", false},                                 // 17 characters
        {"01010519491231002X", false},                                // must start with 1 to 8
        {"1101051949123100AX", false}, {"", false},
    };
    for (const auto& [id, valid] : cases) {
        EXPECT_EQ(IdentityRules::IsValidIdNumber(id), valid) << id;
    }
}

TEST(IdentityRules, TheFormOfAnIdNumberIsFoundAnywhereInTheText) {
    // The form as the service documents it, searched in the text as given (upper-cased first).
    const std::regex form("[1-8][0-9]{5}[0-9]{11}[0-9||X||x]");
    // The fixed seed gives the same texts on each run.
    std::mt19937 random(7);
    const std::string alphabet = "0123456789X|A -";
    for (int i = 0; i < 4000; ++i) {
        // Odd rounds start from a valid number, cut or extended to 0 to 21 characters, so that
        // matches are frequent. About a third of the characters are then drawn from the alphabet,
        // and the zero characters added by resize() become digits.
        std::string text = i % 2 ? "11010519491231002X" : "";
        const size_t length = random() % 22;
        text.resize(length);
        for (char& c : text) {
            if (random() % 3 == 0) {
                c = alphabet[random() % alphabet.size()];
            } else if (c == '\0') {
                c = static_cast<char>('0' + random() % 10);
            }
        }
        std::string error;
        IdentityRules::IsValidIdNumber(text, &error);
        EXPECT_EQ(error == "does not have the form of an ID number", !std::regex_search(text, form)) << text;
    }
}

TEST(IdentityRules, BirthDatesAndAges) {
    const auto d = IdentityRules::BirthDateOf("110105201206011236");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->year, 2012);
    // The age goes up on the birthday itself: born on 1 June 2012, the person is 13 on 31 May and
    // 14 a day later.
    EXPECT_EQ(IdentityRules::AgeOn(*d, 2026, 5, 31), 13);
    EXPECT_EQ(IdentityRules::AgeOn(*d, 2026, 6, 1), 14);
    EXPECT_FALSE(IdentityRules::BirthDateOf("110105201302291236")) << "no 29 February in 2013";
    // Only the date matters here: the check character for these digits would be 4, not 6, and the
    // date is still returned.
    EXPECT_TRUE(IdentityRules::BirthDateOf("110105201202291236"));
}

TEST(IsoInstant, ReadsOffsetsAndFractions) {
    const auto a = IsoInstant::Parse("2026-12-25T20:30:00+08:00");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->utcMilliseconds, 1798201800000);
    EXPECT_EQ(a->utcOffsetSeconds, 8 * 3600);
    // This and the next text name the same instant as `a`, apart from the half second; seconds and
    // the colon in the offset may be left out.
    EXPECT_EQ(IsoInstant::Parse("2026-12-25T12:30:00.5Z")->utcMilliseconds, 1798201800500);
    EXPECT_EQ(IsoInstant::Parse("2026-12-25T07:30-0500")->utcMilliseconds, 1798201800000);
    for (const char* bad : {"", "2026-12-25", "2026-13-01T00:00:00Z", "2026-12-25T20:30:00+8", "tomorrow"}) {
        EXPECT_FALSE(IsoInstant::Parse(bad)) << bad;
    }
    const CivilTime t = CivilFromSeconds(1798201800, 8 * 3600);
    EXPECT_EQ(t.hour, 20);
    EXPECT_EQ(t.weekday, 5) << "25 December 2026 is a Friday";
}
