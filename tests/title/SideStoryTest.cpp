// The side-story catalogue: which entries show for which episode states, the next-episode tile, the
// section table, starting an episode and the panel's return with its scroll positions.
#include "TitleSceneTestEnv.h"

#include "engine/core/Log.h"
#include "title/DLCItem.h"
#include "title/DLCItemAlpha.h"
#include "title/EpisodeSections.h"

#include <array>
#include <set>

namespace titlescene {
namespace {

using Form = DLCItem::eForm;
using States = std::array<int, 50>;

// Maps an episode to the group number FormFor takes: 1 to 18 give 0, 19 to 28 give 1, and 29 and
// 30 give 2. In the scene tests below, group 0 sits in list 1 and the other two are found in list
// 2.
int GroupOf(int n) {
    return n <= 18 ? 0 : (n <= 28 ? 1 : 2);
}

// Every episode open (as after a title start), those listed started.
States Started(std::initializer_list<int> started) {
    // Starts as all zeros and is indexed by the episode number itself, so slot 0 and the slots
    // from 31 up stay 0 and stand for no episode.
    States s{};
    for (int n = 1; n <= 30; ++n) {
        s[static_cast<size_t>(n)] = 1;
    }
    // Runs after the loop of ones so that 2 (started) replaces 1 (open). In the other order each
    // started episode would fall back to open.
    for (int n : started) {
        s[static_cast<size_t>(n)] = 2;
    }
    return s;
}

TEST(SideStoryEntries, ShowForTheEpisodeStates) {
    std::initializer_list<int> firstThirteen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // Built from the all-open state, so after the loop 1 to 28 hold 2 while both 29 and 30 still
    // hold 1.
    States allButTwentyNine = Started({});
    for (int n = 1; n <= 28; ++n) {
        allButTwentyNine[static_cast<size_t>(n)] = 2;
    }
    struct Case {
        const char* name;
        States states;
        // Lists only the episodes worth checking in a case; the others go unchecked, so a gap here
        // says nothing about their form.
        std::vector<std::pair<int, Form>> expected;
        // The episode the next-episode tile should offer, or 0 where no tile is due.
        int tile;
    };
    // The tile is the lowest unstarted episode of the main run once that run has begun: with 1, 2
    // and 5 started it is 3, and with 1, 4 and 8 started it is 2. It is 0 both before episode 1 is
    // started and after episode 13 is.
    const Case cases[] = {
        {"nothing started",
         Started({}),
         {{1, Form::OpenNotStarted},
          {2, Form::Removed},
          {13, Form::Removed},
          {14, Form::Removed},
          {19, Form::OpenNotStarted},
          {28, Form::OpenNotStarted},
          {29, Form::Removed},
          {30, Form::Uncovered}},
         0},
        {"episode 1 started", Started({1}), {{1, Form::Open}, {2, Form::Removed}}, 2},
        {"episodes 1, 2, 5 started",
         Started({1, 2, 5}),
         {{1, Form::Open}, {2, Form::Open}, {3, Form::Removed}, {5, Form::Open}, {15, Form::OpenNotStarted}},
         3},
        {"episode 4 gates 14, 8 gates 18",
         Started({1, 4, 8}),
         {{14, Form::OpenNotStarted}, {15, Form::Removed}, {18, Form::OpenNotStarted}, {17, Form::Removed}},
         2},
        {"episode 13 started",
         Started(firstThirteen),
         {{1, Form::Open}, {7, Form::Open}, {13, Form::Open}, {16, Form::OpenNotStarted}},
         0},
        {"episodes 1 to 28 started",
         allButTwentyNine,
         {{29, Form::OpenNotStarted}, {30, Form::Uncovered}},
         0},
    };
    for (const Case& c : cases) {
        for (auto [n, form] : c.expected) {
            EXPECT_EQ(DLCItem::FormFor(n, GroupOf(n), c.states), form) << c.name << ": episode " << n;
        }
        EXPECT_EQ(DLCItemAlpha::NextEpisode(c.states), c.tile) << c.name;
    }
}

TEST(SideStorySections, EpisodesAndSectionsMapBothWays) {
    // The pairs straddle the break in the numbering. Up to episode 6 a section is 10000 + 100 * (n
    // - 1), so 6 gives 10500; from 7 on it is 10000 + 100 * n, so 7 gives 10700 and 30 gives
    // 13000.
    for (auto [n, s] :
         {std::pair{1, 10000}, std::pair{6, 10500}, std::pair{7, 10700}, std::pair{30, 13000}}) {
        EXPECT_EQ(EpisodeSections::SectionOfEpisode(n), s);
        EXPECT_EQ(EpisodeSections::EpisodeOfSection(s), n);
    }
    std::set<int> sections;
    for (int n = 1; n <= 30; ++n) {
        const int s = EpisodeSections::SectionOfEpisode(n);
        EXPECT_EQ(EpisodeSections::EpisodeOfSection(s), n);
        sections.insert(s);
    }
    // Thirty distinct values mean no two episodes share a section, which the way back from section
    // to episode depends on. 10600 is the number skipped between episodes 6 and 7.
    EXPECT_EQ(sections.size(), 30u);
    EXPECT_FALSE(sections.contains(10600));
}

TEST_F(TitleSceneTest, AFreshRecordOpensEveryEpisodeAndShowsOnlyTheFirstEntryOfTheEpisodeList) {
    StartTitle([] { CurrentState::GameClear = true; });
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(DataManager::LoadDataOnDLC.DLC1[static_cast<size_t>(n)], 1) << n;
    }
    // The slots on either side of 1 to 30 must stay 0: opening the episodes touches real episode
    // numbers only.
    EXPECT_EQ(DataManager::LoadDataOnDLC.DLC1[0], 0);
    EXPECT_EQ(DataManager::LoadDataOnDLC.DLC1[31], 0);
    EXPECT_TRUE(store->HasKey("SaveDataOnDLC")) << "saved at the start";

    title->PushOpenSideStoryPanel();
    Run(2.1);
    vz::GameObject* list = &title->ListContent(1)->gameObject();
    ASSERT_NE(list, nullptr);
    // No episode is started yet, which is the case where NextEpisode gives 0, so the tile must be
    // absent.
    EXPECT_EQ(list->FindChild("NextEpisode"), nullptr);
    vz::GameObject* first = list->FindChild("EP1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FindChild("Played"), nullptr);
    // An open but unstarted entry keeps its LockPanel object, yet without the image and with a
    // button that can't be pressed.
    EXPECT_EQ(first->FindChild("LockPanel/Image"), nullptr);
    EXPECT_FALSE(first->FindChild("LockPanel")->GetComponent<vz::Button>()->IsInteractable());
    for (int n = 2; n <= 18; ++n) {
        // FindChild also finds inactive objects, so null means the entry is gone from the list and
        // not merely hidden.
        EXPECT_EQ(list->FindChild("EP" + std::to_string(n)), nullptr) << n;
    }
    EXPECT_NE(title->ListContent(2)->gameObject().FindChild("EP30"), nullptr);
    EXPECT_EQ(title->ListContent(2)->gameObject().FindChild("EP30/LockPanel"), nullptr);
}

// A damaged record: too short, with a state out of range; the other members stay.
TEST_F(TitleSceneTest, AStoredEpisodeArrayOfTheWrongLengthKeepsItsEntriesAndGetsTheRest) {
    store->SetString("SaveDataOnDLC", R"({"SaveDataVersion": 1, "DLC1": [0, 2, 5, -3], "Language": "CH"})");
    // The capture has to exist before the title starts, because the warnings checked below are
    // logged while the record is read.
    vz::Log::Capture log;
    StartTitle();
    const auto& states = DataManager::LoadDataOnDLC.DLC1;
    // A started episode keeps its 2: opening the episodes at the start raises only those at 0.
    EXPECT_EQ(states[1], 2);
    EXPECT_EQ(states[2], 2) << "5 is no state; the nearest is 2";
    EXPECT_EQ(states[3], 1) << "-3 is no state; the nearest is 0, then opened";
    for (int n = 4; n <= 30; ++n) {
        EXPECT_EQ(states[static_cast<size_t>(n)], 1) << n;
    }
    EXPECT_EQ(DataManager::LoadDataOnDLC.Language, "CH");
    EXPECT_TRUE(log.Contains({"DLC1", "4 entries"}));
    EXPECT_TRUE(log.Contains({"episode 2 holds state 5"}));
}

TEST_F(TitleSceneTest, AnEpisodeStartsAsANewGameAtItsSectionAndTheReturnRestoresBothLists) {
    StartTitle([] {
        CurrentState::GameClear = true;
        for (int n = 1; n <= 8; ++n) {
            DataManager::LoadDataOnDLC.DLC1[static_cast<size_t>(n)] = 2; // a list wider than the panel
        }
    });
    title->PushEPSSGame(10000); // only from the open panel
    EXPECT_FALSE(CurrentState::SS);
    title->PushOpenSideStoryPanel();
    Run(2.1);
    title->ListContent(1)->SetLocalPosition({-700, 0});
    title->ListContent(2)->SetAnchoredPosition({-320, 0});
    // The positions are read back from the lists instead of reusing the literals. List 1 is
    // remembered by its local x, list 2 by its anchored x.
    const float x1 = title->ListContent(1)->localPosition().x;
    const float xx2 = title->ListContent(2)->anchoredPosition().x;
    title->ListContent(2)->gameObject().FindChild("EP19")->GetComponent<vz::Button>()->Press();
    EXPECT_TRUE(CurrentState::SS);
    EXPECT_TRUE(CurrentState::IsNewGame);
    EXPECT_EQ(title->UiStatus, Status::Running);
    EXPECT_FLOAT_EQ(CurrentState::SSPanelX1, x1);
    EXPECT_FLOAT_EQ(CurrentState::SSPanelXX2, xx2);
    EXPECT_EQ(DataManager::LoadDataOnDLC.DLC1[19], 2);
    EXPECT_EQ(CurrentState::SSChapter, 19);
    RunUntilScene("Main");
    // Episode 19 lies past the skipped number, so its section is 10000 + 19 * 100 = 11900.
    EXPECT_EQ(DataManager::LoadData.LastGameSection, 11900);

    // Back from the episode: the panel is open at once and both lists sit where they were.
    isReloadMenu = true;
    ASSERT_TRUE(engine.scenes().LoadScene("Start"));
    engine.Step(1.0 / 60);
    // The pointer must be fetched again, since the earlier manager belonged to the scene that has
    // been replaced.
    title = StartManager::Instance();
    EXPECT_EQ(title->UiStatus, Status::OpenSideStoryPanel);
    EXPECT_FALSE(CurrentState::SS);
    Run(0.5); // the lists' layout runs in the following frames
    EXPECT_FLOAT_EQ(title->ListContent(1)->localPosition().x, CurrentState::SSPanelX1);
    // List 2 is compared in local coordinates here, through SSPanelX2, and not through the
    // anchored value checked before leaving.
    EXPECT_FLOAT_EQ(title->ListContent(2)->localPosition().x, CurrentState::SSPanelX2);
    EXPECT_EQ(title->ListContent(2)->gameObject().FindChild("EP19/Played") != nullptr, true);
    title->PushClosePanel();
    // Stops just short of the panel's 1.7 s closing wait; the next 0.1 s passes it.
    Run(1.65);
    EXPECT_EQ(title->UiStatus, Status::Running);
    Run(0.1);
    EXPECT_EQ(title->UiStatus, Status::Close);
}

} // namespace
} // namespace titlescene
