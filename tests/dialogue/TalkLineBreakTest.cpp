#include <gtest/gtest.h>

#include "TalkTestKit.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using talktest::TalkFixture;

namespace {

// The first character of each line of the talk text as the window draws it.
std::vector<char32_t> LineStarts(vz::Text& text) {
    vz::RectTransform* rt = text.rectTransform();
    const float scale = rt->canvas() ? rt->canvas()->scaleFactor() : 1.0f;
    const vz::TextLayout layout =
        vz::LayoutText(text.text(), text.StyleAt(scale), rt->worldRect().width * scale);
    std::vector<char32_t> starts;
    for (const vz::TextLine& line : layout.lines) {
        if (line.glyphCount > 0) {
            starts.push_back(layout.glyphs[line.firstGlyph].codepoint);
        }
    }
    return starts;
}

} // namespace

// A page one character longer than the window's line, so that its closing bracket falls at the start of
// the second line by width alone: the bracket must take the last character of the line with it.
TEST_F(TalkFixture, AClosingBracketNeverStartsALineOfTheTalk) {
    for (int panel : {1, 3}) {
        Start({"あ"}, panel, 0.0f);
        Frame(2);
        vz::Text* text = talk->subtitleText.Get();
        ASSERT_NE(text, nullptr);
        vz::RectTransform* rt = text->rectTransform();
        const float scale = rt->canvas() ? rt->canvas()->scaleFactor() : 1.0f;
        const float column = vz::PreferredWidth("あ", text->StyleAt(scale));
        const int columns = static_cast<int>(rt->worldRect().width * scale / column);
        ASSERT_GT(columns, 4);
        std::string page;
        for (int i = 0; i < columns - 1; ++i) {
            page += "あ"; // with the opening bracket, exactly one full line
        }
        talk->ResetTalkPanel();
        Start({page}, panel, 0.05f);
        engine.Run(0.05f * static_cast<float>(columns + 1));
        ASSERT_EQ(Shown(), "「" + page + "」");
        EXPECT_EQ(LineStarts(*text), (std::vector<char32_t>{U'「', U'あ'})) << "panel " << panel;
        talk->ResetTalkPanel();
    }
}
