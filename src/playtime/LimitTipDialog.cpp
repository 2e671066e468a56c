/*
 * Keeps track of one limit dialog and turns its button presses into account updates, listener
 * calls or handleExit. showLimitTipDialog creates the dialog, fills in its fields and calls
 * ApplyLayout, which picks the visible parts and sets forceQuitOnDismiss_ for PressQuit to read.
 * Awake has to come before that, because it stores the template's quit label. PressConfirm and
 * PressSwitch may hand over to the real-name dialog and finish in callbacks, which hold a weak
 * reference and check it before use.
 */
#include "playtime/LimitTipDialog.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "playtime/PTKRoot.h"
#include "playtime/PlayTimeCore.h"
#include "playtime/RealNameDialog.h"
#include "playtime/UserService.h"

namespace {

// Remembers the latest dialog without owning it, so Get can yield null once the dialog is gone.
vz::WeakRef<LimitTipDialog>& ShownTip() {
    static vz::WeakRef<LimitTipDialog> dialog;
    return dialog;
}

int& TipsMade() {
    static int counter = 0;
    return counter;
}

constexpr const char* NO_ANSWER = "无法完成实名认证，请确认网络情况并稍后重试。";

// A null result means no answer came, so the network text is shown. Otherwise the result's own msg
// wins, and withoutMessage stands in when msg is empty.
void ToastFailure(const RegisterResponseData* result, const char* withoutMessage) {
    PTKRoot* root = PTKRoot::GetInstance();
    if (!root) {
        return;
    }
    if (!result) {
        root->showToast(NO_ANSWER);
    } else if (!result->msg.empty()) {
        root->showToast(result->msg);
    } else {
        root->showToast(withoutMessage);
    }
}

void SetLabel(vz::GameObject* button, const std::string& text) {
    if (button) {
        if (auto* t = button->GetComponentInChildren<vz::Text>(true)) {
            t->SetText(text);
        }
    }
}

} // namespace

LimitTipDialog* LimitTipDialog::Current() {
    return OnScreen(ShownTip());
}

std::string LimitTipDialog::AccountLabel(int userType) {
    switch (userType) {
    case 0:
        return "未认证用户";
    case 1:
        return "8岁以下未成年用户";
    case 2:
        return "16岁以下未成年用户";
    case 3:
        return "18岁以下未成年用户";
    case 4:
        return "成年人用户";
    default:
        return "";
    }
}

// Type 0 defers to the age. Other types are used as they are, so type 2 with age 30 still gives
// "16岁以下未成年用户".
std::string LimitTipDialog::AccountLabelOf(int accountType, int age) {
    return AccountLabel(accountType == 0 ? UserService::getUserTypeByAge(age) : accountType);
}

LimitTipDialog* LimitTipDialog::showLimitTipDialog(e_DialogType type, int restrictType,
                                                   const std::string& title, const std::string& desc,
                                                   std::shared_ptr<IOnLimitDialogListener> listener) {
    if (LimitTipDialog* open = Current()) {
        // An open DEFAULT dialog gives way to the new one. It goes through dismiss(false), and its
        // listener is not called here.
        if (open->dialogType_ != e_DialogType::DEFAULT) {
            return nullptr; // a registration request, time notice or retry question is never replaced
        }
        open->dismiss(false);
    }
    PTKRoot* root = PTKRoot::GetInstance();
    auto* dialog =
        Create<LimitTipDialog>(root ? root->DialogLayer() : nullptr, PTKRoot::LIMIT_TIP_DIALOG_PREFAB,
                               "LimitTipDialog_" + std::to_string(++TipsMade()));
    if (!dialog) {
        return nullptr;
    }
    dialog->dialogType_ = type;
    dialog->restrictType_ = restrictType;
    dialog->title_ = title;
    dialog->content_ = desc;
    dialog->onResultListener_ = std::move(listener);
    if (auto* t = dialog->Part<vz::Text>("Panel/tv_title")) {
        t->SetText(title);
    }
    if (auto* t = dialog->Part<vz::Text>("Panel/tv_content")) {
        t->SetText(desc);
    }
    dialog->ApplyLayout();
    dialog->show();
    ShownTip() = dialog;
    return dialog;
}

void LimitTipDialog::forceClose() {
    // Looks at the stored reference rather than Current, so a dialog that is no longer on screen
    // is dismissed too. The reference is cleared in either case.
    if (LimitTipDialog* d = ShownTip().Get(); d && !d->gameObject().IsDestroyed()) {
        d->dismiss(false);
    }
    ShownTip() = nullptr;
}

void LimitTipDialog::Awake() {
    BaseDialog::Awake();
    if (vz::GameObject* quit = Child("Panel/Buttons/bt_tip_quit")) {
        // Kept because ApplyLayout overwrites this text; DEFAULT and TIME_LIMIT with restriction 1
        // put it back.
        if (auto* t = quit->GetComponentInChildren<vz::Text>(true)) {
            templateQuitLabel_ = t->text();
        }
        if (auto* b = quit->GetComponent<vz::Button>()) {
            b->AddListener([this] { PressQuit(); });
        }
    }
    if (auto* b = Part<vz::Button>("Panel/Buttons/bt_tip_confirm")) {
        b->AddListener([this] { PressConfirm(); });
    }
    if (auto* b = Part<vz::Button>("Panel/ll_auth_switch")) {
        b->AddListener([this] { PressSwitch(); });
    }
    if (vz::GameObject* bubble = Child("Panel/ll_bubble_popup")) {
        bubble->SetActive(false);
    }
    if (vz::GameObject* area = Child("Panel/ll_auth_switch")) {
        area->SetActive(false);
    }
}

// Needs all four parts: if one is missing, nothing changes and forceQuitOnDismiss_ keeps its
// value.
void LimitTipDialog::ApplyLayout() {
    vz::GameObject* confirm = Child("Panel/Buttons/bt_tip_confirm");
    vz::GameObject* quit = Child("Panel/Buttons/bt_tip_quit");
    vz::GameObject* hint = Child("Panel/ll_auth_tip");
    vz::GameObject* area = Child("Panel/ll_auth_switch");
    if (!confirm || !quit || !hint || !area) {
        return;
    }
    // Sets all the parts in one go, so each case has to state them all and nothing carries over
    // when PressSwitch applies the layout again.
    auto layout = [&](bool showConfirm, const std::string& confirmLabel, bool showQuit,
                      const std::string& quitLabel, bool showHint, bool showSwitch, bool quits) {
        confirm->SetActive(showConfirm);
        SetLabel(confirm, confirmLabel);
        quit->SetActive(showQuit);
        SetLabel(quit, quitLabel);
        hint->SetActive(showHint);
        area->SetActive(showSwitch);
        forceQuitOnDismiss_ = quits;
    };
    switch (dialogType_) {
    case e_DialogType::DEFAULT:
        layout(true, "确定", false, templateQuitLabel_, false, false, false);
        break;
    case e_DialogType::REAL_NAME_REGISTER:
        layout(true, "开始实名认证", true, "退出游戏", true, false, true);
        break;
    case e_DialogType::TIME_LIMIT:
        // Restriction 1 offers quitting or real-name authentication. For other values the quit
        // button just acknowledges the notice and closes it without handleExit, and the hint shows
        // for restriction 2.
        if (restrictType_ == 1) {
            layout(false, "", true, templateQuitLabel_, false, true, true);
        } else {
            layout(false, "", true, "我已了解", restrictType_ == 2, false, false);
        }
        break;
    case e_DialogType::LOGIN_RETRY:
        // Passes the hint's present state back in, so it stays as it was.
        layout(true, "重试", true, "退出", hint->activeSelf(), false, false);
        break;
    }
}

void LimitTipDialog::PressConfirm() {
    // A second press while the dialog is closing must not run the listener again.
    if (IsDismissing()) {
        return;
    }
    if (dialogType_ == e_DialogType::REAL_NAME_REGISTER) {
        // The dialog may be gone by the time a callback runs. The result callback reaches it
        // through self, while the other works from copies and can open a new dialog; the copied
        // shared_ptr keeps the listener alive until then.
        vz::WeakRef<LimitTipDialog> self(this);
        const auto type = dialogType_;
        const int restriction = restrictType_;
        const std::string title = title_;
        const std::string content = content_;
        auto listener = onResultListener_;
        RealNameDialog::openRealNameDialog(
            RealNameDialog::e_DialogStrictType::Cancelable,
            [self](bool isok, const RegisterResponseData* result) {
                LimitTipDialog* dialog = self.Get();
                // Failure shows a toast and leaves the limit dialog open, so the player can try
                // again.
                if (!isok || !result) {
                    ToastFailure(result, "无法完成实名认证，请检查证件号。");
                    return;
                }
                PlayTimeCore& core = PlayTimeCore::Instance();
                core.saveUserInfo();
                core.syncServerTime(result->srvTime);
                core.resetUserInfo(result->token, result->accountType, result->age);
                if (PTKRoot* root = PTKRoot::GetInstance()) {
                    root->showToast("实名认证成功，当前帐号为" +
                                    AccountLabelOf(result->accountType, result->age));
                }
                // The account data above is updated even if the dialog has gone; the listener is
                // called just when it still exists.
                if (dialog && dialog->onResultListener_) {
                    dialog->onResultListener_->onPositiveButtonClicked();
                }
                if (dialog) {
                    dialog->dismiss(true);
                }
            },
            [type, restriction, title, content, listener] {
                // Asks for this limit dialog again; while it is open this changes nothing.
                showLimitTipDialog(type, restriction, title, content, listener);
            });
        return;
    }
    if (onResultListener_) {
        onResultListener_->onPositiveButtonClicked();
    }
    // ApplyLayout hides the confirm button in this case, but PressConfirm is public and a direct
    // call still exits.
    if (dialogType_ == e_DialogType::TIME_LIMIT && restrictType_ == 1) {
        PlayTimeCore::Instance().handleExit();
    }
    dismiss(true);
}

void LimitTipDialog::PressQuit() {
    if (IsDismissing()) {
        return;
    }
    // handleExit comes before the listener here; PressConfirm has them the other way round.
    if (forceQuitOnDismiss_) {
        PlayTimeCore::Instance().handleExit();
    }
    if (onResultListener_) {
        onResultListener_->onNegativeButtonClicked();
    }
    dismiss(true);
}

void LimitTipDialog::PressSwitch() {
    if (IsDismissing()) {
        return;
    }
    vz::WeakRef<LimitTipDialog> self(this);
    RealNameDialog::openRealNameDialog(
        RealNameDialog::e_DialogStrictType::ByApi, [self](bool isok, const RegisterResponseData* result) {
            PTKRoot* root = PTKRoot::GetInstance();
            if (!isok || !result) {
                ToastFailure(result, "无法完成实名认证，请稍后重试。");
                return;
            }
            PlayTimeCore::Instance().resetUserInfo(result->token, result->accountType, result->age);
            const int labelType =
                result->accountType == 0 ? UserService::getUserTypeByAge(result->age) : result->accountType;
            LimitTipDialog* dialog = self.Get();
            // Both age and type must say adult. Type 4 with age 20 closes the dialog; type 3 with
            // age 20, or type 4 with age 16, takes the other branch, where the dialog stays open
            // and its layout is applied afresh.
            if (result->age >= 18 && labelType == 4) {
                if (root) {
                    root->showToast("实名认证成功，\n当前帐号为" + AccountLabel(labelType));
                }
                if (dialog) {
                    dialog->dismiss(true);
                }
            } else {
                if (root) {
                    root->showToast("实名认证成功。");
                }
                if (dialog) {
                    dialog->ApplyLayout();
                }
            }
        });
}
