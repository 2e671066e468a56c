// The game from its boot through the title: a new game, a save and the menu's way back to the title,
// the load of that slot, the cleared state set from the title's menu, and a side story that ends back
// on the reopened side-story panel; checked in a state dump after every step.
#include "PlaythroughDumps.h"
#include "PlaythroughScript.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

using nlohmann::json;
using playthrough::PAGE;
using playthrough::PANEL;
using playthrough::ReadDump;
using playthrough::SAVE_SLOT;
using playthrough::ScreenPoint;

namespace {

// Centres of the title's buttons at 1280 x 720, from assets/scenes/Start.json: the menu buttons are
// anchored at (0.76, 0.42) of the screen, 110, 16 and -78 px up (new game, load, menu) and the side-story
// button 186 px down; load slot 2 sits 250 px left of and 75 px below the centre; the menu panel's
// cleared-state entry 66 px above the centre; the dialog's left button 140 px left of and 112 px below it;
// the first entry of the episode list at 242, 232; the side-story panel's frame ends 20 px above the
// bottom edge.
constexpr ScreenPoint NEW_GAME{973, 308};
constexpr ScreenPoint LOAD{973, 402};
constexpr ScreenPoint MENU{973, 496};
constexpr ScreenPoint SIDE_STORIES{973, 604};
constexpr ScreenPoint LOAD_SLOT_2{390, 435};
constexpr ScreenPoint CLEARED_ENTRY{640, 294};
constexpr ScreenPoint DIALOG_LEFT{500, 472};
constexpr ScreenPoint FIRST_EPISODE{242, 232};
constexpr ScreenPoint BELOW_PANEL{640, 706};
// The in-game slide panel's way back to the title: its lowest entry, 300 x 68 px, 12 px above the
// bottom of the 372 px panel.
constexpr ScreenPoint BACK_TO_TITLE{playthrough::SCREEN_W - 210, 372 - 12 - 34};
constexpr double SPLASH = 12.0;  // the two splash pictures (about 10 s) and the title's fade-in
constexpr double TO_MAIN = 4.5;  // 2.5 s of fade, the load and the fade-in
constexpr double TO_TITLE = 4.0; // the main scene's 1.5 s fade and the title's start
constexpr double SS_PANEL = 2.5; // the side-story panel opens in 2 s

class TitlePlaythrough : public ::testing::Test {
protected:
    vz::test::TempDir dir;
    playthrough::Script script{dir.path()};

    vz::test::ProgramResult Play() {
        const auto file = dir.Write("play.txt", script.Text());
        return vz::test::RunProgram(VZ_PROGRAM, "--headless --lang ja_JP --asset-dir " +
                                                    std::string(VZ_BINARY_DIR) + "/assets --data-dir " +
                                                    (dir / "data").string() + " --script " + file.string());
    }
    json Step(const std::string& step) const { return ReadDump(script.DumpFile(step)); }
    // Through the menu's quit question back to the title.
    void BackToTitle() {
        script.Tap(playthrough::MenuButton()).Wait(PANEL);
        script.Tap(BACK_TO_TITLE).Wait(PANEL);
        script.Tap(playthrough::OkButton()).Wait(TO_TITLE);
    }
};

TEST_F(TitlePlaythrough, BootTitleNewGameBackLoadClearedAndASideStory) {
    script.Wait(SPLASH).Dump("title");
    script.Tap(NEW_GAME).Wait(TO_MAIN).Dump("new-game");
    script.Wait(1.0).TapThrough(20, PAGE).Dump("opening");
    script.Tap(playthrough::MenuButton()).Wait(PANEL);
    script.Tap(playthrough::SaveButton()).Wait(PANEL);
    script.Tap(playthrough::SlotButton(SAVE_SLOT)).Wait(PANEL);
    script.Tap(playthrough::OkButton()).Wait(PANEL);
    script.Tap(playthrough::MenuButton()).Wait(PANEL); // closes the save panel and the menu
    BackToTitle();
    script.Dump("back");
    script.Tap(LOAD).Wait(PANEL).Tap(LOAD_SLOT_2).Wait(TO_MAIN).Dump("loaded");
    BackToTitle();
    script.Tap(MENU).Wait(PANEL).Tap(CLEARED_ENTRY).Wait(1.5).Tap(DIALOG_LEFT).Wait(TO_MAIN).Dump("cleared");
    script.Tap(SIDE_STORIES).Wait(SS_PANEL).Dump("panel");
    script.Tap(FIRST_EPISODE).Wait(TO_MAIN).Dump("episode");
    // The episode's card, its talk pages and its title call; the taps land below the side-story
    // panel's frame once the title is back, where they do nothing.
    for (int i = 0; i < 64; ++i) {
        script.Tap(BELOW_PANEL).Wait(PAGE);
    }
    script.Wait(2.0).Dump("after-episode");

    const auto run = Play();
    ASSERT_EQ(run.code, 0) << run.output;

    const json title = Step("title");
    EXPECT_EQ(title["scene"], "Start");
    EXPECT_EQ(title["title"]["UiStatus"], 0);
    EXPECT_TRUE(title["title"]["badgeShown"]) << "the first title of a run";
    EXPECT_FALSE(title["title"]["sideStoryButtonShown"]);
    EXPECT_EQ(title["title"]["slots"][SAVE_SLOT]["title"], "データなし");
    EXPECT_NE(title["music"]["main"]["clip"].get<std::string>().find("bgm_03"), std::string::npos)
        << "piece 3";

    const json newGame = Step("new-game");
    EXPECT_EQ(newGame["scene"], "Main");
    EXPECT_TRUE(newGame["CurrentState"]["IsNewGame"]);
    EXPECT_EQ(newGame["SaveData"]["LastGameSection"], 0);
    EXPECT_EQ(newGame["map"]["id"], 109);

    const int savedSection = Step("opening")["SaveData"]["LastGameSection"];
    const json back = Step("back");
    EXPECT_EQ(back["scene"], "Start");
    EXPECT_FALSE(back["title"]["badgeShown"]) << "no badge after a return from the main scene";
    EXPECT_NE(back["title"]["slots"][SAVE_SLOT]["title"], "データなし");
    EXPECT_FALSE(back["CurrentState"]["IsNewGame"]);

    const json loaded = Step("loaded");
    EXPECT_EQ(loaded["scene"], "Main");
    EXPECT_FALSE(loaded["CurrentState"]["IsNewGame"]);
    EXPECT_EQ(loaded["SaveData"]["LastGameSection"], savedSection) << "the slot's section, not a new game's";

    const json cleared = Step("cleared");
    EXPECT_EQ(cleared["scene"], "Start");
    EXPECT_TRUE(cleared["CurrentState"]["GameClear"]);
    EXPECT_TRUE(cleared["title"]["sideStoryButtonShown"]);

    EXPECT_EQ(Step("panel")["title"]["UiStatus"], 3);

    const json episode = Step("episode");
    EXPECT_EQ(episode["scene"], "Main");
    EXPECT_EQ(episode["SaveData"]["LastGameSection"], 10000);
    EXPECT_TRUE(episode["CurrentState"]["SS"]);
    EXPECT_EQ(episode["SaveDataOnDLC"]["DLC1"][1], 2);

    const json after = Step("after-episode");
    EXPECT_EQ(after["scene"], "Start") << "the episode's title call returned";
    EXPECT_EQ(after["title"]["UiStatus"], 3) << "the side-story panel is open again";
    EXPECT_FALSE(after["CurrentState"]["SS"]);
}

} // namespace
