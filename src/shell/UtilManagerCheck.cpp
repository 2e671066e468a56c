// The check dialog every save, load and quit goes through, and the OK actions behind it.
#include "shell/UtilManager.h"

#include "dialogue/TalkManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "map/MapManager.h"
#include "shell/GameEvents.h"
#include "state/CurrentState.h"
#include "state/DBManager.h"
#include "state/DataManager.h"
#include "state/ReloadMenuFlag.h"

#include <exception>

// Runs the check dialog as a small state machine on CheckStatus. PushCheckUI filters a press by
// event and panel state, then starts PushCheckUICoroutine, which opens a closed dialog or closes
// an open one. Opening stores the OK action in PushOKButtonCallback, and PushOKButton takes it out
// and runs it; with no action stored, OK simply closes the dialog. Running marks an animation or a
// scene move in progress and makes OK presses drop. The window-close question shares the dialog,
// but quitGameAsked_ marks it and changes how both handlers answer.
std::string UtilManager::QuestionText(eQuestion question) {
    const bool chinese = DataManager::LoadDataOnDLC.Language == "CH";
    switch (question) {
    case eQuestion::Quit:
        return chinese ? "正在结束游戏" : "終了します";
    case eQuestion::Save:
        return chinese ? "正在存储" : "セーブします";
    case eQuestion::Load:
        return chinese ? "正在读取" : "ロードします";
    case eQuestion::TitleCallSave:
        return chinese ? "存储目前的进度" : "ここまでをセーブします";
    case eQuestion::QuitGame:
        return chinese ? "要退出游戏吗？\n未存储的进度将会丢失"
                       : "ゲームを終了しますか？\nセーブしていない進行は失われます";
    }
    return {};
}

// The first line comes from the kind of operation and the second from the cause; Other adds no
// second line. A save on a full disk in Japanese gives "セーブできませんでした", a line break, then
// "空き容量が足りません".
std::string UtilManager::FailureText(bool load, eStorageFailure failure) {
    const bool chinese = DataManager::LoadDataOnDLC.Language == "CH";
    std::string text = load ? (chinese ? "读取失败" : "ロードできませんでした")
                            : (chinese ? "存储失败" : "セーブできませんでした");
    switch (failure) {
    case eStorageFailure::DiskFull:
        text += chinese ? "\n存储空间不足" : "\n空き容量が足りません";
        break;
    case eStorageFailure::ReadOnly:
        text += chinese ? "\n无法写入存档" : "\nデータを書き込めません";
        break;
    case eStorageFailure::Busy:
        text += chinese ? "\n其他程序正在使用存档" : "\nほかのプログラムがデータを使っています";
        break;
    case eStorageFailure::Other:
        break;
    }
    return text;
}

void UtilManager::ShowFailure(const std::string& text) {
    if (auto* label = CheckPanelText.Get()) {
        label->SetText(text);
    }
    // With no action left, the next OK falls into PushOKButton's closing branch instead of
    // repeating the save or load.
    PushOKButtonCallback = nullptr;
    CheckStatus = eCheckStatus::Open;
}

void UtilManager::SetQuestion(eQuestion question) {
    if (auto* text = CheckPanelText.Get()) {
        text->SetText(QuestionText(question));
    }
}

// Returns true only when it has taken over the dialog. A save, load or quit question already in
// progress, or a quit question still unanswered, makes it return false.
bool UtilManager::AskQuitGame() {
    if (CheckStatus != eCheckStatus::Close || quitGameAsked_) {
        return false;
    }
    // Set before the coroutine starts, so a second close request and both button handlers see the
    // pending question at once.
    quitGameAsked_ = true;
    StartCoroutine(AskQuitGameCoroutine(), "AskQuitGameCoroutine");
    return true;
}

vz::Task UtilManager::AskQuitGameCoroutine() {
    SetQuestion(eQuestion::QuitGame);
    PushOKButtonCallback = [] { vz::Application::Quit(); };
    CheckStatus = eCheckStatus::Running;
    SetShown(BackColorImage_CheckPanel, true);
    SetBool(CheckPanel, "openCheckPanel", true);
    co_await vz::WaitForSeconds{CHECK_OPEN_SECONDS};
    CheckStatus = eCheckStatus::Open;
}

void UtilManager::PushCheckUI(int i) {
    // The quit question of a closed window is answered in any situation, an event running or not.
    if (quitGameAsked_) {
        if (CheckStatus == eCheckStatus::Open) {
            // Cleared before closing, so the next dialog follows the normal rules. The window can
            // ask again only once the closing animation has brought CheckStatus back to Close.
            quitGameAsked_ = false;
            ButtonSE(1);
            StartCoroutine(PushCheckUICoroutine(i), "PushCheckUICoroutine");
        }
        return;
    }
    const bool eventRunning = IGameEvents::Current().IsEventRunning();
    const bool busy = CheckStatus == eCheckStatus::Running || UiStatus == eUiStatus::Running;
    // With SS set, a press is accepted although an event is running; without it, the branch below
    // drops the press. A title-call state other than Normal also goes to the branch below.
    if (eventRunning && TitleCallStatus == eTitleCallStatus::Normal && CurrentState::SS) {
        if (busy) {
            return;
        }
    } else {
        if (eventRunning && TitleCallStatus == eTitleCallStatus::Normal) {
            return;
        }
        if (TitleCallStatus == eTitleCallStatus::Select) {
            // While the title-call offer is up, this button means declining it. The callback is
            // emptied before it runs, so a second press finds nothing to call.
            if (auto cancel = std::exchange(PushCancelButtonCallback, nullptr)) {
                cancel();
            }
            return;
        }
        if (busy) {
            return;
        }
        // The automatic slot cannot be saved into by hand.
        if (UiStatus == eUiStatus::OpenSavePanel && i == AUTO_SAVE_SLOT) {
            return;
        }
    }
    ButtonSE(1);
    StartCoroutine(PushCheckUICoroutine(i), "PushCheckUICoroutine");
}

// Toggles the dialog: Open closes it, Close opens it, and Running does nothing. The argument
// matters only when opening, where -1 asks about quitting and other values are the slot for the
// open panel, so callers that just want to close pass 0.
vz::Task UtilManager::PushCheckUICoroutine(int i) {
    if (CheckStatus == eCheckStatus::Open) {
        CheckStatus = eCheckStatus::Running;
        SetBool(CheckPanel, "openCheckPanel", false);
        co_await vz::WaitForSeconds{PANEL_SECONDS};
        // The backdrop goes only after the closing animation's 0.41 seconds, and the status turns
        // to Close last, so no new question can open halfway.
        SetShown(BackColorImage_CheckPanel, false);
        PushOKButtonCallback = nullptr;
        CheckStatus = eCheckStatus::Close;
    } else if (CheckStatus == eCheckStatus::Close) {
        if (i == -1) {
            SetQuestion(eQuestion::Quit);
            PushOKButtonCallback = [this] { QuitToTitle(); };
        } else if (UiStatus == eUiStatus::OpenSavePanel) {
            SetQuestion(eQuestion::Save);
            // The slot number is captured by value because the action runs on a later press, after
            // this coroutine has finished.
            PushOKButtonCallback = [this, i] { SaveIntoSlot(i); };
        } else if (UiStatus == eUiStatus::OpenLoadPanel) {
            SetQuestion(eQuestion::Load);
            PushOKButtonCallback = [this, i] { LoadSlot(i); };
        }
        CheckStatus = eCheckStatus::Running;
        SetShown(BackColorImage_CheckPanel, true);
        SetBool(CheckPanel, "openCheckPanel", true);
        co_await vz::WaitForSeconds{CHECK_OPEN_SECONDS};
        CheckStatus = eCheckStatus::Open;
    }
}

void UtilManager::PushOKButton() {
    if (CheckStatus == eCheckStatus::Running) {
        return;
    }
    if (quitGameAsked_) {
        ButtonSE(1);
        // The action is moved out before the call, since it may itself set the dialog's state or
        // callback, as ShowFailure does. quitGameAsked_ stays set here; only a cancel clears it.
        if (auto action = std::exchange(PushOKButtonCallback, nullptr)) {
            action();
        }
        return;
    }
    if (IGameEvents::Current().IsEventRunning() && TitleCallStatus == eTitleCallStatus::Normal &&
        !CurrentState::SS) {
        return;
    }
    ButtonSE(1);
    if (auto action = std::exchange(PushOKButtonCallback, nullptr)) {
        action();
    } else {
        StartCoroutine(PushCheckUICoroutine(0), "PushCheckUICoroutine");
    }
}

void UtilManager::QuitToTitle() {
    // Nothing sets this back to Open, so OK presses during the fade to the title are ignored.
    CheckStatus = eCheckStatus::Running;
    if (TalkManager* talk = TalkManager::Instance()) {
        if (auto* button = talk->ViewBackLogButton.Get()) {
            if (auto* animator = button->GetComponent<vz::Animator>()) {
                animator->SetBool("FadeIn", false);
            }
        }
    }
    isReloadMenu = true;
    StartCoroutine(MoveSceneCoroutine("Start"), "MoveSceneCoroutine");
}

void UtilManager::SaveIntoSlot(int i) {
    if (auto failure = WriteSlot(i, false)) {
        ShowFailure(FailureText(false, *failure));
        return;
    }
    // PushCheckUICoroutine closes the dialog only from Open; from Close it would ask a new
    // question.
    CheckStatus = eCheckStatus::Open;
    StartCoroutine(PushCheckUICoroutine(0), "PushCheckUICoroutine");
}

// An unused or out-of-range slot just closes the dialog. Otherwise the play position and the
// new-game flag are copied first, so a failed read can put both back before the message appears.
void UtilManager::LoadSlot(int i) {
    const bool used = i >= 0 && i < SLOT_COUNT && CurrentState::SaveSlotUse[static_cast<size_t>(i)];
    if (!used) {
        StartCoroutine(PushCheckUICoroutine(0), "PushCheckUICoroutine");
        return;
    }
    // The summary row is read first: a slot that cannot be read in full leaves the game as it was.
    const SaveData before = DataManager::LoadData;
    const bool wasNewGame = CurrentState::IsNewGame;
    std::optional<eStorageFailure> failure;
    try {
        // StartUp in the reloaded scene reads this flag; left true, it would reset the loaded
        // position and install a new game's section.
        CurrentState::IsNewGame = false;
        DBManager db(MapManager::Instance());
        if (!db.LoadSlot(i)) {
            failure = eStorageFailure::Other;
        }
    } catch (const std::exception& e) {
        vz::Log::Error("slot {} could not be loaded, the game goes on unchanged: {}", i, e.what());
        failure = StorageFailureOf(e);
    }
    if (failure) {
        DataManager::LoadData = before;
        CurrentState::IsNewGame = wasNewGame;
        ShowFailure(FailureText(true, *failure));
        return;
    }
    // Stays Running through the scene fade, so a second OK cannot start another load.
    CheckStatus = eCheckStatus::Running;
    StartCoroutine(MoveSceneCoroutine("Main"), "MoveSceneCoroutine");
}
