#pragma once
// The kit's own canvas above everything: shadow, busy indicator, dialog, alert and toast layers, the
// countdown notice and the countdown label. One per process; it survives scene loads.
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace vz {
class GameObject;
}
class AlertDialog;

class PTKRoot : public vz::Component {
public:
    static constexpr const char* RESOURCE = "Prefabs/PTK/PTKCanvas";
    static constexpr const char* LIMIT_TIP_DIALOG_PREFAB = "Prefabs/PTK/LimitTipDialog";
    static constexpr const char* REAL_NAME_DIALOG_PREFAB = "Prefabs/PTK/RealNameDialog";
    static constexpr const char* ALERT_DIALOG_PREFAB = "Prefabs/PTK/AlertDialog";
    static constexpr const char* TOAST_VIEW_PREFAB = "Prefabs/PTK/ToastView";
    static constexpr double TOAST_SECONDS = 3.6;
    static constexpr double POPUP_TIP_SECONDS = 10.0;

    /// The canvas, created from its resource when none exists.
    static PTKRoot* GetInstance();
    /// The canvas when it exists, else null (nothing is created).
    static PTKRoot* Existing();
    /// Destroys the canvas.
    static void ByeBye();

    void Awake() override;
    void OnDestroy() override;

    void showProgressLayer(bool show);
    void showToast(const std::string& text);
    AlertDialog* showAlertDialog(const std::string& title, const std::string& message, const std::string& bt1,
                                 const std::string& bt2, std::function<void()> onPositiveClicked,
                                 std::function<void()> onNegativeClicked);
    void updatePopupTip(const std::string& v, const std::string& showDesc);
    void popupTipAnimate();
    void dismissCountTimePop();
    void updateCountDownTips(long secondsLeft);
    /// The shadow is on exactly while a dialog of the dialog layer is not dismissing.
    void UpdateLayers();
    /// Puts a dialog (made from a template) into the dialog layer.
    void AddView(vz::GameObject& dialog);

    vz::GameObject* DialogLayer() const { return dialogLayer_; }
    vz::GameObject* AlertLayer() const { return alertLayer_; }
    vz::GameObject* ToastLayer() const { return toastLayer_; }
    vz::GameObject* ShadowLayer() const { return shadowLayer_; }
    vz::GameObject* ProgressLayer() const { return progressLayer_; }
    vz::GameObject* PopCountTimeTip() const { return popTip_; }
    vz::GameObject* LabelCountDown() const { return labelCountDown_; }
    const std::string& PopupTipText() const { return popTipText_; }
    const std::string& CountDownText() const { return countDownText_; }

private:
    vz::GameObject* shadowLayer_ = nullptr;
    vz::GameObject* progressLayer_ = nullptr;
    vz::GameObject* dialogLayer_ = nullptr;
    vz::GameObject* alertLayer_ = nullptr;
    vz::GameObject* toastLayer_ = nullptr;
    vz::GameObject* popTip_ = nullptr;
    vz::GameObject* labelCountDown_ = nullptr;
    std::string popTipText_;
    std::string countDownText_;
};
