/*
 * Checks the encoder and decoder against fixed pairs in both directions, then checks that
 * malformed text gives nullopt instead of partial bytes.
 */
#include "engine/platform/Base64.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
        {std::string("\0\x01", 2), "AAE="},
        {"実名", "5a6f5ZCN"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes);
    }
    std::string every;
    // The counter is an int because a char could not count to 256.
    for (int b = 0; b < 256; ++b) {
        every += static_cast<char>(b);
    }
    EXPECT_EQ(Base64::Decode(Base64::Encode(every)), every);
}

TEST(Base64, RejectsAnythingButPaddedStandardBase64) {
    // These cover missing, excess and misplaced padding, data after padding, whitespace, and the
    // URL alphabet's '-' and '_', which strict decoding refuses.
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "=Zg=", "Zm=v", "Zg==Zg==", "Zm9v YmFy", "Zm9v\n",
                            "Zm9$", "Zm9-", "Zm9_"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Base64::Decode(bad), std::nullopt);
    }
}

} // namespace
} // namespace vz
