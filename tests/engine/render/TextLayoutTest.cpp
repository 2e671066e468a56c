#include "engine/render/TextLayout.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextLabel.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

std::vector<std::string> LineTexts(const std::string& text, const TextStyle& style, float width) {
    TextLayout layout = LayoutText(text, style, width);
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines) {
        std::u32string s;
        for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            s += layout.glyphs[g].codepoint;
        }
        std::string utf8;
        for (char32_t c : s) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else if (c < 0x800) {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        // Trailing spaces hang past the edge; they are not part of what the line shows.
        while (!utf8.empty() && utf8.back() == ' ') {
            utf8.pop_back();
        }
        lines.push_back(utf8);
    }
    return lines;
}

TEST(FontLookup, FindsTheJapaneseAndChineseFacesOfOneCollection) {
    auto jp = FontLibrary::Find(Fonts::SANS_JAPANESE);
    auto sc = FontLibrary::Find(Fonts::SANS_CHINESE);
    ASSERT_TRUE(jp && sc);
    EXPECT_EQ(jp->path, sc->path);
    EXPECT_NE(jp->index, sc->index);
    EXPECT_FALSE(FontLibrary::Find("No Such Family Anywhere"));
}

TEST(FontLookup, MissingFamilyFallsBackAndLogsOnce) {
    Log::Capture capture;
    TextStyle style;
    style.font = "Missing Family Test";
    float a = PreferredWidth("あい", style);
    float b = PreferredWidth("あいう", style);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    int lines = 0;
    for (const std::string& line : capture.Lines()) {
        lines += line.find("Missing Family Test") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

TEST(TextLayout, CjkWrapsAnywhereAndLatinAtSpaces) {
    TextStyle style;
    style.size = 20;
    float cjk = PreferredWidth("あ", style); // full-width: every character has this advance
    EXPECT_EQ(LineTexts("あいうえおかきくけこ", style, cjk * 4),
              (std::vector<std::string>{"あいうえ", "おかきく", "けこ"}));
    float word = PreferredWidth("alpha beta", style);
    EXPECT_EQ(LineTexts("alpha beta gamma", style, word + 1),
              (std::vector<std::string>{"alpha beta", "gamma"}));
    // A word longer than the line breaks inside itself rather than overflowing.
    std::vector<std::string> longWord =
        LineTexts("abcdefghijklmnop", style, PreferredWidth("abcd", style) + 1);
    EXPECT_GT(longWord.size(), 1u);
    EXPECT_EQ(longWord.front(), "abcd");
    // Mixed text: the Latin word stays whole, CJK breaks between its characters.
    EXPECT_EQ(LineTexts("はいOKです", style, PreferredWidth("はいOK", style) + 1),
              (std::vector<std::string>{"はいOK", "です"}));
    EXPECT_EQ(LineTexts("一行目\n二行目", style, 0), (std::vector<std::string>{"一行目", "二行目"}));
}

// Lines are cut a given number of full-width characters wide; each case names where the rules must
// move a character so that closing marks never start a line and opening marks never end one.
TEST(TextLayout, CjkPunctuationAndBracketsKeepToTheirWords) {
    struct Case {
        const char* font;
        const char* text;
        int columns;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {Fonts::SANS_JAPANESE, "「おはよう」", 5, {"「おはよ", "う」"}},
        {Fonts::SANS_JAPANESE, "あいうえ。かき", 4, {"あいう", "え。かき"}},
        {Fonts::SANS_JAPANESE, "あいうえ、かき", 4, {"あいう", "え、かき"}},
        {Fonts::SANS_JAPANESE, "あいう『かき』", 4, {"あいう", "『かき』"}},
        {Fonts::SANS_JAPANESE, "あいうえ！？", 4, {"あいう", "え！？"}},
        {Fonts::SANS_CHINESE, "你好世界）。再见", 4, {"你好世", "界）。再", "见"}},
        {Fonts::SANS_CHINESE, "我们走吧，好吗？", 4, {"我们走", "吧，好", "吗？"}},
        {Fonts::SANS_CHINESE, "他说了（你好）", 4, {"他说了", "（你好）"}},
        {Fonts::SANS_JAPANESE, "はいOKです", 3, {"はい", "OKで", "す"}},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.font = c.font;
        style.size = 20;
        const float column = PreferredWidth("あ", style);
        EXPECT_EQ(LineTexts(c.text, style, column * static_cast<float>(c.columns) + 0.5f), c.lines) << c.text;
    }
}

// A page being revealed shows its rest as blanks; it must break where the whole page will.
TEST(TextLayout, RevealedTextKeepsTheLinesOfTheWholeText) {
    TextStyle style;
    style.size = 20;
    const float width = PreferredWidth("あ", style) * 4 + 0.5f;
    const std::string whole = "あいうえ」かき";
    EXPECT_EQ(LineTexts(whole, style, width), (std::vector<std::string>{"あいう", "え」かき"}));
    style.breakLike = whole;
    // "あいう" shown, the rest blank: without the model the blank after え would allow a break.
    EXPECT_EQ(LineTexts("あいうえ\u3000\u3000\u3000", style, width).front(), "あいう");
}

TEST(TextLayout, PreferredWidthIsTheWidestLineAndFitsOnOneLine) {
    TextStyle style;
    style.size = 24;
    float one = PreferredWidth("こんにちは", style);
    EXPECT_FLOAT_EQ(PreferredWidth("こんにちは\nこん", style), one);
    EXPECT_EQ(LayoutText("こんにちは", style, one).lines.size(), 1u);
    EXPECT_EQ(LayoutText("こんにちは", style, one - 1).lines.size(), 2u);
    // Size tags change the measure of what they enclose only.
    EXPECT_NEAR(PreferredWidth("<size=48>こんにちは</size>", style), one * 2, 2.0f);
    // Trailing spaces do not count.
    EXPECT_FLOAT_EQ(PreferredWidth("abc   ", style), PreferredWidth("abc", style));
}

TEST(TextLayout, LineSpacingAndAlignmentPlaceLines) {
    TextStyle style;
    style.size = 20;
    TextLayout single = LayoutText("あ\nい", style, 200);
    style.lineSpacing = 2.0f;
    style.horizontal = HorizontalAlign::Right;
    TextLayout doubled = LayoutText("あ\nい", style, 200);
    EXPECT_FLOAT_EQ(doubled.lines[1].top, single.lines[1].top * 2);
    EXPECT_NEAR(doubled.glyphs[0].x + PreferredWidth("あ", style), 200, 1.0f);
}

TEST(TextLabel, UnchangedLabelRendersNoGlyphsAndColourIsFree) {
    NullRenderer renderer;
    TextLabel label;
    TextStyle style;
    label.Set("吾輩は猫である。名前はまだ無い。", style, 200);
    label.Draw(renderer, Rect{0, 0, 200, 100});
    TextStats before = TextLabel::Stats();
    for (int frame = 0; frame < 5; ++frame) {
        label.Set("吾輩は猫である。名前はまだ無い。", style, 200);
        label.Draw(renderer, Rect{0, 0, 200, 100}, Color{1, 0, 0, 0.5f});
    }
    EXPECT_EQ(TextLabel::Stats().labelsRendered, before.labelsRendered);
    EXPECT_EQ(TextLabel::Stats().glyphsRasterized, before.glyphsRasterized);
    EXPECT_EQ(renderer.Sprites().size(), 6u);
    EXPECT_EQ(renderer.Sprites().back().sprite.color, (Color{1, 0, 0, 0.5f}));

    label.Set("吾輩は猫である。名前はまだ無い!", style, 200);
    label.Draw(renderer, Rect{0, 0, 200, 100});
    EXPECT_EQ(TextLabel::Stats().labelsRendered, before.labelsRendered + 1);
    // Only the new character is new to the glyph cache.
    EXPECT_EQ(TextLabel::Stats().glyphsRasterized, before.glyphsRasterized + 1);
}

} // namespace
} // namespace vz
