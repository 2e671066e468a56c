#pragma once
// The kit's texts and settings, one instance for the process.
#include <map>
#include <string>

class CommonConfig {
public:
    static CommonConfig& Instance();
    /// Back to the defaults (tests).
    static void Reset();

    static std::string bundleId;

    std::string mentionMessage = "根据《国家新闻出版署关于防止未成年人沉迷网络游戏工作的通知》以及《国家新闻"
                                 "出版署关于进一步严格管理切实防止未成年人沉迷网络游戏的通知》。";
    std::string unidentifyMessage =
        "您当前为未实名账号。根据《国家新闻出版署关于防止未成年人沉迷网络游戏工作的通知》以及《国家新闻出版署"
        "关于进一步严格管理切实防止未成年人沉迷网络游戏的通知》），需要登记实名信息后才可进行游戏。";
    std::string strictLoginMessage = "您当前为未成年账号。未成年人用户仅可周五、周六、周日和法定节假日每日20"
                                     "时至21时体验游戏，其他时间段禁用，请合理安排游戏时间，做适当身体活动。";
    std::string denyLoginMessage = "您处于禁用时间段登陆，系统将强制下线休息，请合理安排游戏时间，注意休息。";
    std::string strictRemainMessage = "您当前为未成年账号，距离健康保护时间还剩余#分钟#，请注意适当休息。";
    std::string strictLimitMessage = "您已处于禁用时间段，系统将强制下线休息，请合理安排游戏时间，注意休息。";
    std::string mentionTitle = "温馨提示";
    std::string mentionTitle2 = "健康游戏提示";
    bool enablePopupTips = false;
    bool useSimulateLoginData = false;
    int simulateLoginAge = 11;
    int simulateLoginRestrictType = 2;

    /// Replaces each text (and title) whose name is a key of `map`.
    void updateFromMaps(const std::map<std::string, std::string>& map);
};
