#pragma once
// The limit dialog: registration request, play-time notices and the login retry question.
#include <functional>
#include <string>

#include "playtime/BaseDialog.h"

class IOnLimitDialogListener {
public:
    virtual ~IOnLimitDialogListener() = default;
    virtual void onPositiveButtonClicked() = 0;
    virtual void onNegativeButtonClicked() = 0;
};

/// Wraps two actions; either may be absent.
class OnLimitDialogListener : public IOnLimitDialogListener {
public:
    OnLimitDialogListener(std::function<void()> positive, std::function<void()> negative)
        : positive_(std::move(positive)), negative_(std::move(negative)) {}
    void onPositiveButtonClicked() override {
        if (positive_)
            positive_();
    }
    void onNegativeButtonClicked() override {
        if (negative_)
            negative_();
    }

private:
    std::function<void()> positive_;
    std::function<void()> negative_;
};

class LimitTipDialog : public BaseDialog {
public:
    enum class e_DialogType { DEFAULT = 0, REAL_NAME_REGISTER = 1, TIME_LIMIT = 2, LOGIN_RETRY = 4 };

    /// Opens a limit dialog unless a non-DEFAULT one is already open (then nothing, null).
    static LimitTipDialog* showLimitTipDialog(e_DialogType type, int restrictType, const std::string& title,
                                              const std::string& desc,
                                              std::shared_ptr<IOnLimitDialogListener> listener);
    /// Dismisses the remembered limit dialog at once and forgets it.
    static void forceClose();
    /// The remembered limit dialog while it is on screen.
    static LimitTipDialog* Current();

    void Awake() override;

    e_DialogType dialogType() const { return dialogType_; }
    int restrictType() const { return restrictType_; }
    const std::string& title() const { return title_; }
    const std::string& content() const { return content_; }
    bool forceQuitOnDismiss() const { return forceQuitOnDismiss_; }

    void PressConfirm();
    void PressQuit();
    void PressSwitch();

    /// The account label of a user type: "未认证用户" … "成年人用户"; empty for another type.
    static std::string AccountLabel(int userType);
    /// The label of a registration result (by age when the service says type 0).
    static std::string AccountLabelOf(int accountType, int age);

private:
    void ApplyLayout();

    e_DialogType dialogType_ = e_DialogType::DEFAULT;
    int restrictType_ = 0;
    std::string title_;
    std::string content_;
    std::shared_ptr<IOnLimitDialogListener> onResultListener_;
    bool forceQuitOnDismiss_ = false;
    std::string templateQuitLabel_;
};
