// The title's start sequence, the save-slot captions, the fitting of the top button row, the age-rating
// badge and notice, and the table that binds the scene's buttons to operations.
#include "title/StartManager.h"

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/ScreenFitting.h"
#include "state/ConstUtil.h"
#include "state/CurrentState.h"
#include "state/DBManager.h"
#include "state/DataManager.h"
#include "state/LanguageTexts.h"
#include "state/ReloadMenuFlag.h"

#include <algorithm>
#include <exception>
#include <map>

// From here on Instance() finds this object; TitleKeyboardFocus does nothing while it returns
// null.
void StartManager::Awake() {
    instance_ = this;
}

void StartManager::OnDestroy() {
    // If another StartManager has put itself in instance_ meanwhile, its pointer must survive the
    // end of this one.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

// The order matters: the game state is read before the GameClear tests, the slots before their
// captions are written, and ContinueMusic is cleared after its last test. Each database read has
// its own try, so a failure is logged and the title still comes up with what CurrentState holds.
void StartManager::Start() {
    EnableEP();
    if (!isReloadMenu) {
        ShowBadge(true);
    }
    DBManager db;
    try {
        db.ReadGameState();
    } catch (const std::exception& e) {
        vz::Log::Error("title start: the game state could not be read: {}", e.what());
    }
    if (auto* config = ConfigButton.Get()) {
        config->gameObject().SetActive(false);
    }
    CurrentState::IsNewGame = false;
    if (auto* staging = stagingObj.Get()) {
        // The same trigger with which MoveSceneCoroutine brings the title back after a failed
        // load.
        staging->SetTrigger("FadeOut_Black2");
    }
    SoundManager* sound = SoundManager::Instance();
    // With ContinueMusic set, both this set-up and the StartBGM further down are skipped, so a
    // piece that is already playing is not interrupted.
    if (!CurrentState::ContinueMusic && sound) {
        sound->InitializeSoundManager(0);
    }
    try {
        db.LoadSaveSlotTextData();
    } catch (const std::exception& e) {
        vz::Log::Error("title start: the save slots could not be read: {}", e.what());
    }
    // Must follow LoadSaveSlotTextData. OpenPanel calls it again each time the load panel opens,
    // so the captions follow later changes of the slots.
    UpdateSaveSlotText();
    if (vz::GameObject* version = UnderMainUI("Version")) {
        if (auto* text = version->GetComponent<vz::Text>()) {
            text->SetText(std::string("Ver ") + ConstUtil::Game::APP_VER);
        }
    }
    ScreenFitting::AdjustmentSize();
    ScreenFitting::FitFontSizeToScreenSize();
    FitButtonLineWidhtSize();
    // Switches the side-story entry on and has no opposite branch: without a cleared game the
    // objects keep the state the scene gives them.
    if (CurrentState::GameClear) {
        for (auto* o : {SideStoryButton.Get(), SideStoryLine.Get()}) {
            if (o) {
                o->SetActive(true);
            }
        }
    }
    if (!CurrentState::ContinueMusic && sound) {
        sound->StartBGM(TITLE_MUSIC, 0, true);
    }
    // Good for one title start: whoever wants the music carried over has to set it again before
    // the next one.
    CurrentState::ContinueMusic = false;
    if (CurrentState::GameClear) {
        if (auto* entry = UnderMainUI("OtherMenu/OtherMenuPanel/RightUpButton")) {
            vz::GameObject::Destroy(entry);
        }
    }
    if (CurrentState::SS) {
        SideStoryPanelOnStart();
    }
    CurrentState::SS = false;
}

// Goes by slot number, not by list length: a text list shorter than SLOT_COUNT, or an entry whose
// object is gone, gives null and that caption is skipped.
void StartManager::UpdateSaveSlotText() {
    for (size_t i = 0; i < SLOT_COUNT; ++i) {
        vz::Text* title = i < SavePanelSlotTitle.size() ? SavePanelSlotTitle[i].Get() : nullptr;
        vz::Text* date = i < SavePanelSlotDate.size() ? SavePanelSlotDate[i].Get() : nullptr;
        if (CurrentState::SaveSlotUse[i]) {
            if (title) {
                title->SetText(CurrentState::SaveSlotTitle[i]);
            }
            if (date) {
                date->SetText(CurrentState::SaveSlotDate[i]);
            }
        } else if (title) {
            // An unused slot still gets a title text, so that it reads as empty; its date text is
            // not touched here.
            title->SetText(LanguageTexts::EmptySlot());
            if (auto* rect = title->gameObject().GetComponent<vz::RectTransform>()) {
                rect->SetAnchorMin({0.1f, 0.1f});
            }
        }
    }
}

// Shifts the button row and its underline to the left on wide screens, in proportion to the screen
// ratio. Up to 9.1 the scene's own anchors stay.
void StartManager::FitButtonLineWidhtSize() {
    const float r = CurrentState::screenRatio;
    if (r <= 9.1f) {
        return;
    }
    // Runs from about 0.03 just above 9.1 to 1 at a ratio of 12, where the min stops it. A ratio
    // of 10.5 gives t = 0.5 and so anchors of 0.425 and 0.34; from 12 on they stay at 0.35 and
    // 0.28.
    const float t = std::min(r - 9.0f, 3.0f) / 3.0f;
    auto moveAnchorX = [this](const char* path, float x) {
        vz::GameObject* o = UnderMainUI(path);
        if (auto* rect = o ? o->GetComponent<vz::RectTransform>() : nullptr) {
            // Passes the present y back in, because the setter takes both coordinates and the
            // height must not change.
            rect->SetAnchorMin({x, rect->anchorMin().y});
        }
    };
    moveAnchorX("TopButtonObj", 0.5f - 0.15f * t);
    moveAnchorX("MapUnderLine", 0.4f - 0.12f * t);
}

// Takes the menu entries away while the notice is up; oncloseCadpa has to bring back what is
// hidden here.
void StartManager::onclickCadpa() {
    if (auto* panel = CadpaPanel.Get()) {
        panel->SetActive(true);
    }
    for (auto* o : {GameMenuButton.Get(), SideStoryButton.Get(), GameMenuLine.Get()}) {
        if (o) {
            o->SetActive(false);
        }
    }
}

void StartManager::oncloseCadpa() {
    if (auto* panel = CadpaPanel.Get()) {
        panel->SetActive(false);
    }
    for (auto* o : {GameMenuButton.Get(), GameMenuLine.Get()}) {
        if (o) {
            o->SetActive(true);
        }
    }
    // Start shows this button for a cleared game, so the same condition applies here; without it,
    // closing the notice would reveal the side stories early.
    if (auto* button = SideStoryButton.Get(); button && CurrentState::GameClear) {
        button->SetActive(true);
    }
}

void StartManager::ShowBadge(bool shown) {
    if (auto* badge = Cadpa.Get()) {
        badge->SetActive(shown);
    }
}

// Reports the badge's own switch, the one ShowBadge sets; a scene without a badge gives false.
bool StartManager::BadgeShown() const {
    const vz::GameObject* badge = Cadpa.Get();
    return badge && badge->activeSelf();
}

bool StartManager::SideStoryButtonShown() const {
    const vz::GameObject* button = SideStoryButton.Get();
    return button && button->activeSelf();
}

// The path is relative to MainUI, with a slash between levels. Null means that MainUI is gone or
// nothing lies there, and callers have to test for it.
vz::GameObject* StartManager::UnderMainUI(const std::string& path) const {
    vz::GameObject* root = MainUI.Get();
    return root ? root->FindChild(path) : nullptr;
}

vz::Animator* StartManager::MainAnimator() const {
    vz::GameObject* root = MainUI.Get();
    return root ? root->GetComponent<vz::Animator>() : nullptr;
}

// Without an animator nothing is shown, but the panel coroutines still wait their seconds and
// change UiStatus, so the state machine does not depend on the animation.
void StartManager::SetFlag(const char* name, bool value) const {
    if (vz::Animator* animator = MainAnimator()) {
        animator->SetBool(name, value);
    }
}

void StartManager::ButtonSE(int number) {
    if (auto* sound = SoundManager::Instance()) {
        sound->ButtonSE(number);
    }
}

// Just the exact value "CH" selects the Chinese texts; anything else, an empty value included,
// gives the Japanese ones.
bool StartManager::Chinese() {
    return DataManager::LoadDataOnDLC.Language == "CH";
}

namespace {

using Operation = std::function<void(StartManager&, int)>;

// Every operation a title button may name in the scene file.
const std::map<std::string, Operation>& Operations() {
    // Built at the first call and shared afterwards. The keys are matched letter for letter with
    // the names in the scene file, so "OpenCofig" and "PushOpneCreditButton" must keep their
    // spelling unless the scene changes with them. Entries that ignore the int work with any
    // argument. AskQuit has no entry, so a scene button cannot name it.
    static const std::map<std::string, Operation> table = {
        {"PushStartGame", [](StartManager& s, int) { s.PushStartGame(); }},
        {"PushOpenLoadPanel", [](StartManager& s, int) { s.PushOpenLoadPanel(); }},
        {"PushLoadGame", [](StartManager& s, int i) { s.PushLoadGame(i); }},
        {"PushOpenMenuPanel", [](StartManager& s, int) { s.PushOpenMenuPanel(); }},
        {"PushOpenSideStoryPanel", [](StartManager& s, int) { s.PushOpenSideStoryPanel(); }},
        {"PushClosePanel", [](StartManager& s, int) { s.PushClosePanel(); }},
        {"onclickCadpa", [](StartManager& s, int) { s.onclickCadpa(); }},
        {"oncloseCadpa", [](StartManager& s, int) { s.oncloseCadpa(); }},
        {"HideAndViewUibutton", [](StartManager& s, int i) { s.HideAndViewUibutton(i); }},
        {"OpenMailer", [](StartManager& s, int) { s.OpenMailer(); }},
        {"OpenUrl", [](StartManager& s, int) { s.OpenUrl(); }},
        {"OpenUrl2", [](StartManager& s, int) { s.OpenUrl2(); }},
        {"OpenCofig", [](StartManager& s, int) { s.OpenCofig(); }},
        {"QuitGame", [](StartManager& s, int) { s.QuitGame(); }},
        {"PushOpneCreditButton", [](StartManager& s, int) { s.PushOpneCreditButton(); }},
        {"PushEPSSGame", [](StartManager& s, int section) { s.PushEPSSGame(section); }},
        {"PushOpenSoundMode", [](StartManager& s, int) { s.PushOpenSoundMode(); }},
        {"SoundModeButton", [](StartManager& s, int i) { s.SoundModeButton(i); }},
        {"PushOpenEncyclopedia", [](StartManager& s, int) { s.PushOpenEncyclopedia(); }},
        {"ClearGame", [](StartManager& s, int) { s.ClearGame(); }},
        {"ChangeLanguage", [](StartManager& s, int) { s.ChangeLanguage(); }},
        {"PushReviewPanelLeftButton", [](StartManager& s, int) { s.PushReviewPanelLeftButton(); }},
        {"PushReviewPanelRightButton", [](StartManager& s, int) { s.PushReviewPanelRightButton(); }},
        {"PushReviewPanelBackground", [](StartManager& s, int) { s.PushReviewPanelBackground(); }},
        {"PushTwitterShareButton", [](StartManager& s, int) { s.PushTwitterShareButton(); }},
        {"PushOtherShareButton", [](StartManager& s, int) { s.PushOtherShareButton(); }},
    };
    return table;
}

} // namespace

// Checks a name without running anything, so that a binding can be tested before it is pressed.
bool StartManager::IsOperation(const std::string& name) {
    return Operations().count(name) != 0;
}

// True says that the name is known, not that the press had an effect: Call("PushLoadGame", 9)
// returns true although PushLoadGame drops slot 9, beyond SLOT_COUNT.
bool StartManager::Call(const std::string& name, int argument) {
    auto it = Operations().find(name);
    if (it == Operations().end()) {
        return false;
    }
    it->second(*this, argument);
    return true;
}
