/*
 * Checks how a support mail link is built: one fixed set of facts yields a subject and a body,
 * which are then percent-escaped into a mailto address.
 */
#include "title/SupportMail.h"

#include <gtest/gtest.h>

namespace {

const SupportMailFacts FACTS{
    "mailto:help@example.com", "Virizavo", "维里扎沃", "ACME X1", "Debian 12", "2.0", "ja"};

TEST(SupportMail, EscapesEveryByteButTheUnreservedOnes) {
    // Escaping works byte by byte on UTF-8, so the single character の turns into three escapes.
    for (auto [in, out] : {std::pair{"aZ09-._~", "aZ09-._~"}, std::pair{"a b&c=d?", "a%20b%26c%3Dd%3F"},
                           std::pair{"\n:/+", "%0A%3A%2F%2B"}, std::pair{"の", "%E3%81%AE"}}) {
        EXPECT_EQ(EscapeUriData(in), out) << in;
    }
}

TEST(SupportMail, JapaneseAndChineseMailsCarryTheDeviceLinesAfterTheirSeparators) {
    EXPECT_EQ(SupportMailSubject(FACTS, false), "Virizavoのフィードバック");
    // The flag picks the wording only; the Language line comes from the facts and reads ja in both
    // mails.
    EXPECT_EQ(SupportMailSubject(FACTS, true), "Virizavo《维里扎沃》反馈");
    const std::string lines = "\nDevice   : ACME X1\nOS       : Debian 12\nVer      : 2.0\nLanguage : ja\n";
    EXPECT_EQ(SupportMailBody(FACTS, false),
              "不満点・改善点など\n\n\n---------以下にOSのVerなどを表示しています---------\n"
              "---------必要のない場合削除して下さい---------\n" +
                  lines);
    EXPECT_EQ(
        SupportMailBody(FACTS, true),
        "不满之处·改良建议等\n\n\n---------下方显示OS版本等---------\n---------不需要请删除---------\n" +
            lines);
    const std::string url = SupportMailUrl(FACTS, false);
    // rfind from position 0 can match only at the very start, making this a prefix test.
    EXPECT_EQ(url.rfind("mailto:help@example.com?subject=Virizavo%E3%81%AE", 0), 0u) << url;
    EXPECT_NE(url.find("&body=%E4%B8%8D"), std::string::npos);
    EXPECT_NE(url.find("Device%20%20%20%3A%20ACME%20X1%0A"), std::string::npos);
    EXPECT_EQ(url.find(' '), std::string::npos);
}

} // namespace
