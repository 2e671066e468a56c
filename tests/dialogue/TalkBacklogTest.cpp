/*
 * Checks which talk entries the backlog keeps and how its window lists them. Entries arrive
 * through a started talk or InsertTextToBackLog and are stored in BackLogDic under rising numbers.
 * ViewBackLog turns them into line objects below the window's content, and closing removes those
 * again.
 */
#include <gtest/gtest.h>

#include "TalkTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

using talktest::TalkFixture;

namespace {
// Skips objects already marked as destroyed, which may still hang under their parent; a plain
// child count right after closing could be too high.
std::vector<vz::GameObject*> Lines(vz::GameObject* content) {
    std::vector<vz::GameObject*> out;
    for (vz::GameObject* o : content->children()) {
        if (!o->IsDestroyed()) {
            out.push_back(o);
        }
    }
    return out;
}
} // namespace

TEST_F(TalkFixture, TheBacklogKeepsTheNewestHundredFirstPagesInOrder) {
    // Starting the talk logs entry 1, the speaker and the bracketed first page; the second page
    // leaves no entry.
    Start({"最初の話", "二ページ目は記録されない"}, 1, 0.0f);
    EXPECT_EQ(talk->BackLogDic.at(1), (std::array<std::string, 2>{"ミナ", "「最初の話」"}));
    // These 100 inserts make 101 entries in all, so number 1 is dropped and 2 to 101 remain.
    // Numbers are not reused, and each text equals its key.
    for (int i = 2; i <= 101; ++i) {
        talk->InsertTextToBackLog("ソラ", std::to_string(i));
    }
    ASSERT_EQ(talk->BackLogDic.size(), 100u);
    EXPECT_EQ(talk->BackLogDic.begin()->first, 2);
    EXPECT_EQ(talk->BackLogDic.begin()->second[1], "2");
    EXPECT_EQ(talk->BackLogDic.rbegin()->first, 101);
    talk->InsertTextToBackLog("ソラ", "102");
    EXPECT_EQ(talk->BackLogDic.begin()->first, 3);
    EXPECT_EQ(talk->BackLogDic.rbegin()->first, 102);
}

TEST_F(TalkFixture, TheBacklogListShowsEveryEntryAndClosesCleanly) {
    vz::UiSystem::SetScreenSize(1920, 1080); // the canvas is scaled to 1280 × 720 units
    DataManager::LoadDataOnDLC.Language = "CH";
    talk->InsertTextToBackLog("ミナ", "「一」");
    // An empty name stands for a line without a speaker; it still gets its own row.
    talk->InsertTextToBackLog("", "独り言");
    Frame(); // the window binds its buttons when it starts

    vz::GameObject* canvas = Child("BackLogCanvas");
    vz::GameObject* content = canvas->FindChild("Viewport/Content");
    talk->ViewBackLog();
    talk->ViewBackLog(); // a second open does not double the list
    ASSERT_TRUE(canvas->activeSelf());
    const auto lines = Lines(content);
    ASSERT_EQ(lines.size(), 2u);
    auto text = [](vz::GameObject* line, const char* child) {
        return line->FindChild(child)->GetComponent<vz::Text>();
    };
    EXPECT_EQ(text(lines[0], "CharaText")->text(), "ミナ");
    EXPECT_EQ(text(lines[0], "MainText")->text(), "「一」");
    EXPECT_EQ(text(lines[1], "MainText")->text(), "独り言");
    EXPECT_EQ(text(lines[1], "MainText")->font, "Noto Sans CJK SC");
    // 14.4 with the fraction dropped. The widths below follow the same pattern from 1280 units:
    // 14% is 179.2 and 78% is 998.4.
    EXPECT_EQ(lines[0]->GetComponent<vz::LayoutGroup>()->padding.top, 14.0f); // 720 × 0.02
    EXPECT_EQ(lines[0]->FindChild("CharaText")->GetComponent<vz::LayoutElement>()->preferredWidth, 179.0f);
    EXPECT_EQ(lines[0]->FindChild("MainText")->GetComponent<vz::LayoutElement>()->preferredWidth, 998.0f);

    // The close button is bound by the window itself.
    canvas->FindChild("CloseButton")->GetComponent<vz::Button>()->Press();
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(Lines(content).empty());

    // While the in-game menu is open the backlog stays shut.
    talk->BackLogStatus = TalkManager::eBackLogStatus::Close;
    talk->ViewBackLog();
    EXPECT_FALSE(canvas->activeSelf());
}
