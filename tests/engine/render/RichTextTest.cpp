/*
 * Runs ParseRichText over a table of markup strings and compares the flat list of text runs it
 * returns, then checks that StripRichText drops valid size tags and keeps their text.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

// A run without a size lies outside every valid size tag. Nested tags give no nested runs: the
// inner size holds until its own closing tag, then the outer one applies again, as in 20, 50, 20.
struct RichCase {
    const char* markup;
    std::vector<TextRun> runs;
};

TEST(RichText, ParsesSizeTagsAndKeepsEverythingElseLiteral) {
    const RichCase cases[] = {
        {"plain", {{"plain", std::nullopt}}},
        {"", {}},
        {"a<size=40>BIG</size>b", {{"a", std::nullopt}, {"BIG", 40}, {"b", std::nullopt}}},
        {"<size=\"30\">q</size>", {{"q", 30}}},
        {"<size=20>x<size=50>y</size>z</size>", {{"x", 20}, {"y", 50}, {"z", 20}}},
        {"<size=20>第一章</size>\n本文", {{"第一章", 20}, {"\n本文", std::nullopt}}},
        // Unpaired, malformed and foreign tags are shown as written.
        {"<size=20>open", {{"<size=20>open", std::nullopt}}},
        {"close</size>", {{"close</size>", std::nullopt}}},
        {"<size=abc>x</size>", {{"<size=abc>x</size>", std::nullopt}}},
        {"<size=0>x</size>", {{"<size=0>x</size>", std::nullopt}}},
        {"<b>bold</b> 1<2", {{"<b>bold</b> 1<2", std::nullopt}}},
        {"<size=9>a</size></size>", {{"a", 9}, {"</size>", std::nullopt}}},
    };
    for (const RichCase& c : cases) {
        EXPECT_EQ(ParseRichText(c.markup), c.runs) << c.markup;
    }
    EXPECT_EQ(StripRichText("<size=40>残り</size>3日"), "残り3日");
}

} // namespace
} // namespace vz
