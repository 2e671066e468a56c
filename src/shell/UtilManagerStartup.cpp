// Start-up of the main scene: the play position, the working tables, the map, the player, the music,
// and the hand-over to the event engine.
#include "shell/UtilManager.h"

#include "engine/input/Input.h"

#include "shell/StartAnywhere.h"

#include "audio/SoundManager.h"
#include "db/SqliteDatabase.h"
#include "dialogue/TalkManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "map/MapBox.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "objects/Player.h"
#include "shell/GameEvents.h"
#include "shell/ScreenFitting.h"
#include "state/ConstUtil.h"
#include "state/CurrentState.h"
#include "state/DBManager.h"
#include "state/DataManager.h"
#include "state/LanguageTexts.h"

#include <exception>
#include <tuple>

// Brings the main scene from a stored, new or chosen play position to a running game. Awake
// publishes the controller and the window-close guard; Start binds the buttons and runs StartUp,
// which settles the position, fills the tables, sets up the map and player, and hands over to the
// event engine. DataManager::LoadData is the shared position: ApplyPlayPosition and the install
// step may change it, and the later steps read the result. The save-slot labels drawn here are
// also redrawn by WriteSlot after a failed save.
void UtilManager::Awake() {
    instance_ = this;
    IGameMenu::SetCurrent(this);
    // Closing the window during play asks first, as the menu's return to the title does.
    vz::Input::SetQuitGuard([] { return UtilManager::Instance() && UtilManager::Instance()->AskQuitGame(); });
}

void UtilManager::OnDestroy() {
    // If another controller's Awake has already run, the guard and the menu belong to it and must
    // stay.
    if (instance_ == this) {
        vz::Input::SetQuitGuard(nullptr);
        instance_ = nullptr;
        IGameMenu::SetCurrent(nullptr);
    }
}

// These fields feed StartUp and ApplyPlayPosition; outside debug mode they keep their configured
// values.
void UtilManager::FollowDebugSection(int section) {
    if (debug_mode) {
        debug_game_section = section;
    }
}

void UtilManager::FollowDebugMap(int mapId) {
    if (debug_mode) {
        debug_map_id = mapId;
    }
}

void UtilManager::Start() {
    BindButtons();
    StartUp();
}

// The order matters: the start request decides whether this is a new game, that decides the
// position, and the tables are installed before the map, images and player are set up from the
// position.
void UtilManager::StartUp() {
    SaveData& position = DataManager::LoadData;
    // A start at a chosen section (the command line's, or the scene's debug start) begins as a new game
    // and installs every section on the way there.
    std::optional<StartRequest> start = StartAnywhere::Take();
    // A requested start wins over the debug fields. In debug mode one of the two is present, so a
    // debug start counts as a new game below.
    if (!start && debug_mode) {
        start = StartRequest{debug_game_section, debug_map_id, debug_map_x, debug_map_y};
    }
    if (start) {
        CurrentState::IsNewGame = true;
    }
    // Read once after the request has been applied, so every later branch uses the same answer.
    const bool newGame = CurrentState::IsNewGame;
    ApplyPlayPosition();

    if (debug_mode) {
        if (auto* sound = SoundManager::Instance()) {
            sound->InitializeSoundManager(0);
        }
        ScreenFitting::AdjustmentSize();
    }

    IGameEvents& events = IGameEvents::Current();
    events.SetElevatorState(position.LastElevatorState);

    DBManager db(MapManager::Instance());
    // Unreadable slots are logged and the start goes on; the labels then show what CurrentState
    // already holds.
    try {
        db.LoadSaveSlotTextData();
    } catch (const std::exception& e) {
        vz::Log::Error("main scene start: the save slots could not be read: {}", e.what());
    }
    UpdateSaveSlotText();
    FitFonts();
    events.InitializeEventManager();

    // Emptying the tables, installing the section and recording the play position is one commit, and
    // the position is written at once: a kill at any moment resumes a game whose tables and position agree.
    const bool fresh = refresh_DB || newGame;
    try {
        // When no route leads to the section, Install returns false and the new-game branch
        // installs the current section instead. A loaded game without refresh_DB takes none of the
        // branches and keeps its tables as they are.
        if (start && StartAnywhere::Install(*start)) {
            // installed, with the play position where the story would have left the player
        } else if (debug_mode || newGame) {
            events.InstallSection(fresh);
        } else if (fresh) {
            db.ClearCurrentTables();
        }
    } catch (const std::exception& e) {
        vz::Log::Error("main scene start: section {} could not be installed: {}", position.LastGameSection,
                       e.what());
    }

    if (auto* map = MapManager::Instance()) {
        map->show_grid = map->show_grid || show_grid;
        map->InitializeMapManager();
    }
    if (auto* box = MapBox::Instance()) {
        box->hide_map_image = box->hide_map_image || hide_map_image;
        // The position is a reference, so this is the map that Install may just have chosen, not
        // the one from before it.
        box->LoadMapImage(position.LastMapId);
    }
    PlacePlayer();

    // -1 means no music, which is what a plain new game sets.
    if (position.LastMusic != -1) {
        if (auto* sound = SoundManager::Instance()) {
            sound->StartBGM(position.LastMusic, 0, false);
        }
    }
    // A loaded game outside an interlude only fades in. A loaded interlude runs the event node
    // below instead, and so does a new game.
    if (!position.IsInterlude && !newGame) {
        StartCoroutine(events.OnGameStartFadein(), "OnGameStartFadein");
    }
    if (!newGame) {
        StartCoroutine(TapEffect(), "TapEffect");
    }
    if (debug_mode || position.IsInterlude || newGame) {
        // The event node for entering a map has the negated map number: map 101 runs node -101.
        events.ExecuteNewEventNode(-position.LastMapId);
    }
}

// Debug mode takes precedence over a new game, and a loaded game passes through unchanged. It must
// run before the install, because Install writes the final position over these values.
void UtilManager::ApplyPlayPosition() {
    SaveData& position = DataManager::LoadData;
    if (debug_mode) {
        position.LastGameSection = debug_game_section;
        position.LastMapId = debug_map_id;
        position.LastGridPositionX = debug_map_x;
        position.LastGridPositionY = debug_map_y;
        position.LastShape = debug_player_image;
        position.LastMusic = debug_music;
    } else if (CurrentState::IsNewGame) {
        // The starting map, cell and walking speed come from SaveData's default values, so a new
        // game's start is changed there.
        const SaveData fresh;
        position.LastGameChapter = 1;
        position.LastMapTitle.clear();
        position.LastMapId = fresh.LastMapId;
        position.LastGridPositionX = fresh.LastGridPositionX;
        position.LastGridPositionY = fresh.LastGridPositionY;
        position.LastRotate = 0;
        position.LastShape = 0;
        position.LastMusic = -1;
        position.IsInterlude = false;
        position.LastElevatorState = 0;
        position.PlayerWalkSpeed = fresh.PlayerWalkSpeed;
    }
}

void UtilManager::PlacePlayer() {
    const SaveData& position = DataManager::LoadData;
    MapObject* body = MapObject::PlayerMapObject();
    // Start-up continues without a player; only the placement is skipped.
    if (body == nullptr) {
        vz::Log::Error("main scene start: the scene has no player");
        return;
    }
    const int x = position.LastGridPositionX;
    const int y = position.LastGridPositionY;
    body->PositionReset(x, y);
    body->InitializeObj(MapObject::PLAYER_ID, {x, y}, true, PLAYER_NAME, 0, 1, 0, position.LastRotate, -1, -1,
                        -1);
    // Shape 0 means no changed picture, so the player keeps the one it already has.
    if (position.LastShape != 0) {
        if (auto* player = Player::Instance()) {
            player->ChangeImage(position.LastShape);
        }
    }
}

// All eight objects end up hidden, whatever they were before, so this must come before any
// dialogue is shown; StartUp calls it ahead of the first event node.
void UtilManager::FitFonts() {
    TalkManager* talk = TalkManager::Instance();
    if (talk == nullptr) {
        ScreenFitting::FitFontSizeToScreenSize();
        return;
    }
    // Inactive texts are not found by the fitting, so the panels are shown around it.
    const std::array<vz::WeakRef<vz::GameObject>*, 8> panels = {
        &talk->bigPanel, &talk->normalPanel, &talk->smallPanel,   &talk->monologuePanel,
        &talk->subPanel, &talk->namePanel,   &talk->subNamePanel, &talk->ViewBackLogButton};
    for (auto* panel : panels) {
        SetShown(*panel, true);
    }
    ScreenFitting::FitFontSizeToScreenSize();
    for (auto* panel : panels) {
        SetShown(*panel, false);
    }
}

// Redraws all eight slots from CurrentState, not from the database. Label lists shorter than eight
// are allowed, and missing labels are skipped.
void UtilManager::UpdateSaveSlotText() {
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const auto slot = static_cast<size_t>(i);
        vz::Text* title = slot < SavePanelSlotTitle.size() ? SavePanelSlotTitle[slot].Get() : nullptr;
        vz::Text* date = slot < SavePanelSlotDate.size() ? SavePanelSlotDate[slot].Get() : nullptr;
        if (CurrentState::SaveSlotUse[slot]) {
            if (title) {
                title->SetText(CurrentState::SaveSlotTitle[slot]);
                // The scene's anchor is the empty slot's; a used slot's caption sits above its date.
                if (auto* rect = title->gameObject().GetComponent<vz::RectTransform>()) {
                    rect->SetAnchorMin({0.1f, 0.5f});
                }
            }
            if (date) {
                date->SetText(CurrentState::SaveSlotDate[slot]);
            }
        } else {
            if (title) {
                title->SetText(LanguageTexts::EmptySlot());
                if (auto* rect = title->gameObject().GetComponent<vz::RectTransform>()) {
                    // Needed on a redraw as well: a first save that failed has already moved this
                    // caption up to 0.5.
                    rect->SetAnchorMin({0.1f, 0.1f});
                }
            }
            if (date) {
                date->SetText("");
            }
        }
    }
    ShowMenuButtonLabels();
}

// The language is read at the time of the call, so a change of language shows only after another
// call.
void UtilManager::ShowMenuButtonLabels() {
    const bool chinese = DataManager::LoadDataOnDLC.Language == "CH";
    // A missing button or panel gives a null label, which the loop below skips, so a scene may
    // leave out any of them.
    auto labelOf = [](vz::GameObject* parent, const char* path) {
        return parent ? parent->FindChild(path) : nullptr;
    };
    vz::GameObject* save = saveButton.Get() ? &saveButton.Get()->gameObject() : nullptr;
    vz::GameObject* load = loadButton.Get() ? &loadButton.Get()->gameObject() : nullptr;
    vz::GameObject* title = titleButton.Get() ? &titleButton.Get()->gameObject() : nullptr;
    vz::GameObject* slots =
        UIOpenPanel.Get() ? UIOpenPanel.Get()->gameObject().FindChild("SlotPanel") : nullptr;
    for (auto& [label, japanese, simplified] :
         {std::tuple{labelOf(save, "Label"), "セーブ", "存储"},
          std::tuple{labelOf(load, "Label"), "ロード", "读取"},
          std::tuple{labelOf(title, "Label"), "タイトルへ", "返回标题"},
          std::tuple{labelOf(slots, "SaveHeader/Label"), "セーブ", "存储"},
          std::tuple{labelOf(slots, "LoadHeader/Label"), "ロード", "读取"}}) {
        if (vz::Text* text = label ? label->GetComponent<vz::Text>() : nullptr) {
            text->SetText(chinese ? simplified : japanese);
        }
    }
}

vz::Task UtilManager::TapEffect() {
    co_await vz::WaitForSeconds{1.5};
    // The reference is resolved after the wait, so a button destroyed in those 1.5 seconds is
    // simply skipped.
    if (auto* share = ShareButtonMini.Get()) {
        share->SetTrigger("TapEffect");
    }
    co_await vz::WaitForSeconds{1.15};
}

// Does nothing when the object is gone or was never bound, so callers need no check; SetBool and
// ButtonSE work the same way.
void UtilManager::SetShown(vz::WeakRef<vz::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) {
        o->SetActive(shown);
    }
}

void UtilManager::SetBool(vz::WeakRef<vz::Animator>& animator, const char* name, bool value) {
    if (auto* a = animator.Get()) {
        a->SetBool(name, value);
    }
}

void UtilManager::ButtonSE(int number) {
    if (auto* sound = SoundManager::Instance()) {
        sound->ButtonSE(number);
    }
}
