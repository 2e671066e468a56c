// The whole main story played headless from boot: the title's new game, three chapters over nine maps,
// the lift and its floor panel, the doors of the town, both chapter-break save offers declined, the
// credits, back to the title with the story cleared, then episode 1 from the side-story panel and back.
// Dumps are checked at every chapter; the last one shows which commands and scene effects ran, and stays
// at build/tests/playthrough/story-end.json, beside the script (story-script.txt).
#include "LitShare.h"
#include "PlaythroughScript.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

using nlohmann::json;
using playthrough::CellTap;
using playthrough::Script;

namespace {

// Enough time for a talk page to be completed and turned by two taps, for a walk of a few cells, and
// for a map move (0.5 + 0.75 s of curtain after the walk).
constexpr double TAP = 0.5;
constexpr double DOOR = 5.0;
constexpr double LIFT = 4.0;

const std::filesystem::path DUMPS = std::filesystem::path(VZ_BINARY_DIR) / "tests/playthrough";

Script& Talk(Script& s, int taps, double seconds = TAP) {
    return s.TapThrough(taps, seconds);
}
Script& Floor(Script& s, const std::string& floor) {
    return s.Tap(playthrough::FloorButton(floor)).Wait(LIFT);
}
Script& Decline(Script& s) {
    return s.Tap(playthrough::DeclineButton()).Wait(1.5);
}

// Chapter 1: waking in the guest room, the caretaker in the hall, the oil from Nagi in the warehouse,
// the lens lit in the lamp room; the night falls into the chapter-2 break.
void ChapterOne(Script& s) {
    s.Wait(1.5);
    Talk(s, 22, 0.6).Dump("story-opening");
    s.Walk(-2, 0, 2.0).Walk(0, -1, 2.0); // below Mika (3, 5), then her
    Talk(s, 24, 0.6);
    s.Walk(-3, 0, 3.0); // into the lift (0, 5): the panel with floors 1 and 4
    Floor(s, "1");      // the hall, in front of the lift (6, 3)
    s.Walk(-2, 1, 3.0); // the caretaker (4, 4): he mends the lift
    Talk(s, 30);
    s.Walk(-4, 2, DOOR); // the hall door (0, 5) -> the warehouse (4, 1)
    s.Walk(1, 5, 4.0);   // Nagi (5, 6)
    Talk(s, 30).Wait(2.0);
    s.Walk(3, -5, LIFT); // the warehouse lift (8, 0)
    Floor(s, "6");       // the lamp room (1, 4)
    s.Walk(3, -1, 3.0);  // the lens (4, 3)
    Talk(s, 18).Wait(8.0);
    Talk(s, 16, 0.6).Wait(2.0).Dump("story-chapter2-offer");
}

// Chapter 2: the town. The street, the bakery, the cat, the archive, the cape before the storm. `answer`
// to Rin's post card: 0 takes it, 1 lets her keep it (she shows it at the archive herself).
void ChapterTwo(Script& s, int answer) {
    Decline(s).Wait(4.0);
    Talk(s, 4).Wait(5.0);
    Talk(s, 16).Wait(2.0).Dump("story-chapter2");
    s.Walk(4, -2, DOOR);             // the stairs (9, 3) -> the hall (2, 6)
    s.WalkBeside(-2, -1, -55, DOOR); // the hall door (beside the caretaker's head) -> the warehouse (4, 1)
    s.Walk(7, 3, 6.0);               // the warehouse door (11, 4) -> the street (1, 5): Mika waits
    Talk(s, 28).Wait(3.0);
    s.Walk(2, -5, DOOR); // the bakery door (3, 0) -> the bakery (3, 6)
    s.Walk(2, -4, 3.0);  // Hanna (5, 2)
    Talk(s, 34).Wait(2.0);
    s.Walk(-2, 4, DOOR);                          // the bakery door (3, 7) -> the street (3, 1)
    s.Walk(3, 6, 4.0);                            // the cat (6, 7): it jumps away once, then waits for a tap
    Talk(s, 22).Wait(2.5).Dump("story-postcard"); // Rin's postcard: the first choice
    s.Tap(playthrough::ChoiceAnswer(answer, 2)).Wait(1.0);
    Talk(s, 12).Wait(3.0);
    s.Walk(3, -6, 6.0);  // the archive door (9, 0) -> the archive (5, 6)
    s.Walk(-1, -3, 3.0); // Sora (4, 3): the photographs, the map
    Talk(s, 60).Wait(3.0);
    s.Walk(1, 3, DOOR); // from (4, 4) to the archive door (5, 7) -> the street (9, 1)
    s.Walk(4, 3, DOOR); // the cape path (13, 4) -> the cape (1, 4)
    Talk(s, 10).Wait(2.0);
    s.WalkBeside(6, 1, -55, 4.0); // the signpost (7, 5), beside Kai's picture: the storm, home behind a fade
    Talk(s, 30).Wait(8.0);
    Talk(s, 6, 0.6).Wait(2.0).Dump("story-chapter3-offer");
}

// Chapter 3: the storm night. The lamp room, the watch room and the first keeper, the prism at the
// cape, the lens sings, dawn in the harbour, the credits. `answer` in the watch room: 0 alone to the
// cape, 1 with Kai.
void ChapterThree(Script& s, int answer) {
    Decline(s).Wait(14.0);
    Talk(s, 18).Wait(6.0).Dump("story-chapter3");
    s.Walk(-2, 0, 3.0); // from (2, 5) into the lift
    Floor(s, "6");
    s.Walk(4, 1, 4.0); // the caretaker (5, 5): the whole panel opens
    Talk(s, 22).Wait(2.0);
    s.Walk(-5, 0, LIFT); // from (5, 4) into the lamp room's lift (0, 4)
    Floor(s, "5");       // the watch room (1, 4)
    s.Walk(1, -2, 3.0);  // the desk (2, 2): the log, the keeper
    Talk(s, 6, 0.6)
        .Wait(18.0)
        .Screenshot("story-keeper")
        .Dump("story-keeper"); // his first page, after the ripples
    // The keeper's story, then the second choice: taps above the talk window, clear of the answers.
    s.TapThroughAt({playthrough::SCREEN_W / 2, 470}, 56, TAP);
    s.Tap(playthrough::ChoiceAnswer(answer, 2)).Wait(1.0);
    Talk(s, 10).Wait(12.0);
    Talk(s, 30).Wait(3.0).Screenshot("story-watch-room-after").Dump("story-watch-room-after");
    s.Walk(-1, 2, LIFT);                 // from (1, 2) into the lift (0, 4)
    Floor(s, "B1");                      // the warehouse (8, 1)
    s.Walk(3, 3, DOOR);                  // the warehouse door -> the street (1, 5)
    s.Walk(6, -1, 3.0).Walk(6, 0, DOOR); // along the street to the cape path -> the cape (1, 4)
    Talk(s, answer == 0 ? 16 : 40).Wait(4.0); // with Kai: his lantern, the rock, his change of heart
    s.WalkBeside(6, 1, -55,
                 4.0); // the signpost, beside Kai's picture: the prism; a white fade into the lamp room
    Talk(s, 22).Wait(10.0);
    Talk(s, 16).Wait(30.0);
    Talk(s, 16).Wait(8.0);
    Talk(s, 58).Wait(4.0).Dump("story-dawn");
    Talk(s, 60);
    s.Wait(30.0);
    s.Wait(70.0).Dump("story-credits-rolled");
    Talk(s, 3).Wait(14.0).Dump("story-title").Screenshot("story-title");
}

// After the story: the title's side-story button (below its menu), the panel (2 s to open), the entry
// of episode 1 at its top left; the episode plays and returns to the title, which reopens the panel.
void OneEpisode(Script& s) {
    s.Tap({972, 600}).Wait(3.0).Dump("story-episodes");
    s.Tap({242, 230}).Wait(4.0).Wait(6.0).Dump("story-episode");
    Talk(s, 64).Wait(10.0).Dump("story-episode-end");
}

int ClearedFlag(const std::filesystem::path& db) {
    sqlite3* handle = nullptr;
    int value = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT value1 FROM GameState WHERE id = 0;", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            value = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return value;
}

json Read(const std::string& step) {
    std::ifstream in(DUMPS / (step + ".json"));
    if (!in) {
        ADD_FAILURE() << "no dump " << step;
        return json::object();
    }
    return json::parse(in, nullptr, false);
}

std::vector<int> Range(int first, int last) {
    std::vector<int> all;
    for (int i = first; i <= last; ++i) {
        all.push_back(i);
    }
    return all;
}

TEST(StoryPlaythrough, FromTheTitleThroughThreeChaptersAndTheCreditsBackToTheTitleThenOneEpisode) {
    std::filesystem::create_directories(DUMPS);
    for (const auto& old : std::filesystem::directory_iterator(DUMPS)) {
        if (old.path().filename().string().rfind("story-", 0) == 0) {
            std::filesystem::remove(old.path());
        }
    }
    vz::test::TempDir dir;
    Script s(DUMPS);
    // Boot, the splash, the title fading in; its new game.
    s.Wait(12.0).Tap(playthrough::TitleNewGame()).Wait(3.0).Dump("story-new-game");
    ChapterOne(s);
    ChapterTwo(s, 0);
    ChapterThree(s, 0);
    OneEpisode(s);
    // The script stays beside the dumps, to be played again with screenshots added.
    const auto file = DUMPS / "story-script.txt";
    std::ofstream(file) << s.Text();
    const auto run = vz::test::RunProgram(
        VZ_PROGRAM, "--headless --width " + std::to_string(playthrough::SCREEN_W) + " --height " +
                        std::to_string(playthrough::SCREEN_H) + " --asset-dir " + std::string(VZ_BINARY_DIR) +
                        "/assets --data-dir " + (dir / "data").string() + " --script " + file.string() +
                        " --dump-state " + (DUMPS / "story-end.json").string());
    ASSERT_EQ(run.code, 0) << run.output;

    const json opening = Read("story-opening");
    EXPECT_EQ(Read("story-new-game")["scene"], "Main") << "the title's new game did not start the story";
    EXPECT_EQ(opening["SaveData"]["LastGameSection"], 1) << "the opening did not end";

    const json offer2 = Read("story-chapter2-offer");
    EXPECT_EQ(offer2["map"]["id"], 109) << "the lens did not bring the night into the guest room";
    EXPECT_EQ(offer2["SaveData"]["LastGameSection"], 5);
    EXPECT_EQ(offer2["ui"]["CheckStatus"], 1) << "no save offer at the chapter break";
    EXPECT_EQ(offer2["CurrentState"]["SaveSlotUse"][7], true) << "the chapter break saves into slot 7";

    const json chapter2 = Read("story-chapter2");
    EXPECT_EQ(chapter2["SaveData"]["LastGameSection"], 6);
    EXPECT_EQ(chapter2["event"]["state"], 0) << "the morning did not end";

    const json postcard = Read("story-postcard");
    EXPECT_EQ(postcard["SaveData"]["LastGameSection"], 8);
    EXPECT_EQ(postcard["talk"]["choice"].size(), 2u) << "Rin's question is not waiting for an answer";

    const json offer3 = Read("story-chapter3-offer");
    EXPECT_EQ(offer3["map"]["id"], 109) << "the cape did not lead home";
    EXPECT_EQ(offer3["SaveData"]["LastGameSection"], 12);
    EXPECT_EQ(offer3["ui"]["CheckStatus"], 1);

    const json chapter3 = Read("story-chapter3");
    EXPECT_EQ(chapter3["SaveData"]["LastGameSection"], 14);
    EXPECT_EQ(chapter3["event"]["elevatorState"], 3);

    // The ripples of the resonance switch the map's camera off and back on; the keeper must then be
    // seen and heard, and the room lit again once he is gone.
    const json keeper = Read("story-keeper");
    EXPECT_EQ(keeper["map"]["id"], 117);
    EXPECT_NE(keeper["talk"]["currentText"].get<std::string>().find("継いでくれる者"), std::string::npos)
        << "the keeper's first page is not on screen";
    EXPECT_GT(playthrough::LitShare(DUMPS / "story-keeper.png"), 0.3) << "the keeper speaks in the dark";
    EXPECT_GT(playthrough::LitShare(DUMPS / "story-watch-room-after.png"), 0.3)
        << "the watch room stays dark after the keeper";

    EXPECT_EQ(Read("story-watch-room-after")["SaveData"]["LastGameSection"], 16) << "not alone to the cape";

    const json dawn = Read("story-dawn");
    EXPECT_EQ(dawn["map"]["id"], 111) << "the lens did not lead to the harbour at dawn";
    EXPECT_EQ(dawn["SaveData"]["LastGameSection"], 19);

    const json title = Read("story-title");
    EXPECT_EQ(title["scene"], "Start") << "the story did not return to the title";
    EXPECT_EQ(ClearedFlag(dir / "data" / "Virizavo.db"), 1) << "the story is not recorded as cleared";

    EXPECT_EQ(Read("story-episodes")["scene"], "Start");
    const json episode = Read("story-episode");
    EXPECT_EQ(episode["scene"], "Main") << "episode 1 did not start";
    EXPECT_EQ(episode["SaveData"]["LastGameSection"], 10000);
    EXPECT_EQ(episode["event"]["runTileId"], -109) << "episode 1's scene is not playing";
    EXPECT_EQ(episode["CurrentState"]["SS"], true);
    const json end = Read("story-end");
    EXPECT_EQ(end["scene"], "Start") << "episode 1 did not return to the title";
    EXPECT_EQ(end["SaveDataOnDLC"]["DLC1"][1], 2) << "episode 1 was not started from the side-story panel";
    EXPECT_EQ(end["SaveData"]["LastGameSection"], 10000);
    const json coverage = end["coverage"];
    EXPECT_EQ(coverage["commands"].get<std::vector<int>>(), Range(0, 34));
    EXPECT_EQ(coverage["sceneEffects"]["3"].get<std::vector<int>>(), Range(0, 21));
    EXPECT_EQ(coverage["sceneEffects"]["21"].get<std::vector<int>>(), Range(0, 35));
}

// The other answers: Rin keeps her post card and waits in the archive; Kai goes to the cape too. Both
// ways join the story again, which still reaches dawn and the title.
TEST(StoryPlaythrough, TheOtherAnswersOfBothChoicesLeadThroughTheirOwnScenesBackToTheSameStory) {
    const auto dumps = DUMPS / "other-answers";
    std::filesystem::remove_all(dumps);
    std::filesystem::create_directories(dumps);
    vz::test::TempDir dir;
    Script s(dumps);
    s.Wait(12.0).Tap(playthrough::TitleNewGame()).Wait(3.0);
    ChapterOne(s);
    ChapterTwo(s, 1);
    ChapterThree(s, 1);
    const auto file = dir.Write("other.txt", s.Text());
    const auto run = vz::test::RunProgram(
        VZ_PROGRAM, "--headless --width " + std::to_string(playthrough::SCREEN_W) + " --height " +
                        std::to_string(playthrough::SCREEN_H) + " --asset-dir " + std::string(VZ_BINARY_DIR) +
                        "/assets --data-dir " + (dir / "data").string() + " --script " + file.string());
    ASSERT_EQ(run.code, 0) << run.output;
    const auto read = [&](const std::string& step) {
        std::ifstream in(dumps / (step + ".json"));
        return in ? json::parse(in, nullptr, false) : json::object();
    };
    EXPECT_EQ(read("story-chapter3-offer")["SaveData"]["LastGameSection"], 12)
        << "Rin's way did not join the cape";
    EXPECT_EQ(read("story-watch-room-after")["SaveData"]["LastGameSection"], 21) << "not to the cape with Kai";
    const json dawn = read("story-dawn");
    EXPECT_EQ(dawn["map"]["id"], 111) << "Kai's way did not join the prism and the dawn";
    EXPECT_EQ(dawn["SaveData"]["LastGameSection"], 19);
    EXPECT_EQ(read("story-title")["scene"], "Start");
}

} // namespace
