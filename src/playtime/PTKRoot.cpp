/*
 * Builds and runs the canvas that carries the kit's dialogs, alerts, toasts, shadow and countdown
 * notices. GetInstance returns the live canvas or instantiates one, and Awake finds the layers by
 * name and hides those not needed at the start. The display methods work on these stored pointers
 * and check them for null, since a template may lack a layer. Dialogs are children of the dialog
 * layer, and UpdateLayers derives the shadow from them.
 */
#include "playtime/PTKRoot.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "playtime/AlertDialog.h"
#include "playtime/BaseDialog.h"
#include "playtime/ToastView.h"

namespace {

vz::WeakRef<PTKRoot>& Instance() {
    static vz::WeakRef<PTKRoot> instance;
    return instance;
}

void SetText(vz::GameObject* object, const std::string& text) {
    if (object) {
        if (auto* t = object->GetComponentInChildren<vz::Text>(true)) {
            t->SetText(text);
        }
    }
}

} // namespace

// The reference can still resolve when its object is already marked destroyed, so both are
// checked.
PTKRoot* PTKRoot::Existing() {
    PTKRoot* root = Instance().Get();
    return root && !root->gameObject().IsDestroyed() ? root : nullptr;
}

PTKRoot* PTKRoot::GetInstance() {
    if (PTKRoot* root = Existing()) {
        return root;
    }
    vz::GameObject* canvas = vz::Resources::Instantiate(RESOURCE);
    if (!canvas) {
        vz::Log::Error("ptk: the canvas {} could not be created", RESOURCE);
        return nullptr;
    }
    canvas->SetName("PTKCanvas");
    canvas->DontDestroyOnLoad();
    // Takes the component from the template if it is there, so that the canvas does not get a
    // second PTKRoot.
    PTKRoot* root = canvas->GetComponent<PTKRoot>();
    if (!root) {
        root = canvas->AddComponent<PTKRoot>();
    }
    Instance() = root;
    return root;
}

// Clears the reference at once, so a later GetInstance builds a new canvas.
void PTKRoot::ByeBye() {
    if (PTKRoot* root = Existing()) {
        vz::GameObject::Destroy(&root->gameObject());
    }
    Instance() = nullptr;
}

void PTKRoot::Awake() {
    vz::GameObject& o = gameObject();
    shadowLayer_ = o.FindChild("m_ShadowLayer");
    progressLayer_ = o.FindChild("m_ProgressWaitLayer");
    dialogLayer_ = o.FindChild("m_LayerDialogView");
    alertLayer_ = o.FindChild("m_LayerAlertView");
    toastLayer_ = o.FindChild("m_LayerToastView");
    popTip_ = o.FindChild("m_PopCountTimeTipView");
    labelCountDown_ = o.FindChild("m_LabelCountDown");
    // One missing layer ends the setup: the layers that were found stay as the template has them,
    // and the notice's button gets no listener.
    if (!shadowLayer_ || !progressLayer_ || !dialogLayer_ || !alertLayer_ || !toastLayer_ || !popTip_ ||
        !labelCountDown_) {
        vz::Log::Error("ptk: the canvas template lacks one of its layers");
        return;
    }
    shadowLayer_->SetActive(false);
    progressLayer_->SetActive(false);
    popTip_->SetActive(false);
    labelCountDown_->SetActive(false);
    if (auto* button = popTip_->GetComponent<vz::Button>()) {
        // Tapping the notice hides it.
        button->AddListener([this] { popTip_->SetActive(false); });
    }
}

void PTKRoot::OnDestroy() {
    // An old canvas may be torn down after ByeBye and a new GetInstance; the comparison keeps it
    // from clearing the reference to its successor.
    if (Instance().Get() == this) {
        Instance() = nullptr;
    }
}

void PTKRoot::showProgressLayer(bool show) {
    if (show) {
        vz::Log::Info("showProgressLayer");
    }
    if (progressLayer_) {
        progressLayer_->SetActive(show);
    }
}

void PTKRoot::showToast(const std::string& text) {
    if (!toastLayer_) {
        return;
    }
    // Makes a new view on each call, so toasts can overlap and a later one neither replaces nor
    // waits for an earlier one.
    auto* view = BaseDialog::Create<ToastView>(toastLayer_, TOAST_VIEW_PREFAB, "ToastView");
    if (!view) {
        return;
    }
    vz::GameObject* toast = &view->gameObject();
    if (auto* rect = toast->GetComponent<vz::RectTransform>()) {
        rect->SetAnchoredPosition({0, 0});
    }
    view->SetText(text);
    view->show();
    // Each toast lives its own time.
    vz::Tweens::Value(
        *toast, 0, 1, TOAST_SECONDS, {}, [view] { view->dismiss(true); }, true);
}

AlertDialog* PTKRoot::showAlertDialog(const std::string& title, const std::string& message,
                                      const std::string& bt1, const std::string& bt2,
                                      std::function<void()> onPositiveClicked,
                                      std::function<void()> onNegativeClicked) {
    if (!alertLayer_) {
        return nullptr;
    }
    auto* alert = BaseDialog::Create<AlertDialog>(alertLayer_, ALERT_DIALOG_PREFAB, "AlertDialog");
    if (!alert) {
        return nullptr;
    }
    alert->Setup(title, message, bt1, bt2, std::move(onPositiveClicked), std::move(onNegativeClicked));
    alert->show();
    return alert;
}

void PTKRoot::updatePopupTip(const std::string& v, const std::string& showDesc) {
    if (!popTip_) {
        return;
    }
    popTip_->SetActive(true);
    // An empty showDesc hides the notice and clears its text. Otherwise v "A" and showDesc "B"
    // give "A : B".
    if (showDesc.empty()) {
        popTip_->SetActive(false);
        popTipText_.clear();
        return;
    }
    popTipText_ = v + " : " + showDesc;
    SetText(popTip_->FindChild("m_title"), popTipText_);
}

void PTKRoot::popupTipAnimate() {
    if (!popTip_) {
        return;
    }
    auto* group = popTip_->GetComponent<vz::CanvasGroup>();
    if (!group) {
        group = popTip_->AddComponent<vz::CanvasGroup>();
    }
    // Made transparent before it is activated, so the notice does not flash up ahead of the fade.
    group->alpha = 0;
    group->interactable = false;
    popTip_->SetActive(true);
    auto fade = [group](double v) { group->alpha = static_cast<float>(v); };
    vz::TweenSequence sequence;
    // Fades in, holds for 10 seconds, then fades out. Progress rises in both fades, so the last
    // step inverts it: p 0.25 gives alpha 0.75.
    sequence.Append(BaseDialog::FADE_SECONDS, fade)
        .AppendCallback([group] { group->interactable = true; })
        .AppendInterval(POPUP_TIP_SECONDS)
        .Append(BaseDialog::FADE_SECONDS, [fade](double p) { fade(1.0 - p); });
    vz::TweenSpec tween = std::move(sequence).Build();
    tween.realtime = true;
    // The steps hold a raw group pointer, so the owner is the object that carries that component.
    // The key is the component's address, which stays the same on repeated calls.
    tween.owner = popTip_->Life();
    tween.hasOwner = true;
    tween.key = reinterpret_cast<uintptr_t>(group);
    vz::Engine::Current().tweens().Start(std::move(tween));
}

void PTKRoot::dismissCountTimePop() {
    if (popTip_) {
        popTip_->SetActive(false);
    }
}

void PTKRoot::updateCountDownTips(long secondsLeft) {
    vz::Log::Debug("updateCountDownTips:{}", secondsLeft);
    if (!labelCountDown_) {
        return;
    }
    if (secondsLeft <= 0) {
        labelCountDown_->SetActive(false);
        countDownText_.clear();
        return;
    }
    // Up to 120 the label counts seconds; above that it shows whole minutes, rounded down: 120
    // gives 120秒, while 121 and 179 both give 2分钟.
    countDownText_ = secondsLeft <= 120 ? "距防沉迷下线还剩:" + std::to_string(secondsLeft) + "秒"
                                        : "距防沉迷下线还剩:" + std::to_string(secondsLeft / 60) + "分钟";
    labelCountDown_->SetActive(true);
    SetText(labelCountDown_, countDownText_);
}

// Works the shadow out afresh from the children instead of keeping a count that opening and
// closing would have to balance. A dialog that is fading out no longer counts, so the shadow can
// go before the dialog does.
void PTKRoot::UpdateLayers() {
    if (!shadowLayer_ || !dialogLayer_) {
        return;
    }
    bool any = false;
    for (vz::GameObject* child : dialogLayer_->children()) {
        if (child->IsDestroyed() || !child->activeSelf()) {
            continue;
        }
        if (auto* dialog = child->GetComponent<BaseDialog>(); dialog && !dialog->IsDismissing()) {
            any = true;
        }
    }
    shadowLayer_->SetActive(any);
}

void PTKRoot::AddView(vz::GameObject& dialog) {
    if (dialogLayer_) {
        dialog.SetParent(dialogLayer_, false);
    }
}
