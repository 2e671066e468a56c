/*
 * Runs the real-name form: it checks a name and an ID number locally, sends them to the
 * registration service and passes the outcome to the opener's callback. Awake connects the
 * buttons, and openRealNameDialog stores the mode and callbacks before Setup and show. The visible
 * wait layer is also the busy flag that blocks a second submission. Answers that arrive later
 * reach the dialog through a weak reference, since it may be gone by then.
 */
#include "playtime/RealNameDialog.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "playtime/CommonConfig.h"
#include "playtime/IdentityRules.h"
#include "playtime/PTKRoot.h"
#include "playtime/UnitUtils.h"

namespace {

vz::WeakRef<RealNameDialog>& ShownDialog() {
    static vz::WeakRef<RealNameDialog> dialog;
    return dialog;
}

int& DialogsMade() {
    static int counter = 0;
    return counter;
}

} // namespace

RealNameDialog* RealNameDialog::Current() {
    return OnScreen(ShownDialog());
}

RealNameDialog* RealNameDialog::openRealNameDialog(e_DialogStrictType strict, Callback listener,
                                                   BackPress back) {
    // One form at a time: the open one is dismissed first, and its result listener is not called
    // from here.
    if (RealNameDialog* open = Current()) {
        open->dismiss(false);
    }
    PTKRoot* root = PTKRoot::GetInstance();
    // The counter goes up before the name is built, so the first dialog is RealNameDialog_1, and a
    // failed creation still uses up a number.
    auto* dialog =
        Create<RealNameDialog>(root ? root->DialogLayer() : nullptr, PTKRoot::REAL_NAME_DIALOG_PREFAB,
                               "RealNameDialog_" + std::to_string(++DialogsMade()));
    if (!dialog) {
        return nullptr;
    }
    dialog->strict_ = strict;
    dialog->onResultListener_ = std::move(listener);
    dialog->backPressListener_ = std::move(back);
    // Must follow the three assignments above, because Setup chooses the visible buttons from
    // strict_ and backPressListener_.
    dialog->Setup();
    dialog->show();
    ShownDialog() = dialog;
    return dialog;
}

void RealNameDialog::Awake() {
    BaseDialog::Awake();
    if (auto* b = Part<vz::Button>("Panel/bt_sumbit")) {
        b->AddListener([this] { PressSubmit(); });
    }
    if (auto* b = Part<vz::Button>("Panel/bt_close")) {
        b->AddListener([this] { PressClose(); });
    }
    if (auto* b = Part<vz::Button>("Panel/bt_back")) {
        b->AddListener([this] { PressBack(); });
    }
}

void RealNameDialog::Setup() {
    if (vz::GameObject* wait = Child("m_waitLayer")) {
        wait->SetActive(false);
    }
    if (vz::GameObject* back = Child("Panel/bt_back")) {
        // Back and close are never shown together: a back listener shows back and hides close.
        // With NotCancelable and no back listener neither is shown.
        back->SetActive(static_cast<bool>(backPressListener_));
    }
    if (vz::GameObject* close = Child("Panel/bt_close")) {
        close->SetActive(strict_ != e_DialogStrictType::NotCancelable && !backPressListener_);
    }
    if (auto* tip = Part<vz::Text>("Panel/tv_tip")) {
        tip->SetText(TIP_TEXT);
    }
}

// Reads the busy state from the wait layer itself, so a prefab without that layer never counts as
// waiting.
bool RealNameDialog::IsWaiting() const {
    vz::GameObject* wait = gameObject().FindChild("m_waitLayer");
    return wait && wait->activeSelf();
}

void RealNameDialog::SetInputs(const std::string& name, const std::string& idNumber) {
    if (auto* f = Part<vz::InputField>("Panel/et_name")) {
        f->SetText(name);
    }
    if (auto* f = Part<vz::InputField>("Panel/et_identify")) {
        f->SetText(idNumber);
    }
}

// The result is null when there are no details to give, as after a plain close or a failed
// connection. The pointer may refer to a local of the caller, so a listener should copy what it
// wants to keep.
void RealNameDialog::Report(bool isok, const RegisterResponseData* result) {
    if (onResultListener_) {
        // The listener may open another dialog that replaces this one; keep it alive for the call.
        const Callback listener = onResultListener_;
        listener(isok, result);
    }
}

void RealNameDialog::PressBack() {
    if (IsDismissing()) {
        return;
    }
    if (backPressListener_) {
        const BackPress back = backPressListener_;
        back();
    }
    // Going back closes the form without calling Report; only the back listener hears of it.
    dismiss(true);
}

void RealNameDialog::PressClose() {
    if (IsDismissing()) {
        return;
    }
    // This mode asks for confirmation first and reports only if the player confirms. The other
    // modes report a null result and close at once.
    if (strict_ == e_DialogStrictType::ForceRealName) {
        vz::WeakRef<RealNameDialog> self(this);
        if (PTKRoot* root = PTKRoot::GetInstance()) {
            root->showAlertDialog(
                "", "确定不进行实名登记吗？", "不登记", "",
                [self] {
                    // The question can be answered after the form has gone or started to close;
                    // this test prevents a report from a dead form or a second one from a closing
                    // form.
                    if (RealNameDialog* d = self.Get(); d && !d->IsDismissing()) {
                        const RegisterResponseData cancelled =
                            RegisterResponseData::createErrorData("用户已取消");
                        d->Report(false, &cancelled);
                        d->dismiss(true);
                    }
                },
                [] {});
        }
        return;
    }
    Report(false, nullptr);
    dismiss(true);
}

void RealNameDialog::PressSubmit() {
    // Ignoring presses while an answer is pending keeps one form from sending two requests at
    // once.
    if (IsDismissing() || IsWaiting()) {
        return;
    }
    auto* nameField = Part<vz::InputField>("Panel/et_name");
    auto* idField = Part<vz::InputField>("Panel/et_identify");
    // The trimmed values are both checked and sent, so spaces around the input do not matter. A
    // missing field counts as empty text.
    const std::string name = IdentityRules::Trim(nameField ? nameField->text() : "");
    const std::string id = IdentityRules::Trim(idField ? idField->text() : "");
    if (IdentityRules::IsValidRealName(name) && UnitUtils::checkIdentify(id)) {
        Send(name, id);
    } else if (PTKRoot* root = PTKRoot::GetInstance()) {
        root->showToast(INVALID_INPUT);
    }
}

void RealNameDialog::Send(const std::string& name, const std::string& idNumber) {
    // Shown before the request goes out, so IsWaiting already holds if the button is pressed
    // again.
    if (vz::GameObject* wait = Child("m_waitLayer")) {
        wait->SetActive(true);
    }
    vz::WeakRef<RealNameDialog> self(this);
    // Both callbacks run this first, so after a failure the form accepts another submission.
    auto waitOff = [self] {
        if (RealNameDialog* d = self.Get()) {
            if (vz::GameObject* wait = d->gameObject().FindChild("m_waitLayer")) {
                wait->SetActive(false);
            }
        }
    };
    auto listener = std::make_shared<SrvRegisterListener>(
        [self, waitOff](const RegisterResponseData& data) {
            waitOff();
            RealNameDialog* d = self.Get();
            if (!d || d->gameObject().IsDestroyed()) {
                return;
            }
            // Only success closes the form here. After a refusal it is reported but left open, so
            // the player can correct the input and submit again.
            if (data.isok) {
                vz::Log::Info("postHttpRegister isok");
                d->Report(true, &data);
                d->dismiss(true);
            } else {
                vz::Log::Info("postHttpRegister not valid id");
                d->Report(false, &data);
            }
        },
        [self, waitOff](const std::string& error) {
            waitOff();
            vz::Log::Error("RealNameDialog: postHttpRegister :{}", error);
            if (RealNameDialog* d = self.Get(); d && !d->gameObject().IsDestroyed()) {
                // A null result marks a connection failure, while a refusal by the service passes
                // its data.
                d->Report(false, nullptr);
            }
        });
    auto messages = std::make_shared<SrvMessageListener>(
        [](const std::map<std::string, std::string>& map) { CommonConfig::Instance().updateFromMaps(map); });
    // The ID number goes before the name here, the reverse of Send's own parameters; both are
    // strings, so the compiler would not catch a swap.
    HttpService::postHttpRegister(idNumber, name, CommonConfig::bundleId, listener, messages);
}
