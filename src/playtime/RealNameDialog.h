#pragma once
// The registration dialog: legal name and ID number, checked here and sent to the service.
#include <functional>
#include <string>

#include "playtime/BaseDialog.h"
#include "playtime/HttpService.h"

class RealNameDialog : public BaseDialog {
public:
    enum class e_DialogStrictType { ForceRealName = 0, Cancelable = 1, NotCancelable = 2, ByApi = 3 };
    /// IRealNameCallbackListener.OnCallback: the result is null when there is none.
    using Callback = std::function<void(bool isok, const RegisterResponseData* result)>;
    /// IBackPressListener.onBack.
    using BackPress = std::function<void()>;

    static constexpr const char* TIP_TEXT =
        "根据《国家新闻出版署关于防止未成年人沉迷网络游戏工作的通知》以及《国家新闻出版署关于进一步严格管理切"
        "实"
        "防止未成年人沉迷网络游戏的通知》，游戏用户账号需要实名注册和登录，请登记实名认证信息。";
    static constexpr const char* INVALID_INPUT = "请输入有效姓名";

    static RealNameDialog* openRealNameDialog(e_DialogStrictType strict, Callback listener,
                                              BackPress back = {});
    /// The remembered registration dialog while it is on screen.
    static RealNameDialog* Current();

    void Awake() override;

    void PressSubmit();
    void PressClose();
    void PressBack();
    /// Fills the two inputs (as typing would).
    void SetInputs(const std::string& name, const std::string& idNumber);
    e_DialogStrictType strict() const { return strict_; }
    bool IsWaiting() const;

private:
    void Setup();
    void Send(const std::string& name, const std::string& idNumber);
    void Report(bool isok, const RegisterResponseData* result);

    e_DialogStrictType strict_ = e_DialogStrictType::ForceRealName;
    Callback onResultListener_;
    BackPress backPressListener_;
};
