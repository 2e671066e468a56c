// The sound mode and the encyclopedia over the side-story panel, and the two-button dialog that asks
// for the cleared state, the language, the encyclopedia's spoilers and (on this build) quitting.
#include "title/StartManager.h"

#include "audio/MusicTable.h"
#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "state/CurrentState.h"
#include "state/DBManager.h"
#include "state/DataManager.h"

#include <exception>

namespace {

// A null root, a path that finds nothing and an object without a Text all end in no change, so
// callers can pass a MainUI or ReviewMenu that is gone without testing it first.
void SetTextAt(vz::GameObject* root, const char* path, const std::string& value) {
    vz::GameObject* o = root ? root->FindChild(path) : nullptr;
    if (auto* text = o ? o->GetComponent<vz::Text>() : nullptr) {
        text->SetText(value);
    }
}

} // namespace

// The state is tested here so that a dropped press stays silent; the coroutine tests it again
// before it takes the state over.
void StartManager::PushOpenSoundMode() {
    if (UiStatus != eUiStatus::OpenSideStoryPanel) {
        return;
    }
    ButtonSE(2);
    StartCoroutine(PushOpenSoundModeCoroutine(), "PushOpenSoundModeCoroutine");
}

vz::Task StartManager::PushOpenSoundModeCoroutine() {
    if (UiStatus != eUiStatus::OpenSideStoryPanel) {
        co_return;
    }
    UiStatus = eUiStatus::Running;
    SetFlag("OpenSoundMode", true);
    co_await vz::WaitForSeconds{SUB_PANEL_SECONDS};
    // This value is what PushClosePanelCoroutine looks up in its table to lower the same flag and
    // return to the side-story panel.
    UiStatus = eUiStatus::OpenSoundMode;
}

// i is the music number counted from 1, the table rows count from 0: number 1 reads row 0 and
// number COUNT reads row COUNT - 1. Other numbers are dropped before anything is indexed.
void StartManager::SoundModeButton(int i) {
    namespace BGM = ConstUtil::BGM;
    if (i < 1 || i > BGM::COUNT) {
        return;
    }
    const auto row = static_cast<size_t>(i - 1);
    vz::GameObject* root = MainUI.Get();
    SetTextAt(root, "MusicPanel/Body/Artist/Text2", BGM::BGM_ARTIST[row]);
    SetTextAt(root, "MusicPanel/Body/Title/Text2", BGM::BGM_TITLE[row]);
    // The cast turns a negative licence index into a huge one, so the single comparison with
    // size() below covers both ends of the range; an index without a string clears the field.
    const auto licence = static_cast<size_t>(BGM::BGM_LICENSE_INT[row]);
    SetTextAt(root, "MusicPanel/Body/License/Text",
              licence < BGM::BGM_LICENSE_STRING.size() ? BGM::BGM_LICENSE_STRING[licence] : std::string());
    if (auto* sound = SoundManager::Instance()) {
        sound->StopBGM(0, false);
        // The sound manager gets the music number i, not the zero-based row used for the texts.
        sound->StartBGM(i, 0, false);
    }
}

// Until the spoiler question has been answered with yes, the press leads to the two-button dialog
// instead of the panel. ConfirmEncyclopediaCoroutine then sets the flag tested here and opens the
// panel itself.
void StartManager::PushOpenEncyclopedia() {
    if (UiStatus != eUiStatus::OpenSideStoryPanel) {
        return;
    }
    if (DataManager::LoadDataOnDLC.ChackEncyclopedia) {
        ButtonSE(2);
        StartCoroutine(PushOpenEncyclopediaCoroutine(), "PushOpenEncyclopediaCoroutine");
    } else {
        // Has to be set before the dialog's coroutine runs, since that takes its texts from
        // RevStatus.
        RevStatus = eRevStatus::ChackEncyclopedia;
        StartCoroutine(ViewReviewPanelCoroutine(), "ViewReviewPanelCoroutine");
    }
}

vz::Task StartManager::PushOpenEncyclopediaCoroutine() {
    // ConfirmEncyclopediaCoroutine starts this without going through PushOpenEncyclopedia, so the
    // state has to be tested here as well.
    if (UiStatus != eUiStatus::OpenSideStoryPanel) {
        co_return;
    }
    UiStatus = eUiStatus::Running;
    SetFlag("OpenEncyclopedia", true);
    co_await vz::WaitForSeconds{SUB_PANEL_SECONDS};
    UiStatus = eUiStatus::OpenEncyclopedia;
}

// Asks the question and changes nothing yet; the state is written in PushReviewPanelLeftButton
// once the player agrees.
void StartManager::ClearGame() {
    if (UiStatus == eUiStatus::Running) {
        return;
    }
    ButtonSE(1);
    StartReview(eRevStatus::GameClear);
}

void StartManager::ChangeLanguage() {
    if (UiStatus == eUiStatus::Running) {
        return;
    }
    ButtonSE(1);
    StartReview(eRevStatus::Language);
}

// Stricter than the menu's two questions, which refuse just Running: with a panel open, quitting
// is not offered.
void StartManager::AskQuit() {
    if (UiStatus != eUiStatus::Close) {
        return;
    }
    ButtonSE(1);
    StartReview(eRevStatus::Quit);
}

// The question travels in RevStatus, not as an argument: the dialog's texts, its buttons and its
// dismissal all read it from there, so it is stored before the coroutine starts.
void StartManager::StartReview(eRevStatus status) {
    RevStatus = status;
    StartCoroutine(ViewReviewPanelCoroutine(), "ViewReviewPanelCoroutine");
}

vz::Task StartManager::ViewReviewPanelCoroutine() {
    UiStatus = eUiStatus::Running;
    if (auto* dialog = ReviewMenu.Get()) {
        dialog->SetActive(true);
    }
    SetFlag("reviewMenu", true);
    UpdateReviewPanelText();
    // Kept apart from Running, which other animations use too: TitleKeyboardFocus needs to know
    // that it is this dialog coming in, to hold back an Escape until it stands.
    reviewOpening_ = true;
    co_await vz::WaitForSeconds{DIALOG_SECONDS};
    reviewOpening_ = false;
    // The dialog now stands although the state says Close. Its buttons refuse just Running, so
    // this is what lets them work; code that must know whether the dialog is up has to look at
    // ReviewMenu, as HandleEscape does.
    UiStatus = eUiStatus::Close;
}

StartManager::DialogTexts StartManager::ReviewTexts(eRevStatus status, bool chinese) {
    switch (status) {
    case eRevStatus::GameClear:
        return chinese
                   ? DialogTexts{"使游戏进入通关后的状态\n本操作一旦实施便无法恢复", "进入通关后\n状态",
                                 "取消"}
                   : DialogTexts{"ゲームをクリア済の状態にします\n\nこの操作は一度行うと\n元には戻せません",
                                 "クリア済の\n状態にする", "キャンセル"};
    // The captions keep their sides in both languages because the handlers are fixed: left stores
    // "JP", right stores "CH". Swapping them here would select the wrong language.
    case eRevStatus::Language:
        return chinese ? DialogTexts{"更改游戏内语言\n存档内的语言无法更改", "日语", "中文"}
                       : DialogTexts{"ゲーム内の言語を変更します\n\nセーブデータ内の言語は\n変更されません",
                                     "日本語", "中文"};
    case eRevStatus::ChackEncyclopedia:
        return chinese
                   ? DialogTexts{"名词辞典中包含与通关后章节有关的重要信息（剧透），请注意。", "查看", "不看"}
                   : DialogTexts{
                         "用語辞典にはクリア後エピソードに含まれる内容（ネタバレ）があります、注意して下さい",
                         "見る", "見ない"};
    case eRevStatus::Quit:
        return chinese ? DialogTexts{"要退出游戏吗？", "退出", "取消"}
                       : DialogTexts{"ゲームを終了しますか？", "終了する", "キャンセル"};
    // Named instead of covered by a default, so that a compiler can warn when a new question has
    // no texts. Close itself yields three empty strings.
    case eRevStatus::Close:
        break;
    }
    return {};
}

void StartManager::UpdateReviewPanelText() {
    if (RevStatus == eRevStatus::Close) {
        return;
    }
    const DialogTexts texts = ReviewTexts(RevStatus, Chinese());
    vz::GameObject* dialog = ReviewMenu.Get();
    SetTextAt(dialog, "ReviewPanel/TitleText", texts.question);
    SetTextAt(dialog, "ReviewPanel/LeftButton/ButtonText", texts.left);
    SetTextAt(dialog, "ReviewPanel/RightButton/ButtonText", texts.right);
}

void StartManager::PushReviewPanelLeftButton() {
    if (UiStatus == eUiStatus::Running) {
        return;
    }
    // Taken before the switch so that a second press is dropped. The two reloading answers leave
    // it at Running through the fade, until the new title scene replaces this object.
    UiStatus = eUiStatus::Running;
    ButtonSE(1);
    switch (RevStatus) {
    case eRevStatus::GameClear:
        try {
            // If the first write throws, the second is not tried; the failure is logged and the
            // title reloads all the same.
            DBManager db;
            db.WriteGameState(0, 1);
            db.WriteGameState(2, 1);
        } catch (const std::exception& e) {
            vz::Log::Error("title: the cleared state could not be written: {}", e.what());
        }
        // FadeOutForSceneChange stops the music, so the reloaded title must start it anew; with
        // true, its Start would skip both the sound set-up and TITLE_MUSIC.
        CurrentState::ContinueMusic = false;
        ReloadTitle();
        break;
    case eRevStatus::Language:
        DataManager::LoadDataOnDLC.Language = "JP";
        CurrentState::ContinueMusic = false;
        ReloadTitle();
        break;
    case eRevStatus::ChackEncyclopedia:
        StartCoroutine(ConfirmEncyclopediaCoroutine(), "PushReviewPanelLeftButtonCoroutine");
        break;
    case eRevStatus::Quit:
        QuitGame();
        break;
    case eRevStatus::Close:
        // No question was open, so the Running set above is taken back; left in place, it would
        // make the title drop later presses.
        UiStatus = eUiStatus::Close;
        break;
    }
}

void StartManager::PushReviewPanelRightButton() {
    if (UiStatus == eUiStatus::Running) {
        return;
    }
    if (RevStatus != eRevStatus::Language) {
        PushReviewPanelBackground(); // "cancel", "not now" and "no" dismiss as the background does
        return;
    }
    UiStatus = eUiStatus::Running;
    ButtonSE(1);
    DataManager::LoadDataOnDLC.Language = "CH";
    CurrentState::ContinueMusic = false;
    ReloadTitle();
}

void StartManager::PushReviewPanelBackground() {
    if (UiStatus == eUiStatus::Running) {
        return;
    }
    UiStatus = eUiStatus::Running;
    ButtonSE(1);
    // Back to where the question was asked; the menu's questions are forgotten.
    const bool encyclopedia = RevStatus == eRevStatus::ChackEncyclopedia;
    // Worked out now because RevStatus may be reset by the coroutine. A dismissed language
    // question gives OpenMenuPanel and is forgotten; the encyclopedia's gives OpenSideStoryPanel
    // and RevStatus stays as it is.
    const eUiStatus after = encyclopedia                    ? eUiStatus::OpenSideStoryPanel
                            : RevStatus == eRevStatus::Quit ? eUiStatus::Close
                                                            : eUiStatus::OpenMenuPanel;
    StartCoroutine(DismissReviewPanelCoroutine(after, !encyclopedia), "DismissReviewPanelCoroutine");
}

// The dialog is switched off after the wait, since doing it at once would cut its closing
// animation short. The state stays Running until then, so no button can act on the old question.
vz::Task StartManager::DismissReviewPanelCoroutine(eUiStatus after, bool resetQuestion) {
    SetFlag("reviewMenu", false);
    co_await vz::WaitForSeconds{DIALOG_SECONDS};
    if (auto* dialog = ReviewMenu.Get()) {
        dialog->SetActive(false);
    }
    UiStatus = after;
    if (resetQuestion) {
        RevStatus = eRevStatus::Close;
    }
}

vz::Task StartManager::ConfirmEncyclopediaCoroutine() {
    SetFlag("reviewMenu", false);
    DataManager::LoadDataOnDLC.ChackEncyclopedia = true;
    // Saved before the wait, so the answer is already stored if the title goes away during the
    // closing animation.
    DataManager::SaveCurrentData();
    co_await vz::WaitForSeconds{DIALOG_SECONDS};
    if (auto* dialog = ReviewMenu.Get()) {
        dialog->SetActive(false);
    }
    // PushOpenEncyclopediaCoroutine refuses any other state, so this has to come before it is
    // started.
    UiStatus = eUiStatus::OpenSideStoryPanel;
    StartCoroutine(PushOpenEncyclopediaCoroutine(), "PushOpenEncyclopediaCoroutine");
}

void StartManager::PushTwitterShareButton() {
    ButtonSE(1);
}

void StartManager::PushOtherShareButton() {
    ButtonSE(1);
}
