/*
 * Decides how a player gets in and keeps the current user, its stored record and the service time
 * in step. login() takes one of four ways: a foreign device is answered as an adult, a missing or
 * type 0 record leads to registration, a stored adult enters without a request, and the rest are
 * checked with the service. Registration and the retry questions lead back into login() with the
 * same listener. A usable service answer updates the user, then the time, then shows the notice
 * and starts the countdown, which needs that time.
 */
#include "playtime/PlayTimeCore.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "playtime/CommonConfig.h"
#include "playtime/CountTimeService.h"
#include "playtime/HttpService.h"
#include "playtime/IPlayTimeCallback.h"
#include "playtime/LimitTipDialog.h"
#include "playtime/PTKRoot.h"
#include "playtime/PlayTimeClock.h"
#include "playtime/PlayTimeKit.h"
#include "playtime/PlayTimePlatform.h"
#include "playtime/RealNameDialog.h"
#include "playtime/UserService.h"

namespace {

// The age is fixed, so a stored adult of 35 is still reported to the listener as 18; srvTime stays
// 0 because no service was asked.
LoginResponseData AdultResult(const std::string& token) {
    LoginResponseData data;
    data.isok = true;
    data.accountType = PlayTimeKit::USER_TYPE_ADULT;
    data.age = 18;
    data.restrictType = PlayTimeKit::USER_RESTRICT_TYPE_NO_LIMIT;
    data.token = token;
    return data;
}

void HideProgress() {
    if (PTKRoot* root = PTKRoot::Existing()) {
        root->showProgressLayer(false);
    }
}

} // namespace

PlayTimeCore& PlayTimeCore::Instance() {
    static PlayTimeCore core;
    return core;
}

void PlayTimeCore::init(IPlayTimeCallback* callback) {
    vz::Log::Info("[PlayTimeKit]PlayTimeCore initialized");
    inited = true;
    protectCallBack = callback;
    if (!isChineseUser()) {
        setForeign(true);
    }
}

bool PlayTimeCore::isChineseUser() const {
    return vz::DeviceInfo::Region() == "CN";
}

void PlayTimeCore::setForeign(bool foreign) {
    isForeign = foreign;
    if (foreign) {
        CountTimeService::stop();
    }
}

void PlayTimeCore::login(std::shared_ptr<ISrvLoginListener> listener) {
    // Must be read before logout(), which saves the old user and so makes that user's token the
    // current one.
    const std::string token = UserService::getCurrentToken();
    LimitTipDialog::forceClose();
    PlayTimePlatform::dismissCountTimePop();
    CountTimeService::stop();
    if (currentUser) {
        logout();
    }
    if (isForeign) {
        vz::Log::Info("PlayTimeCore:海外用户跳过登录流程");
        HideProgress();
        if (listener) {
            listener->onResponse(AdultResult(FOREIGN_TOKEN));
        }
        handleMessage(PlayTimeKit::CALLBACK_CODE_LOGIN_SUCCESS, LOGIN_SUCCESS_MESSAGE);
        return;
    }
    // A valid token is not enough: it also needs a stored record with a valid token and a type
    // other than 0, or the player has to register.
    const auto stored = UserService::isValidToken(token) ? UserService::loadUser(token) : std::nullopt;
    if (!stored || !UserService::isValidToken(stored->token) || stored->accountType == 0) {
        firstRegister(std::move(listener));
        return;
    }
    if (stored->accountType >= PlayTimeKit::USER_TYPE_ADULT) {
        HideProgress();
        resetUserInfo(token, PlayTimeKit::USER_TYPE_ADULT, stored->age);
        CountTimeService::stop();
        if (listener) {
            listener->onResponse(AdultResult(token));
        }
        handleMessage(PlayTimeKit::CALLBACK_CODE_LOGIN_SUCCESS, LOGIN_SUCCESS_MESSAGE);
        PTKRoot::ByeBye();
        return;
    }
    // GetInstance() creates the canvas when none exists, as after the ByeBye() of an adult login.
    if (PTKRoot* root = PTKRoot::GetInstance()) {
        root->showProgressLayer(true);
    }
    ++loginRequests;
    auto messages = std::make_shared<SrvMessageListener>(
        [](const std::map<std::string, std::string>& map) { CommonConfig::Instance().updateFromMaps(map); });
    auto answer = std::make_shared<SrvLoginListener>(
        [this, token, listener](const LoginResponseData& data) {
            if (!data.isok) {
                unusableAnswers = 0;
                vz::Log::Info("PlayTimeCore:不能验证实名信息");
                // The busy indicator would otherwise stay under the retry question.
                HideProgress();
                // No negative action is passed here, unlike for the failed connection below, which
                // passes handleExit().
                LimitTipDialog::showLimitTipDialog(
                    LimitTipDialog::e_DialogType::LOGIN_RETRY, 0, "温馨提示", "无法验证实名信息",
                    std::make_shared<OnLimitDialogListener>([this, listener] { login(listener); }, nullptr));
                return;
            }
            // With type -1, answers one to three count 1, 2, 3 and fall through: setUser() rejects
            // the type, no user results and login() runs again. The fourth makes 4 > 3 and asks
            // the player instead.
            if (!UserService::isValidToken(token) || data.accountType < 0 ||
                data.accountType > PlayTimeKit::USER_TYPE_ADULT) {
                // An answer that makes no user (an account type the kit does not know): asking again a
                // few times may help, asking without end floods the service and never lets play start.
                if (++unusableAnswers > MAX_UNUSABLE_ANSWERS) {
                    unusableAnswers = 0;
                    vz::Log::Warn("PlayTimeCore: the service keeps answering with account type {}",
                                  data.accountType);
                    HideProgress();
                    LimitTipDialog::showLimitTipDialog(LimitTipDialog::e_DialogType::LOGIN_RETRY, 0,
                                                       "温馨提示", "无法验证实名信息",
                                                       std::make_shared<OnLimitDialogListener>(
                                                           [this, listener] { login(listener); }, nullptr));
                    return;
                }
            } else {
                unusableAnswers = 0;
            }
            HideProgress();
            vz::Log::Info("PlayTimeCore:尝试登陆");
            resetUserInfo(token, data.accountType, data.age);
            // Must come before startCountDown(), which counts from the time stored here.
            syncServerTime(data.srvTime);
            saveUserInfo();
            if (!currentUser) {
                login(listener);
                return;
            }
            UserService::setCurrentToken(currentUser->token);
            // A limit dialog still open would make showLimitTipDialog() open nothing, and the
            // login notice would be lost.
            LimitTipDialog::forceClose();
            showLoginMessage(data.accountType, data.age, data.restrictType);
            startCountDown(data.restrictType);
            if (listener) {
                listener->onResponse(data);
            }
            handleMessage(PlayTimeKit::CALLBACK_CODE_LOGIN_SUCCESS, LOGIN_SUCCESS_MESSAGE);
        },
        [this, listener](const std::string&) {
            // A failed request breaks the row of unusable answers. The listener's onFail is not
            // called; the player chooses between another login and quitting.
            unusableAnswers = 0;
            HideProgress();
            LimitTipDialog::showLimitTipDialog(
                LimitTipDialog::e_DialogType::LOGIN_RETRY, 0, "温馨提示", "无法连接至账户服务器",
                std::make_shared<OnLimitDialogListener>([this, listener] { login(listener); },
                                                        [this] { handleExit(); }));
        });
    HttpService::postHttpLogin(token, CommonConfig::bundleId, answer, messages);
}

void PlayTimeCore::firstRegister(std::shared_ptr<ISrvLoginListener> listener) {
    HideProgress();
    if (currentUser) {
        logout();
    }
    vz::Log::Info("PlayTimeCore:注册实名认证");
    LimitTipDialog::forceClose();
    const CommonConfig& config = CommonConfig::Instance();
    LimitTipDialog::showLimitTipDialog(LimitTipDialog::e_DialogType::REAL_NAME_REGISTER, 1,
                                       config.mentionTitle2, config.unidentifyMessage,
                                       std::make_shared<OnLimitDialogListener>(
                                           [this, listener] {
                                               // login() works from the current token and its
                                               // stored record, so a user present by now is written
                                               // first; otherwise login() could lead back to
                                               // registration.
                                               if (currentUser) {
                                                   UserService::setCurrentToken(currentUser->token);
                                                   saveUserInfo();
                                               }
                                               login(listener);
                                           },
                                           [this] { handleExit(); }));
}

// Does nothing before init(), so currentUser stays. After it, the user is saved before being
// dropped, except on a foreign device, where it is dropped unsaved.
void PlayTimeCore::logout() {
    if (!inited) {
        return;
    }
    CountTimeService::stop();
    if (!isForeign && currentUser) {
        saveUserInfo();
    }
    currentUser.reset();
}

// An invalid token or type clears the current user, which callers notice as an empty currentUser.
// A user already present only changes type and keeps its token.
void PlayTimeCore::setUser(const std::string& token, int type) {
    if (!UserService::isValidToken(token) || type < 0 || type > 4) {
        vz::Log::Warn("PlayTimeKit用户类型非法");
        currentUser.reset();
        return;
    }
    if (currentUser) {
        currentUser->accountType = type;
        return;
    }
    // Starts from the stored record so that fields not set here survive; a token without one
    // starts from defaults.
    UserData user = UserService::loadUser(token).value_or(UserData{});
    user.token = token;
    user.accountType = type;
    currentUser = user;
}

// Changes the current user in place or makes one through setUser(). If that refuses the token or
// type, no user exists and the save at the end does nothing.
void PlayTimeCore::resetUserInfo(const std::string& token, int type, int age) {
    if (currentUser) {
        currentUser->age = age;
        currentUser->token = token;
        currentUser->accountType = type;
    } else {
        setUser(token, type);
        // Without this a fresh login would keep the stored age (0 after a registration) for good.
        if (currentUser) {
            currentUser->age = age;
        }
    }
    saveUserInfo();
}

void PlayTimeCore::saveUserInfo() {
    if (!currentUser) {
        return;
    }
    currentUser->saveTimeStamp = PlayTimeClock::NowMilliseconds();
    UserService::setCurrentToken(currentUser->token);
    UserService::saveUser(*currentUser);
}

// Adults get no notice. Both buttons run the same action, so either one marks the login complete.
void PlayTimeCore::showLoginMessage(int type, int, int restriction) {
    if (type >= PlayTimeKit::USER_TYPE_ADULT) {
        return;
    }
    const CommonConfig& config = CommonConfig::Instance();
    std::string text;
    auto dialogType = LimitTipDialog::e_DialogType::TIME_LIMIT;
    if (type <= 0) {
        text = config.unidentifyMessage;
        dialogType = LimitTipDialog::e_DialogType::REAL_NAME_REGISTER;
    } else {
        text = restriction == PlayTimeKit::USER_RESTRICT_TYPE_DENY
                   ? config.denyLoginMessage
                   : config.mentionMessage + config.strictLoginMessage;
    }
    auto inGameplay = [] { PlayTimePlatform::SetLoginComplete(true); };
    LimitTipDialog::showLimitTipDialog(dialogType, restriction, config.mentionTitle2, text,
                                       std::make_shared<OnLimitDialogListener>(inGameplay, inGameplay));
}

void PlayTimeCore::startCountDown(int restriction) {
    if (restriction == PlayTimeKit::USER_RESTRICT_TYPE_LIMIT && currentUser &&
        currentUser->accountType <= PlayTimeKit::USER_TYPE_YOUNG) {
        // Called for its side effect: if no service time has been taken yet, it fills both time
        // fields from the device clock, so the count does not start from 0.
        getServerTime();
        CountTimeService::startMilliseconds(m_SrvTimeMilliseconds);
    }
}

void PlayTimeCore::syncServerTime(int64_t seconds) {
    // A service time of 1700000000 becomes 1700000000000 ms; 0 or less falls back to the device
    // clock for both fields.
    m_SrvTimeMilliseconds = seconds > 0 ? seconds * 1000 : PlayTimeClock::NowMilliseconds();
    m_SrvTime = seconds > 0 ? seconds : PlayTimeClock::NowSeconds();
}

int64_t PlayTimeCore::getServerTime() {
    // The value does not advance by itself: once set, the same reading comes back until
    // syncServerTime() runs again.
    if (m_SrvTime <= 0) {
        m_SrvTimeMilliseconds = PlayTimeClock::NowMilliseconds();
        m_SrvTime = PlayTimeClock::NowSeconds();
    }
    return m_SrvTime;
}

void PlayTimeCore::handleExit() {
    if (protectCallBack) {
        protectCallBack->onQuitGameProcess();
    }
}

void PlayTimeCore::handleMessage(int type, const std::string& msg) {
    // Codes other than login success are dropped here and do not reach the game's callback.
    if (type == PlayTimeKit::CALLBACK_CODE_LOGIN_SUCCESS && protectCallBack) {
        protectCallBack->onPlayTimeResult(type, msg);
    }
}
