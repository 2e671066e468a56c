// The main scene's own canvases, in the states a player meets: every button shown can be pressed (the
// hit test reaches it), and no two pressable buttons overlap. A button under a modal backdrop is
// deliberately out of reach and is left out.
#include "MainSceneTestEnv.h"

#include "dialogue/TalkManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <fmt/format.h>

#include <set>
#include <tuple>
#include <utility>

using namespace mainscene;

namespace {

// Recurses to the root and joins the names with slashes, the form in which the expected paths are
// written. Siblings with the same name give the same path, which ExpectLayout's set then holds
// once.
std::string PathOf(const vz::GameObject& o) {
    return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

// Being active is not enough: the object and each of its ancestors are checked for a CanvasGroup,
// and one that stops raycasts or input hides everything below it.
bool Shown(const vz::GameObject& o) {
    if (!o.activeInHierarchy()) {
        return false;
    }
    for (const vz::GameObject* p = &o; p; p = p->parent()) {
        const auto* group = p->GetComponent<vz::CanvasGroup>();
        if (group && (!group->blocksRaycasts || !group->interactable)) {
            return false;
        }
    }
    return true;
}

struct PlacedButton {
    std::string path;
    int order = 0;
    vz::Rect rect;
};

// The comparisons are strict, so rectangles that only share an edge do not overlap. With a at x 0
// and width 100 and b at x 100, the second test is 100 < 100 and fails.
bool Overlap(const vz::Rect& a, const vz::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// Walks every canvas of the scene. Returns the pressable buttons; a shown button whose centre another
/// button takes, or two pressable buttons that overlap, are reported in `faults`.
std::vector<PlacedButton> WalkCanvases(std::vector<std::string>& faults) {
    // Comes first because the rectangles and raycasts below depend on the layout, which has to
    // match the state the test has just set.
    vz::UiSystem::UpdateLayout();
    std::vector<PlacedButton> pressable;
    for (vz::Canvas* canvas : vz::Canvas::All()) {
        // Nested canvases are skipped because their buttons are found through the root's children.
        // A button visited twice would be listed twice and reported as overlapping itself.
        if (!canvas->isActiveAndEnabled() || vz::Canvas::RootOf(canvas->gameObject()) != canvas) {
            continue;
        }
        for (vz::Button* button : canvas->gameObject().GetComponentsInChildren<vz::Button>()) {
            auto* rect = button->gameObject().GetComponent<vz::RectTransform>();
            if (!button->interactable || !rect || !Shown(button->gameObject())) {
                continue;
            }
            const PlacedButton placed{PathOf(button->gameObject()), canvas->sortingOrder, rect->screenRect()};
            // One point is probed for the whole button: at x 100 with width 40 it is x 120.
            // Another pressable button that covers a part away from the centre is caught by the
            // pairwise check below.
            const vz::Vec2 centre{placed.rect.x + placed.rect.width / 2,
                                  placed.rect.y + placed.rect.height / 2};
            vz::Graphic* hit = vz::UiSystem::Raycast(centre);
            // The graphic hit may be a label or picture inside the button, so the search goes up
            // to the owning button before the two are compared.
            vz::Button* taker = hit ? hit->gameObject().GetComponentInParent<vz::Button>() : nullptr;
            // If no button takes the hit, as under a backdrop, neither branch runs. The button is
            // just left out of the list, and that fails a test only when its path is expected.
            if (taker == button) {
                pressable.push_back(placed);
            } else if (taker) {
                faults.push_back(fmt::format("{} (order {}) lies under {}", placed.path, placed.order,
                                             PathOf(taker->gameObject())));
            }
        }
    }
    for (size_t i = 0; i < pressable.size(); ++i) {
        // Starting at i + 1 compares each pair once and no button with itself.
        for (size_t j = i + 1; j < pressable.size(); ++j) {
            if (Overlap(pressable[i].rect, pressable[j].rect)) {
                faults.push_back(fmt::format("{} (order {}) overlaps {} (order {})", pressable[i].path,
                                             pressable[i].order, pressable[j].path, pressable[j].order));
            }
        }
    }
    return pressable;
}

class MainSceneLayoutTest : public MainSceneTest {
protected:
    /// Checks the scene as it stands: no faults, and every expected button pressable.
    void ExpectLayout(const std::string& state, const std::vector<std::string>& expected) {
        std::vector<std::string> faults;
        std::set<std::string> reachable;
        // The call also fills `faults`, so it has to finish before they are reported. The check
        // runs one way: a pressable button missing from `expected` is no failure.
        for (const PlacedButton& b : WalkCanvases(faults)) {
            reachable.insert(b.path);
        }
        for (const std::string& fault : faults) {
            ADD_FAILURE() << state << ": " << fault;
        }
        for (const std::string& path : expected) {
            EXPECT_TRUE(reachable.contains(path)) << state << ": " << path << " cannot be pressed";
        }
    }
    static void Talk(int panel) {
        TalkManager::Instance()->StartTalk({"はい。"}, "ミカ", "「", "」", panel, 0, 0, false, true);
    }
};

constexpr const char* MENU_BUTTON = "MenuCanvas/MenuButton";
constexpr const char* BACKLOG_BUTTON = "TalkWindow/TextWindowCanvas/ViewBackLogButton";
constexpr const char* BACKLOG_CLOSE = "TalkWindow/BackLogCanvas/CloseButton";

TEST_F(MainSceneLayoutTest, EveryButtonShownCanBePressedAndNoneOverlap) {
    StartMainWithFakeEvents();
    // SetUp gives this size to the camera only. The UI system is told separately, before the first
    // layout is measured.
    vz::UiSystem::SetScreenSize(1280, 720);
    TalkManager* talk = TalkManager::Instance();
    ASSERT_NE(talk, nullptr);
    ExpectLayout("at play", {MENU_BUTTON});

    // A talk in every panel, then its backlog, as during an event.
    for (int panel = 0; panel <= 4; ++panel) {
        Talk(panel);
        Run(0.1);
        if (panel <= 2) {
            // The name plate sits on the top-left corner of the box in use.
            const vz::Rect box = talk->currentPanel.Get()->GetComponent<vz::RectTransform>()->screenRect();
            const vz::Rect plate = talk->namePanel.Get()->GetComponent<vz::RectTransform>()->screenRect();
            // Here y grows upwards, so the box's top edge is y + height. The plate has to straddle
            // that edge and start within the left quarter: for a box at x 100 and 400 wide,
            // between 100 and 200.
            EXPECT_LT(plate.y, box.y + box.height) << "panel " << panel;
            EXPECT_GT(plate.y + plate.height, box.y + box.height) << "panel " << panel;
            EXPECT_GT(plate.x, box.x) << "panel " << panel;
            EXPECT_LT(plate.x, box.x + box.width / 4) << "panel " << panel;
        }
        // Panel 3 expects no button at all, so for it only the faults are checked.
        ExpectLayout(fmt::format("talk in panel {}", panel),
                     panel == 3 ? std::vector<std::string>{} : std::vector<std::string>{BACKLOG_BUTTON});
    }
    Talk(1);
    events.running = true;
    talk->ViewBackLog();
    Run(0.1);
    ExpectLayout("backlog during a talk", {BACKLOG_CLOSE});
    talk->CloseBackLog();
    talk->ResetTalkPanel();
    // Has to be cleared before the menu is opened, because PushOpenUI is refused while an event
    // runs.
    events.running = false;

    // The menu, the backlog read from it, both slot panels and the check dialog.
    util->PushOpenUI();
    Run(0.5);
    ExpectLayout("menu", {MENU_BUTTON, BACKLOG_BUTTON, "MenuCanvas/UIOpenPanel/SlidePanel/SaveButton",
                          "MenuCanvas/UIOpenPanel/SlidePanel/LoadButton",
                          "MenuCanvas/UIOpenPanel/SlidePanel/SettingsButton",
                          "MenuCanvas/UIOpenPanel/SlidePanel/PlayerEntries/PlayerSettingsButton",
                          "MenuCanvas/UIOpenPanel/SlidePanel/PlayerEntries/HelpButton"});
    talk->ViewBackLog();
    Run(0.1);
    ExpectLayout("backlog from the menu", {BACKLOG_CLOSE});
    talk->CloseBackLog();
    util->PushOpenSavePanelUI();
    Run(0.5);
    // One list serves both the save and the load panel, since they show the same eight slot
    // objects.
    std::vector<std::string> slots;
    for (int i = 0; i < 8; ++i) {
        slots.push_back(fmt::format("MenuCanvas/UIOpenPanel/SlotPanel/Slots/Slot{}", i));
    }
    ExpectLayout("save panel", slots);
    util->PushOpenLoadPanelUI();
    Run(0.5);
    ExpectLayout("load panel", slots);
    util->PushCheckUI(0);
    Run(0.3);
    ExpectLayout("check dialog",
                 {"MenuCanvas/CheckPanel/Dialog/OkButton", "MenuCanvas/CheckPanel/Dialog/CancelButton"});
    // With the dialog open, the same call acts as its cancel button and the slot number does not
    // matter.
    util->PushCheckUI(0);
    Run(0.5);
    util->PushOpenUI();
    Run(0.5);

    // The elevator's floor panel.
    util->OpenSelectFloorPanel(1);
    Run(0.5);
    ExpectLayout("floor panel", {"MenuCanvas/SelectFloorPanel/Panel/Floor1",
                                 "MenuCanvas/SelectFloorPanel/Panel/CloseButton"});
}

TEST_F(MainSceneLayoutTest, TheMenuEntriesSayWhatTheyDoInBothLanguages) {
    for (const auto& [language, save, load] :
         {std::tuple{"JP", "セーブ", "ロード"}, std::tuple{"CH", "存储", "读取"}}) {
        StartMainWithFakeEvents(
            [language = std::string(language)] { DataManager::LoadDataOnDLC.Language = language; });
        // Set again because start-up may have chosen another language. It has to precede
        // UpdateSaveSlotText, which refreshes the texts.
        DataManager::LoadDataOnDLC.Language = language;
        util->UpdateSaveSlotText();
        vz::GameObject* slots = util->UIOpenPanel.Get()->gameObject().FindChild("SlotPanel");
        ASSERT_NE(slots, nullptr);
        for (const auto& [label, text] :
             {std::pair{util->saveButton.Get()->gameObject().FindChild("Label"), save},
              std::pair{util->loadButton.Get()->gameObject().FindChild("Label"), load},
              std::pair{slots->FindChild("SaveHeader/Label"), save},
              std::pair{slots->FindChild("LoadHeader/Label"), load}}) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->GetComponent<vz::Text>()->text(), text) << language;
        }
        engine.world().Clear();
    }
    // The language is static and outlives the scene, so it is put back for the tests that follow.
    DataManager::LoadDataOnDLC.Language = "JP";
}

} // namespace
