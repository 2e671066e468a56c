/*
 * Builds a JSON snapshot of the kit for the state dump: first the core's flags, user and
 * countdown, then what the canvas and its dialogs show. The small helpers turn enum values into
 * text. Keys keep the order in which they are written, as ordered_json preserves insertion order,
 * and a hidden or absent element is generally written as null or false instead of being left out.
 */
#include "playtime/PlaytimeDump.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "playtime/AlertDialog.h"
#include "playtime/CountTimeService.h"
#include "playtime/LimitTipDialog.h"
#include "playtime/PTKRoot.h"
#include "playtime/PlayTimeCore.h"
#include "playtime/PlayTimeKit.h"
#include "playtime/PlayTimePlatform.h"
#include "playtime/RealNameDialog.h"
#include "playtime/ToastView.h"

namespace {

const char* StatusName(CountTimeService::e_TimerStatus s) {
    switch (s) {
    case CountTimeService::e_TimerStatus::Start:
        return "Start";
    case CountTimeService::e_TimerStatus::Paused:
        return "Paused";
    // Covers the stopped state and would also cover a status added later, so a new one needs its
    // own case to be told apart.
    default:
        return "Stop";
    }
}

const char* TypeName(LimitTipDialog::e_DialogType t) {
    switch (t) {
    case LimitTipDialog::e_DialogType::REAL_NAME_REGISTER:
        return "REAL_NAME_REGISTER";
    case LimitTipDialog::e_DialogType::TIME_LIMIT:
        return "TIME_LIMIT";
    case LimitTipDialog::e_DialogType::LOGIN_RETRY:
        return "LOGIN_RETRY";
    // Any type without a case above is written as DEFAULT.
    default:
        return "DEFAULT";
    }
}

const char* StrictName(RealNameDialog::e_DialogStrictType t) {
    switch (t) {
    case RealNameDialog::e_DialogStrictType::Cancelable:
        return "Cancelable";
    case RealNameDialog::e_DialogStrictType::NotCancelable:
        return "NotCancelable";
    case RealNameDialog::e_DialogStrictType::ByApi:
        return "ByApi";
    // Any mode without a case above is reported as ForceRealName, so a new enum value has to be
    // listed here.
    default:
        return "ForceRealName";
    }
}

} // namespace

nlohmann::ordered_json PlaytimeDump() {
    using nlohmann::ordered_json;
    const PlayTimeCore& core = PlayTimeCore::Instance();
    ordered_json out;
    out["initialised"] = PlayTimeKit::isinitialized;
    out["foreign"] = core.isForeign;
    out["loginRequests"] = core.loginRequests;
    // A default-constructed ordered_json is null, so the key stays in the output when nobody is
    // logged in. Only the type and the age are copied, which keeps the token out.
    out["user"] = core.currentUser ? ordered_json{{"accountType", core.currentUser->accountType},
                                                  {"age", core.currentUser->age}}
                                   : ordered_json();
    out["countdown"] = {
        {"status", StatusName(CountTimeService::timerStatus())},
        {"secondsLeft", CountTimeService::timerStatus() == CountTimeService::e_TimerStatus::Stop
                            ? 0
                            : CountTimeService::RemainingMilliseconds() / 1000},
        {"inGameplay", PlayTimePlatform::inGameplay}};
    PTKRoot* root = PTKRoot::Existing();
    out["canvas"] = root != nullptr;
    // Without a canvas the output ends here, so the keys for shadow, progress, notice, label,
    // toasts and alerts are missing. A reader should test "canvas" before using them.
    if (!root) {
        out["limitDialog"] = nullptr;
        out["realNameDialog"] = nullptr;
        return out;
    }
    // A layer that does not exist reads as false, the same as a hidden one.
    out["shadow"] = root->ShadowLayer() && root->ShadowLayer()->activeSelf();
    out["progress"] = root->ProgressLayer() && root->ProgressLayer()->activeSelf();
    // The text is reported only while the notice is active, so words left over in a hidden notice
    // are not mistaken for something on screen. The countdown label follows the same rule.
    const bool tipShown = root->PopCountTimeTip() && root->PopCountTimeTip()->activeSelf();
    out["notice"] = tipShown ? ordered_json(root->PopupTipText()) : ordered_json();
    const bool labelShown = root->LabelCountDown() && root->LabelCountDown()->activeSelf();
    out["countdownLabel"] = labelShown ? ordered_json(root->CountDownText()) : ordered_json();
    // The dismissing flag lets a reader tell a dialog that is closing from one that still waits
    // for an answer.
    if (LimitTipDialog* d = LimitTipDialog::Current()) {
        out["limitDialog"] = {{"name", d->gameObject().name()},    {"type", TypeName(d->dialogType())},
                              {"restrictType", d->restrictType()}, {"title", d->title()},
                              {"content", d->content()},           {"dismissing", d->IsDismissing()}};
    } else {
        out["limitDialog"] = nullptr;
    }
    if (RealNameDialog* d = RealNameDialog::Current()) {
        // The inputs carry personal data: only whether they are filled.
        auto* name = d->gameObject().FindChild("Panel/et_name");
        auto* id = d->gameObject().FindChild("Panel/et_identify");
        // A missing object or input field counts as not filled. The text is not trimmed, so a
        // single space reads as filled here although PressSubmit would cut it to nothing.
        auto filled = [](vz::GameObject* o) {
            auto* f = o ? o->GetComponent<vz::InputField>() : nullptr;
            return f && !f->text().empty();
        };
        out["realNameDialog"] = {{"name", d->gameObject().name()},
                                 {"strict", StrictName(d->strict())},
                                 {"waiting", d->IsWaiting()},
                                 {"nameFilled", filled(name)},
                                 {"idFilled", filled(id)}};
    } else {
        out["realNameDialog"] = nullptr;
    }
    auto toasts = ordered_json::array();
    if (root->ToastLayer()) {
        for (vz::GameObject* child : root->ToastLayer()->children()) {
            // Children without a ToastView are skipped, and so are those already marked destroyed
            // but still listed under the layer.
            if (auto* t = child->GetComponent<ToastView>(); t && !child->IsDestroyed()) {
                toasts.push_back(t->Text());
            }
        }
    }
    // Written even when empty, so with a canvas present the key is an array.
    out["toasts"] = toasts;
    auto alerts = ordered_json::array();
    if (root->AlertLayer()) {
        for (vz::GameObject* child : root->AlertLayer()->children()) {
            // The same filter as for toasts: the child must carry an AlertDialog and not be marked
            // destroyed.
            if (auto* a = child->GetComponent<AlertDialog>(); a && !child->IsDestroyed()) {
                alerts.push_back({{"title", a->Title()}, {"message", a->Message()}});
            }
        }
    }
    out["alerts"] = alerts;
    return out;
}
