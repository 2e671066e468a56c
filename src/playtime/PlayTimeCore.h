#pragma once
// The kit's rules: region test, login and first registration, users by age, and the countdown start.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "playtime/UserData.h"

class IPlayTimeCallback;
class ISrvLoginListener;

class PlayTimeCore {
public:
    static PlayTimeCore& Instance();

    /// The placeholder token of a foreign device's adult result.
    static constexpr const char* FOREIGN_TOKEN = "0123456789abcdef0123456789abcdef";
    /// What the game's callback gets with the login-success code.
    static constexpr const char* LOGIN_SUCCESS_MESSAGE = "登录成功";
    /// Login answers in a row that make no user before the retry question is asked instead.
    static constexpr int MAX_UNUSABLE_ANSWERS = 3;

    std::optional<UserData> currentUser;
    IPlayTimeCallback* protectCallBack = nullptr;
    bool inited = false;
    bool isForeign = false;
    int64_t m_SrvTime = 0;
    /// The same instant in milliseconds: a device-clock reading keeps its fraction of a second.
    int64_t m_SrvTimeMilliseconds = 0;

    void init(IPlayTimeCallback* callback);
    /// The device's region is "CN".
    bool isChineseUser() const;
    void setForeign(bool foreign);
    void login(std::shared_ptr<ISrvLoginListener> listener);
    void firstRegister(std::shared_ptr<ISrvLoginListener> listener);
    void logout();
    void setUser(const std::string& token, int type);
    void resetUserInfo(const std::string& token, int type, int age);
    void saveUserInfo();
    void showLoginMessage(int type, int age, int restriction);
    void startCountDown(int restriction);
    void syncServerTime(int64_t seconds);
    int64_t getServerTime();
    void handleExit();
    void handleMessage(int type, const std::string& msg);

    /// Login requests sent to the service by this process (the dump shows the count; no content).
    int loginRequests = 0;
    /// Consecutive login answers that made no user.
    int unusableAnswers = 0;
};
