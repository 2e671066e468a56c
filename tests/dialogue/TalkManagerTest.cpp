/*
 * Drives the talk window through its states and checks what is on screen after a given time. A
 * talk starts in Stream, or in PreDone at speed 0, reaches Done when its page is complete, and
 * returns to Idle when it is closed or reset. The fixture's Start opens a talk, Frame and
 * engine.Run advance the engine, Shown and Active read the window, and `continued` counts the
 * calls of the continuation. Two tests need no window and check the text helpers and the command
 * parser directly.
 */
#include <gtest/gtest.h>

#include "TalkTestKit.h"
#include "dialogue/TalkText.h"
#include "engine/core/StateDump.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"

using talktest::TalkFixture;
using State = TalkManager::eStatus;

namespace {
// Each of these kana is one UTF-16 unit, so at 0.05 s per unit the page takes one second and the
// number shown follows from the time passed.
const std::string TWENTY = "あいうえおかきくけこさしすせそたちつてと";

// Gives the expected text with the same cut that TalkText offers, counted in UTF-16 units. For the
// kana used here that equals the number of characters.
std::string FirstChars(const std::string& text, int n) {
    return TalkText::SplitAtUtf16(text, n).shown;
}
} // namespace

TEST_F(TalkFixture, SpeedZeroShowsTheWholePageOnTheNextFrame) {
    Start({"こんにちは。"}, 1, 0.0f);
    // With speed 0 there is nothing to stream, so the talk is in PreDone at once. The full text
    // and Done come with the next frame.
    EXPECT_EQ(talk->state, State::PreDone);
    EXPECT_TRUE(Active("TextWindowCanvas"));
    EXPECT_TRUE(Active("TextWindowCanvas/NormalPanel"));
    EXPECT_TRUE(Active("TextWindowCanvas/NamePanel"));
    EXPECT_TRUE(Active("TextWindowCanvas/ViewBackLogButton"));
    Frame();
    EXPECT_EQ(talk->state, State::Done);
    EXPECT_EQ(Shown(), "「こんにちは。」");
}

TEST_F(TalkFixture, TwentyCharactersAtFiftyMillisecondsTakeOneSecond) {
    Start({TWENTY});
    engine.Run(0.5);
    EXPECT_EQ(talk->state, State::Stream);
    // 0.5 s at 0.05 s per character gives ten. The opening bracket is there from the start and
    // does not count, and the closing one is missing until the page is done.
    EXPECT_EQ(Shown(), "「" + FirstChars(TWENTY, 10));
    engine.Run(0.45);
    EXPECT_EQ(Shown(), "「" + FirstChars(TWENTY, 19));
    engine.Run(0.05);
    EXPECT_EQ(Shown(), "「" + TWENTY); // all twenty at one second; complete on the next frame
    EXPECT_EQ(talk->state, State::Stream);
    Frame();
    EXPECT_EQ(talk->state, State::Done);
    EXPECT_EQ(Shown(), "「" + TWENTY + "」");
}

TEST_F(TalkFixture, ATouchDuringTheRevealCompletesThePageOnTheNextFrame) {
    Start({TWENTY});
    engine.Run(0.3);
    EXPECT_EQ(Shown(), "「" + FirstChars(TWENTY, 6));
    talk->NextTextForTouchPanel();
    // The touch changes the state but not yet the text; the frames that follow complete the page
    // and add the closing bracket.
    EXPECT_EQ(talk->state, State::PreDone);
    Frame(2);
    EXPECT_EQ(talk->state, State::Done);
    EXPECT_EQ(Shown(), "「" + TWENTY + "」");
}

TEST_F(TalkFixture, OnlyTheFirstPageCompletesEarlyAndTheLastTouchClosesAndContinues) {
    Start({TWENTY, TWENTY + "。"});
    // A few frames let the reveal begin, so the touch hurries a page that is still streaming.
    Frame(3);
    talk->NextTextForTouchPanel();
    Frame(2);
    ASSERT_EQ(talk->state, State::Done);

    talk->NextTextForTouchPanel(); // the second page starts revealing
    EXPECT_EQ(talk->currentLine, 1);
    Frame(6);
    talk->NextTextForTouchPanel(); // ignored: later pages cannot be hurried
    Frame(2);
    // Two characters mean that the page went on at its own speed; had the touch worked, the full
    // page would be shown.
    EXPECT_EQ(Shown(), "「" + FirstChars(TWENTY, 2));
    EXPECT_EQ(continued, 0);

    // The second page has 21 characters and needs 1.05 s, so 1.2 s completes it. It then waits for
    // a touch, and the continuation has not been called.
    engine.Run(1.2);
    EXPECT_EQ(Shown(), "「" + TWENTY + "。」");
    EXPECT_EQ(continued, 0);
    talk->NextTextForTouchPanel();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(talk->state, State::Idle);
    EXPECT_EQ(talk->currentLine, -1);
    EXPECT_FALSE(Active("TextWindowCanvas"));
    EXPECT_FALSE(Active("TextWindowCanvas/NormalPanel"));
    // A touch on a closed talk must do nothing, since a second call of the continuation would move
    // the event on twice.
    talk->NextTextForTouchPanel();
    EXPECT_EQ(continued, 1);
}

TEST_F(TalkFixture, TheMonologueFillsTheUnrevealedRestWithBlanksOfTheSameShape) {
    // 10 units at 0.1 s: after 0.3 s three are shown.
    const std::string page = "ab\n漢字。\r\nxyz";
    Start({page}, 3, 0.1f);
    engine.Run(0.3);
    // The whole page is laid out and the unrevealed rest, closing bracket included, is not drawn.
    EXPECT_EQ(Shown(), "「ab\n漢字。\r\nxyz」");
    // Four characters are visible: the opening bracket, a, b and the line break, which takes its
    // turn in the reveal like a letter.
    EXPECT_EQ(talk->subtitleText->visibleCharacters, 4);
    EXPECT_TRUE(Active("TextWindowCanvas/MonologuePanel"));
    EXPECT_FALSE(Active("TextWindowCanvas/NamePanel"));
    EXPECT_FALSE(Active("TextWindowCanvas/ViewBackLogButton"));
    // rbegin on an empty container is undefined, so the test stops here first. The entry with the
    // highest key belongs to the talk just started.
    ASSERT_FALSE(talk->BackLogDic.empty());
    EXPECT_EQ(talk->BackLogDic.rbegin()->second[0], "");
}

TEST_F(TalkFixture, TheMonologueKeepsItsLinesWhereTheyEndUpWhileItIsRevealed) {
    // Long enough to wrap in the panel; centred lines would move if the rest laid out otherwise. Letters
    // and digits are wider than the blanks that could stand for them.
    const std::vector<std::string> pages{
        "……波の音がする。遠くで誰かが呼んでいる気がした。目を開けると、知らない天井が見えた。"
        "ここはどこだろう。",
        "日誌: Lighthouse log 1987-2024. Lens No.13, 13 prisms, 1 cracked. Watch room 23:45, "
        "wind WNW 12 m/s, visibility 8 km."};
    for (const bool chinese : {false, true}) {
        for (const std::string& page : pages) {
            // The language is static state that outlives the test, which is why it is set back to
            // "JP" at the end.
            DataManager::LoadDataOnDLC.Language = chinese ? "CH" : "JP";
            Start({page}, 3, 0.02f);
            Frame();
            vz::Text* text = talk->subtitleText.Get();
            ASSERT_NE(text, nullptr);
            const vz::TextStyle style = text->StyleAt(1.0f);
            const float width = text->rectTransform()->rect().width;
            // The reference layout: the complete page with both brackets, at the width and style
            // the window uses. The frames below are compared with it.
            const vz::TextLayout final = vz::LayoutText("「" + page + "」", style, width);
            // A page on a single line could not show a shift caused by wrapping, so the test
            // requires more than one.
            ASSERT_GT(final.lines.size(), 1u);
            // Every glyph drawn during the reveal stands where the whole page puts it.
            for (int frame = 0; talk->state == TalkManager::eStatus::Stream; ++frame) {
                const vz::TextLayout shown = vz::LayoutText(Shown(), style, width);
                // The text is centred vertically, so its top is half of the free height: 200 high
                // with 80 of text starts at 60. A layout with fewer lines would start lower and
                // move the glyphs already drawn.
                const float shownTop = (text->rectTransform()->rect().height - shown.height) / 2;
                const float finalTop = (text->rectTransform()->rect().height - final.height) / 2;
                size_t k = 0;
                for (const vz::PlacedGlyph& g : shown.glyphs) {
                    // A negative visibleCharacters sets no limit. Otherwise glyphs from that
                    // character on are laid out but not drawn, and their place is not compared.
                    if (text->visibleCharacters >= 0 &&
                        g.character >= static_cast<size_t>(text->visibleCharacters)) {
                        continue;
                    }
                    if (g.codepoint == U'\u3000' || g.codepoint == U' ') {
                        continue; // a blank draws nothing
                    }
                    // Both lists run in the order of the characters, so k moves forward and is not
                    // reset within a frame. It skips glyphs that have no drawn counterpart, such
                    // as blanks.
                    while (k < final.glyphs.size() && final.glyphs[k].character < g.character) {
                        ++k;
                    }
                    ASSERT_LT(k, final.glyphs.size());
                    EXPECT_EQ(g.codepoint, final.glyphs[k].codepoint) << "frame " << frame;
                    EXPECT_FLOAT_EQ(g.x, final.glyphs[k].x) << "frame " << frame << " glyph " << k;
                    EXPECT_FLOAT_EQ(shownTop + g.baseline, finalTop + final.glyphs[k].baseline)
                        << "frame " << frame << " glyph " << k;
                }
                // Advances the reveal; the loop ends when the talk leaves Stream.
                Frame();
            }
            talk->ResetTalkPanel();
        }
    }
    DataManager::LoadDataOnDLC.Language = "JP";
}

TEST(TalkText, CountsAndCutsInUtf16UnitsAndBlanksEveryCharacterOnce) {
    // Letters, digits and the space turn into a plain blank, kana into the wide one U+3000, and
    // line breaks stay, so the blanked text keeps its lines. "a\r\nb" counts 4 units because both
    // halves of the line break count.
    struct Case {
        std::string text;
        int units;
        std::string blank;
    } cases[] = {
        {"", 0, ""},
        {"Az09 ", 5, "     "},
        {"かな、カナ!", 6, "\u3000\u3000\u3000\u3000\u3000\u3000"},
        {"a\r\nb", 4, " \r\n "},
        {"\U0001F600x", 3, "\u3000 "}, // a character outside the BMP counts two units, blanks once
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TalkText::Utf16Length(c.text), c.units) << c.text;
        EXPECT_EQ(TalkManager::FillCurrentTextForSpace(c.text), c.blank) << c.text;
    }
    // A cut inside a surrogate pair keeps the whole character for later.
    EXPECT_EQ(TalkText::SplitAtUtf16("\U0001F600x", 1).shown, "");
    // Two units cover the whole surrogate pair, so the character is shown and the x is left for
    // later.
    EXPECT_EQ(TalkText::SplitAtUtf16("\U0001F600x", 2).shown, "\U0001F600");
}

TEST_F(TalkFixture, NotRemoveContinuesAfterTheFirstPageAndLeavesTheWindowOnScreen) {
    Start({"一ページ目", "二ページ目"}, 0, 0.05f, true);
    // The first page has five characters and takes 0.25 s, so it is complete well within this time
    // without a touch.
    engine.Run(0.5);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(talk->state, State::Idle);
    EXPECT_EQ(talk->currentLine, -1);
    // The flag is cleared once used, so that it does not carry over to the next talk.
    EXPECT_FALSE(talk->notRemovePanel);
    EXPECT_TRUE(Active("TextWindowCanvas"));
    EXPECT_TRUE(Active("TextWindowCanvas/BigPanel"));
    EXPECT_EQ(Shown(), "「一ページ目」");
    talk->NextTextForTouchPanel();
    Frame(3);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(Shown(), "「一ページ目」");

    // The event goes on with the next talk from inside the continuation.
    talk->StartTalk({"重なる話"}, "ソラ", "", "", 4, 0, 0.0f, false, true, [this] { ++continued; });
    Frame();
    // The new talk passes empty brackets and is shown without them. Its own panel opens over the
    // BigPanel that the kept talk left on screen.
    EXPECT_EQ(Shown(), "重なる話");
    EXPECT_TRUE(Active("TextWindowCanvas/SubPanel"));
    EXPECT_TRUE(Active("TextWindowCanvas/BigPanel"));
}

TEST_F(TalkFixture, BadInputShowsWhatItCanAndNeverStallsTheEvent) {
    // No pages: nothing opens and the event goes on at once.
    Start({});
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(Active("TextWindowCanvas"));
    EXPECT_TRUE(talk->BackLogDic.empty());

    // An unknown panel on the first talk falls back to the normal one; an unknown font keeps the widget's.
    const std::string before = talk->normalPanel->FindChild("Text")->GetComponent<vz::Text>()->font;
    Start({""}, 9, 0.05f, false, 7);
    EXPECT_TRUE(Active("TextWindowCanvas/NormalPanel"));
    EXPECT_EQ(talk->subtitleText->font, before);
    Frame(2);
    EXPECT_EQ(talk->state, State::Done); // an empty page is complete at once
    EXPECT_EQ(Shown(), "「」");
    talk->NextTextForTouchPanel();
    EXPECT_EQ(continued, 2);

    // Later unknown panels keep the previous talk's panels.
    Start({"小さい窓"}, 2, 0.0f);
    Frame();
    talk->NextTextForTouchPanel();
    Start({"同じ窓"}, -4, 0.0f);
    EXPECT_TRUE(Active("TextWindowCanvas/SmallPanel"));
    // Panel -4 does not fall back to the normal panel here, unlike 9 on the first talk, because an
    // earlier talk has already chosen one.
    EXPECT_FALSE(Active("TextWindowCanvas/NormalPanel"));
    Frame();
    EXPECT_EQ(Shown(), "「同じ窓」");
    talk->NextTextForTouchPanel();
    // One call for each of the four talks in this test, including the one without pages.
    EXPECT_EQ(continued, 4);
}

TEST_F(TalkFixture, ResetCutsATalkShortWithoutLettingItComeBack) {
    Start({TWENTY, "二"});
    engine.Run(0.2);
    talk->ResetTalkPanel();
    EXPECT_EQ(talk->state, State::Idle);
    EXPECT_FALSE(Active("TextWindowCanvas"));
    // Two seconds are longer than the page needs, so a reveal that had survived the reset would
    // show itself. The continuation must not be called either, as a reset is not a finished talk.
    engine.Run(2.0);
    talk->NextTextForTouchPanel();
    EXPECT_EQ(talk->state, State::Idle);
    EXPECT_EQ(continued, 0);
}

TEST(TalkRequest, ReadsTheCommandFieldsAndDefaultsWhatIsMissingOrBroken) {
    // The fields are name, brackets, panel, font, speed, keep and an optional seventh. Brackets 0
    // gives both, 5 the opening one alone, 1 and 2 none. A missing or unreadable panel or font
    // becomes -1 and the speed 0, and a seventh field turns the sound off.
    struct Case {
        const char* command;
        const char* name;
        const char* bracket1;
        const char* bracket2;
        int panel, font;
        float speed;
        bool keep, sound;
    } cases[] = {
        {" ミナ:0:1:2:0.05:0 ", "ミナ", "「", "」", 1, 2, 0.05f, false, true},
        {"ミナ:1:0:0:0:1", "ミナ", "", "", 0, 0, 0.0f, true, true},
        {"ミナ:2:3:0:0.1:0:x", "ミナ", "", "", 3, 0, 0.1f, false, false},
        {"ミナ:5:4:1:0.1:0", "ミナ", "「", "", 4, 1, 0.1f, false, true},
        {"ミナ", "ミナ", "", "", -1, -1, 0.0f, false, true},
        {"ミナ:x:y:z:fast:yes", "ミナ", "", "", -1, -1, 0.0f, false, true},
        {"", "", "", "", -1, -1, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        const TalkRequest t = TalkRequest::Parse(c.command, "a//b");
        EXPECT_EQ(t.name, c.name) << c.command;
        EXPECT_EQ(t.bracket1, c.bracket1) << c.command;
        EXPECT_EQ(t.bracket2, c.bracket2) << c.command;
        EXPECT_EQ(t.panelType, c.panel) << c.command;
        EXPECT_EQ(t.fontType, c.font) << c.command;
        EXPECT_FLOAT_EQ(t.talkSpeed, c.speed) << c.command;
        EXPECT_EQ(t.notRemove, c.keep) << c.command;
        EXPECT_EQ(t.callSEonNextTocuh, c.sound) << c.command;
    }
    // Pages are split at "//" and trimmed, and an empty last page is kept.
    EXPECT_EQ(TalkRequest::Parse("a", "  一//二//  ").pages, (std::vector<std::string>{"一", "二", ""}));
    // Empty text gives one empty page, not an empty list. The talk therefore opens its window,
    // while a list without pages would continue at once.
    EXPECT_EQ(TalkRequest::Parse("a", "").pages, (std::vector<std::string>{""}));
}

TEST_F(TalkFixture, TheStateDumpShowsTheTalk) {
    Start({"一", "二"}, 4, 0.0f);
    Frame();
    const auto dump = vz::StateDump::Collect().at("talk");
    EXPECT_EQ(dump.at("state"), "Done");
    EXPECT_EQ(dump.at("currentLine"), 0);
    // The dump holds the page without the brackets the window adds, and currentLine counts from 0.
    EXPECT_EQ(dump.at("currentText"), "一");
    EXPECT_EQ(dump.at("panel"), 4);
    EXPECT_EQ(dump.at("panelName"), "SubPanel");
    // The second page has not been started, and the backlog holds a single entry.
    EXPECT_EQ(dump.at("backlogCount"), 1);
}

TEST_F(TalkFixture, APageNobodySpeaksShowsNoNamePlate) {
    struct Case {
        const char* name;
        int panel;
        const char* plate;
        bool shown;
    };
    // Panel 4 has its own name plate, so the case without a speaker is checked for both plates.
    // The named case shows that the plate does appear when there is a name.
    for (const Case c : {Case{"ミナ", 1, "TextWindowCanvas/NamePanel", true},
                         Case{"", 1, "TextWindowCanvas/NamePanel", false},
                         Case{"", 4, "TextWindowCanvas/SubNamePanel", false}}) {
        SCOPED_TRACE(std::string(c.name) + " in panel " + std::to_string(c.panel));
        talk->StartTalk({"考える"}, c.name, "", "", c.panel, 0, 0.0f, false, false, [this] { ++continued; });
        Frame();
        EXPECT_EQ(Active(c.plate), c.shown);
        EXPECT_TRUE(Active("TextWindowCanvas/ViewBackLogButton"));
        // Closes the window so that the next case starts from idle and not on top of this one.
        talk->ResetTalkPanel();
    }
}
