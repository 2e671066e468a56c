#include "shell/PlayerControls.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "dialogue/TalkManager.h"
#include "dialogue/TalkText.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "map/IMapEventHost.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "objects/Player.h"
#include "shell/DesktopKeys.h"
#include "shell/GameEvents.h"
#include "shell/PlayerSettings.h"
#include "shell/ReadPages.h"
#include "shell/UtilManager.h"
#include "state/LanguageFont.h"

namespace {

bool Held(std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        if (vz::Input::GetKey(k)) {
            return true;
        }
    }
    return false;
}

} // namespace

void PlayerControls::Awake() {
    instance_ = this;
    // Read here and applied in Start, so Apply works on the loaded values.
    PlayerSettings::Reload();
}

void PlayerControls::OnDestroy() {
    if (!wholePage_.empty()) {
        ReadPages::Current().Mark(wholePage_);
    }
    ReadPages::Current().SaveIfDirty();
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void PlayerControls::Start() {
    if (PlayerSettings::Current().selfVoicing) {
        vz::Speech::Instance().Start();
    }
    BindPanels();
    PlayerSettings::Apply();
    UpdateIndicator();
}

double PlayerControls::AutoDelay(int characters, float autoSpeed) {
    // 40 characters at speed 1 wait 1.5 + 0.03 × 40 = 2.7 seconds, at speed 2 half of that. The
    // lower bound of 0.01 keeps a zero or negative speed from dividing by zero or giving a
    // negative wait.
    return (AUTO_BASE_SECONDS + AUTO_PER_CHARACTER_SECONDS * characters) / std::max(0.01f, autoSpeed);
}

PlayerSituation PlayerControls::Situation() const {
    if (PanelShown()) {
        return PlayerSituation::PanelOpen;
    }
    const TalkManager* talk = TalkManager::Instance();
    if (talk) {
        if (const vz::GameObject* backlog = talk->BackLogCanvas.Get(); backlog && backlog->activeSelf()) {
            return PlayerSituation::BacklogOpen;
        }
    }
    if (const UtilManager* u = UtilManager::Instance()) {
        if (u->UiStatus != UtilManager::eUiStatus::Close ||
            u->CheckStatus != UtilManager::eCheckStatus::Close ||
            u->SelectFloorPanelStatus != UtilManager::eSelectFloorPanelStatus::Close ||
            u->TitleCallStatus != UtilManager::eTitleCallStatus::Normal) {
            return PlayerSituation::MenuOpen;
        }
    }
    if (hidden_) {
        return PlayerSituation::Hidden;
    }
    if (talk && talk->ChoiceOpen()) {
        return PlayerSituation::ChoiceOpen;
    }
    if (talk && talk->state != TalkManager::eStatus::Idle) {
        const bool done = talk->state == TalkManager::eStatus::Done && !talk->Revealing();
        return done ? PlayerSituation::TalkDone : PlayerSituation::TalkRevealing;
    }
    return IGameEvents::Current().IsEventRunning() ? PlayerSituation::EventWithoutTalk
                                                   : PlayerSituation::Walking;
}

void PlayerControls::Update() {
    // Outside the main scene (the title offers the settings panel too) only the open panels take keys;
    // the scene's own controls have the rest.
    const bool panelsOnly = UtilManager::Instance() == nullptr;
    if (!panelsOnly || PanelShown()) {
        HandleKeys();
    }
    if (!panelsOnly) {
        Forward();
        UpdateIndicator();
    }
    if (vz::Input::touching()) {
        focused_ = nullptr; // the mouse took over; the next arrow key starts from the panel's first choice
    }
    if (focused_.Get() || focusShown_) {
        ShowFocus();
        focusShown_ = focused_.Get() != nullptr;
    }
    SpeakChanges();
    // The settings panel says whether a voice is there once the engine has looked.
    if (const auto state = vz::Speech::Instance().state(); state != voiceState_) {
        voiceState_ = state;
        RefreshSettingsTexts();
    }
}

void PlayerControls::HandleKeys() {
    for (std::string_view key : MappedKeys()) {
        if (vz::Input::GetKeyDown(key)) {
            // Each key sees the situation its predecessor left.
            const PlayerAction action = DesktopKeys::ActionOf(key, Situation());
            if (StepOf(action).x != 0 || StepOf(action).y != 0) {
                walkKey_ = std::string(key); // held, it walks on cell by cell
            }
            // The wheel scrolls a long backlog first; a step down past its end closes it.
            if (action == PlayerAction::CloseBacklog && key == vz::Input::WHEEL_DOWN && !backlogAtEnd_) {
                continue;
            }
            Perform(action);
        }
    }
    backlogAtEnd_ = BacklogScrolledToEnd();
    // A walking key still held walks on once the last step is done. Only a key pressed in this scene:
    // one held through a scene change does nothing until it is pressed again.
    if (!walkKey_.empty()) {
        if (!vz::Input::GetKey(walkKey_)) {
            walkKey_.clear();
        } else if (!vz::Input::GetKeyDown(walkKey_) && Situation() == PlayerSituation::Walking) {
            const PlayerAction action = DesktopKeys::ActionOf(walkKey_, PlayerSituation::Walking);
            if (StepOf(action).x != 0 || StepOf(action).y != 0) {
                Walk(StepOf(action));
            }
        }
    }
}

bool PlayerControls::BacklogScrolledToEnd() const {
    const TalkManager* talk = TalkManager::Instance();
    vz::GameObject* canvas = talk ? talk->BackLogCanvas.Get() : nullptr;
    auto* scroll = canvas ? canvas->GetComponent<vz::ScrollRect>() : nullptr;
    const vz::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    const vz::RectTransform* view = scroll ? scroll->viewport.Get() : nullptr;
    // A missing part, or content that fits the view to within half a unit, counts as the end:
    // there is nothing to scroll, so the first wheel step down may close the backlog.
    if (!content || !view || content->worldRect().height <= view->worldRect().height + 0.5f) {
        return true;
    }
    return scroll->verticalNormalizedPosition() <= 0.01f;
}

void PlayerControls::Perform(PlayerAction action) {
    using A = PlayerAction;
    TalkManager* talk = TalkManager::Instance();
    switch (action) {
    case A::None:
        break;
    case A::AdvanceTalk:
        AdvanceTalk();
        break;
    case A::OpenMenu:
        OpenMenu();
        break;
    case A::CloseMenu:
        CloseMenu();
        break;
    case A::OpenBacklog:
        // Only where the backlog button is there to be tapped.
        if (talk) {
            if (const vz::GameObject* b = talk->ViewBackLogButton.Get(); b && b->activeInHierarchy()) {
                talk->ViewBackLog();
            }
        }
        break;
    case A::CloseBacklog:
        if (talk) {
            talk->CloseBackLog();
        }
        break;
    case A::ClosePanel:
        ClosePanels();
        break;
    case A::ToggleFullScreen:
    case A::Screenshot:
        break; // the window's keys are DesktopKeys', in every scene
    case A::ToggleHidden:
        SetHidden(!hidden_);
        break;
    case A::ToggleVoice:
        ToggleVoice();
        break;
    case A::ToggleSkip:
        skipLatched_ = !skipLatched_;
        lastSkip_ = -1;
        break;
    case A::ToggleAuto:
        auto_ = !auto_;
        pageDoneAt_ = -1;
        break;
    case A::FocusNext:
    case A::FocusPrevious:
    case A::FocusUp:
    case A::FocusDown:
    case A::FocusLeft:
    case A::FocusRight:
        MoveFocus(action);
        break;
    case A::PressFocused:
        PressFocused();
        break;
    case A::WalkUp:
    case A::WalkRight:
    case A::WalkDown:
    case A::WalkLeft:
        Walk(StepOf(action));
        break;
    case A::Interact:
        Interact();
        break;
    }
}

namespace {
// The player, when free to take a step: not walking, not held by the map's own drag.
MapObject* IdleBody() {
    Player* player = Player::Instance();
    MapObject* body = MapObject::PlayerMapObject();
    if (!player || !body || !MapManager::Instance() || body->state != MapObject::eStatus::Idle ||
        body->moveClass ||
        (player->eJoyStickMoveState != Player::eJoyStickMove::Idle &&
         player->eJoyStickMoveState != Player::eJoyStickMove::Down)) {
        return nullptr;
    }
    return body;
}

// Where a cell of the grid leads when a tap on it would move the player (the tap's own rule).
bool TapWouldMove(int v) {
    return v == 0 || v == 2 || v >= 100;
}
} // namespace

bool PlayerControls::Walk(CellStep step) {
    MapObject* body = IdleBody();
    if (body == nullptr || (step.x == 0 && step.y == 0)) {
        return false;
    }
    const Point2 target{body->currentGridPosition.x + step.x, body->currentGridPosition.y + step.y};
    if (!TapWouldMove(MapManager::Instance()->LayerGetOnMapManager(target))) {
        body->RotationObj(target); // a wall: the player turns to it, and Enter acts on what is there
        return false;
    }
    // As a tap one cell away: a person or a door there is reached and acted on.
    Player::Instance()->PlayerMove({step.x, step.y});
    return true;
}

void PlayerControls::Interact() {
    MapObject* body = IdleBody();
    if (body == nullptr) {
        return;
    }
    static constexpr CellStep AHEAD[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}}; // by facing 0 to 3
    const CellStep ahead = AHEAD[body->rotate >= 0 && body->rotate < 4 ? body->rotate : 3];
    const Point2 cell{body->currentGridPosition.x + ahead.x, body->currentGridPosition.y + ahead.y};
    // Someone or something stands there (or a door, the lift): what a tap on it does.
    if (MapManager::Instance()->LayerGetOnMapManager(cell) >= 100) {
        Player::Instance()->PlayerMove({ahead.x, ahead.y});
    }
}

void PlayerControls::AdvanceTalk() {
    // Exactly what a tap on the world does while an event runs.
    IMapEventHost::Current().RouteTouchToEvent();
}

void PlayerControls::OpenMenu() {
    if (UtilManager* u = UtilManager::Instance()) {
        u->PushOpenUI(); // refuses by itself during events and animations
    }
}

void PlayerControls::CloseMenu() {
    UtilManager* u = UtilManager::Instance();
    if (u == nullptr) {
        return;
    }
    using Ui = UtilManager::eUiStatus;
    // One step back, through the button a tap would press there.
    if (u->CheckStatus == UtilManager::eCheckStatus::Open) {
        u->PushCheckUI(0); // the cancel button
    } else if (u->SelectFloorPanelStatus != UtilManager::eSelectFloorPanelStatus::Close) {
        u->PushSelectFloorPanel(5); // the panel's close button
    } else if (u->UiStatus == Ui::OpenSavePanel) {
        u->PushOpenSavePanelUI();
    } else if (u->UiStatus == Ui::OpenLoadPanel) {
        u->PushOpenLoadPanelUI();
    } else if (u->UiStatus == Ui::OpenSlidePanel) {
        u->PushOpenUI();
    }
}

bool PlayerControls::TakeWorldTap() {
    if (!hidden_) {
        return false;
    }
    SetHidden(false);
    return true;
}

void PlayerControls::SetHidden(bool hidden) {
    // Hiding twice must not get past this point: the second pass would save an alpha of 0 as the
    // value to restore, and the window would stay invisible.
    if (hidden == hidden_) {
        return;
    }
    hidden_ = hidden;
    if (!hidden) {
        // Back to what the groups were, so an animated fade keeps its own value.
        for (const HiddenGroup& h : hiddenGroups_) {
            // A group may have been destroyed while hidden; its weak reference is then empty and
            // it is skipped.
            if (vz::CanvasGroup* g = h.group.Get()) {
                g->alpha = h.alpha;
                g->blocksRaycasts = h.blocksRaycasts;
            }
        }
        hiddenGroups_.clear();
        return;
    }
    std::vector<vz::GameObject*> shown;
    if (TalkManager* talk = TalkManager::Instance()) {
        shown.push_back(talk->textWindowCanvas.Get());
    }
    if (UtilManager* u = UtilManager::Instance(); u && u->menuButton.Get()) {
        shown.push_back(&u->menuButton.Get()->gameObject());
    }
    for (vz::GameObject* o : shown) {
        if (o == nullptr) {
            continue;
        }
        auto* group = o->GetComponent<vz::CanvasGroup>();
        if (group == nullptr) {
            // A group added here stays on the object afterwards; its initial values are what gets
            // saved and restored.
            group = o->AddComponent<vz::CanvasGroup>();
        }
        // The values have to be saved before the two assignments below overwrite them.
        hiddenGroups_.push_back({vz::WeakRef<vz::CanvasGroup>(group), group->alpha, group->blocksRaycasts});
        group->alpha = 0.0f;
        // Lets a tap on the invisible window fall through to the world, where TakeWorldTap brings
        // the window back.
        group->blocksRaycasts = false;
    }
}

void PlayerControls::Forward() {
    const PlayerSituation situation = Situation();
    TalkManager* talk = TalkManager::Instance();
    const bool talkShown = TalkCanBeForwarded(situation) && talk != nullptr;
    ReadPages& read = ReadPages::Current();
    // Skipping passes only pages read before, unless the settings let it pass all; a page never read
    // stops a skip turned on by Tab (Ctrl held skips again from the next read one).
    const bool pageRead =
        talkShown && (PlayerSettings::Current().skipUnread || read.Contains(talk->currentText));
    if (skipLatched_ &&
        (!TalkCanBeForwarded(situation) ? situation != PlayerSituation::EventWithoutTalk : !pageRead)) {
        skipLatched_ = false;
    }
    skipping_ = (Held({"Left Ctrl", "Right Ctrl"}) || skipLatched_) && talkShown && pageRead;
    // A page counts as read once the player leaves it after it was shown whole, not the moment it is
    // whole: a held Ctrl would pass it at once.
    const bool samePage = talkShown && talk->currentLine == wholeLine_ && talk->currentText == wholePage_;
    if (!wholePage_.empty() && !samePage) {
        read.Mark(wholePage_);
        wholePage_.clear();
    }
    if (talkShown && situation == PlayerSituation::TalkDone) {
        wholePage_ = talk->currentText;
        wholeLine_ = talk->currentLine;
    }
    if (!talkShown && read.Dirty()) {
        read.SaveIfDirty(); // once a talk is over, not on every page
    }
    const double now = vz::Time::time();
    if (!talkShown) {
        pageDoneAt_ = -1;
        return;
    }
    if (skipping_) {
        if (lastSkip_ < 0 || now - lastSkip_ >= SKIP_STEP_SECONDS - 1e-6) {
            lastSkip_ = now;
            if (situation == PlayerSituation::TalkRevealing) {
                talk->HurryReveal();
            } else {
                AdvanceTalk();
            }
        }
        return;
    }
    lastSkip_ = -1;
    if (situation != PlayerSituation::TalkDone) {
        pageDoneAt_ = -1;
        return;
    }
    // A new finished page starts its own wait.
    if (pageDoneAt_ < 0 || pageLine_ != talk->currentLine || pageText_ != talk->currentText) {
        pageDoneAt_ = now;
        pageLine_ = talk->currentLine;
        pageText_ = talk->currentText;
    }
    if (auto_ &&
        now - pageDoneAt_ >=
            AutoDelay(TalkText::Utf16Length(talk->currentText), PlayerSettings::Current().autoSpeed) - 1e-6) {
        pageDoneAt_ = -1;
        AdvanceTalk();
    }
}

void PlayerControls::UpdateIndicator() {
    std::string text;
    // Skipping takes precedence over auto-forward when both are on.
    if (skipping_) {
        text = LanguageFont::IsChinese() ? "快进 ▶▶" : "スキップ ▶▶";
    } else if (auto_) {
        text = LanguageFont::IsChinese() ? "自动 ▶" : "オート ▶";
    }
    // The finished text is compared, so a change of language also refreshes the label, while an
    // unchanged frame leaves it untouched.
    if (text == indicatorShown_) {
        return;
    }
    indicatorShown_ = text;
    if (vz::Text* t = indicator.Get()) {
        t->SetText(text);
        t->gameObject().SetActive(!text.empty());
    }
}
