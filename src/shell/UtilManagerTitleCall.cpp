// The chapter-break save offer: asked through the check dialog; accepting opens the save panel until
// the player finishes, declining goes straight on with the title-call event.
#include "shell/UtilManager.h"

#include "dialogue/TalkManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "shell/GameEvents.h"
#include "state/DataManager.h"

// The interlude flag is raised before the offer appears. If a position is resumed with it set,
// StartUp skips the fade-in and runs the map's start event instead.
void UtilManager::StartTitleCallSaveMethod() {
    DataManager::LoadData.IsInterlude = true;
    if (TalkManager* talk = TalkManager::Instance()) {
        talk->ResetTalkPanel();
    }
    StartCoroutine(TitleCallOfferCoroutine(), "StartTitleCallSaveMethodCoroutine");
}

// The callbacks are in place before the dialog opens. The status is Running while it animates and
// becomes Open only after the wait, together with the Select state of the title call.
vz::Task UtilManager::TitleCallOfferCoroutine() {
    SetQuestion(eQuestion::TitleCallSave);
    PushOKButtonCallback = [this] { AcceptTitleCall(); };
    PushCancelButtonCallback = [this] { DeclineTitleCall(); };
    CheckStatus = eCheckStatus::Running;
    SetShown(BackColorImage_CheckPanel, true);
    SetBool(CheckPanel, "openCheckPanel", true);
    co_await vz::WaitForSeconds{TITLE_CALL_OFFER_SECONDS};
    TitleCallStatus = eTitleCallStatus::Select;
    CheckStatus = eCheckStatus::Open;
}

// Entering the TitleCall state is what later lets FinishTitleCallSaveMethod act. The cancel
// callback is dropped because the offer has been answered.
void UtilManager::AcceptTitleCall() {
    PushCancelButtonCallback = nullptr;
    TitleCallStatus = eTitleCallStatus::TitleCall;
    StartCoroutine(AcceptTitleCallCoroutine(), "AcceptTitleCallCoroutine");
}

vz::Task UtilManager::AcceptTitleCallCoroutine() {
    // Started and not awaited, so the check dialog closes while the save panel is opening.
    StartCoroutine(PushCheckUICoroutine(0), "PushCheckUICoroutine");
    UiStatus = eUiStatus::Running;
    SetBool(UIOpenPanel, "titleCall", true);
    co_await vz::WaitForSeconds{PANEL_SECONDS};
    SetShown(BackColorImage_TitleCall, true);
    // The save panel counts as open only now; during the animation the Running status makes the
    // finish button do nothing.
    UiStatus = eUiStatus::OpenSavePanel;
}

// Ends the interlude without a save panel. The states and the interlude flag are reset before
// AdditionalRunEventNode, so the next event starts with the title call already over.
void UtilManager::DeclineTitleCall() {
    StartCoroutine(PushCheckUICoroutine(0), "PushCheckUICoroutine");
    PushCancelButtonCallback = nullptr;
    TitleCallStatus = eTitleCallStatus::Normal;
    IGameEvents& events = IGameEvents::Current();
    events.HideChapterLogo();
    DataManager::LoadData.IsInterlude = false;
    events.AdditionalRunEventNode();
}

// Both the menu and the check dialog must be at rest, so a press during an animation or an
// unanswered question is dropped.
void UtilManager::FinishTitleCallSaveMethod() {
    // Only the title-call save panel has this button; anything else is a stray press.
    if (TitleCallStatus != eTitleCallStatus::TitleCall || UiStatus == eUiStatus::Running ||
        CheckStatus != eCheckStatus::Close) {
        return;
    }
    StartCoroutine(FinishTitleCallCoroutine(), "FinishTitleCallSaveMethodCoroutine");
}

vz::Task UtilManager::FinishTitleCallCoroutine() {
    // Set before the wait so that a second press is turned away while the panel closes.
    UiStatus = eUiStatus::Running;
    SetBool(UIOpenPanel, "titleCall", false);
    SetShown(BackColorImage_TitleCall, false);
    co_await vz::WaitForSeconds{PANEL_SECONDS};
    // From here the steps match DeclineTitleCall: both answers to the offer end with the logo
    // hidden, the interlude flag down and the event flow continued.
    UiStatus = eUiStatus::Close;
    TitleCallStatus = eTitleCallStatus::Normal;
    IGameEvents& events = IGameEvents::Current();
    events.HideChapterLogo();
    DataManager::LoadData.IsInterlude = false;
    events.AdditionalRunEventNode();
}
