/*
 * Parses a term list with one JSON object per line, then checks that the shipped list has usable
 * text in both languages.
 */
#include "title/EncyclopediaTerms.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(EncyclopediaTerms, ReadsTermsInOrderAndSkipsCommentsAndBrokenLines) {
    vz::Log::Capture log;
    const auto terms = EncyclopediaTerms::Parse(
        "# a comment\n"
        "{\"term\": \"灯台\", \"text\": \"高い\", \"termCH\": \"灯塔\", \"textCH\": \"高\"}\n"
        "\n"
        "{\"term\": \"港\"}\n"
        "not json\n"
        "{\"term\": \"猫\", \"text\": \"にゃあ\"}\n",
        "terms.jsonl");
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_EQ(terms[0].termCH, "灯塔");
    EXPECT_EQ(terms[1].termCH, "猫") << "the Japanese stands in for a missing Chinese text";
    EXPECT_EQ(terms[1].textCH, "にゃあ");
    EXPECT_TRUE(log.Contains({"terms.jsonl:4"}));
    EXPECT_TRUE(log.Contains({"terms.jsonl:5"}));
}

TEST(EncyclopediaTerms, TheShippedFileHasBothLanguagesForEveryTerm) {
    const auto terms = EncyclopediaTerms::Load(VZ_SOURCE_DIR "/scenario/Encyclopedia.jsonl");
    ASSERT_GE(terms.size(), 8u);
    for (const auto& t : terms) {
        EXPECT_FALSE(t.termCH.empty()) << t.term; // a name may read the same in both
        // A missing Chinese text is filled with the Japanese one, so equal texts would reveal a
        // gap that an emptiness check misses.
        EXPECT_NE(t.text, t.textCH) << t.term;
    }
}

} // namespace
