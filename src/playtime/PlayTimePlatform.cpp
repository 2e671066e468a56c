/*
 * Turns the remaining seconds and the account type into what the player sees: a countdown notice,
 * a label or a deny dialog. Texts come from CommonConfig and the user from the core, and neither
 * notice appears without a user. The label also depends on inGameplay, which is set once the login
 * notice is closed.
 */
#include "playtime/PlayTimePlatform.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "playtime/CommonConfig.h"
#include "playtime/LimitTipDialog.h"
#include "playtime/PTKRoot.h"
#include "playtime/PlayTimeCore.h"

namespace PlayTimePlatform {

void showCountTimePop(long s) {
    vz::Log::Info("[PlayTimeKit]showCountTimePop seconds = {}", s);
    const auto& user = PlayTimeCore::Instance().currentUser;
    if (!user) {
        return;
    }
    PTKRoot* root = PTKRoot::GetInstance();
    if (s > 0) {
        timerHasEnd = false;
        const CommonConfig& config = CommonConfig::Instance();
        std::string text;
        // An unidentified player gets the registration reminder however much time is left. Others
        // get the final warning from 60 seconds down and the remaining minutes above that.
        if (user->accountType <= 0) {
            text = "您尚未登记实名认证信息，需要登记实名信息后才可进行游戏。";
        } else if (s <= 60) {
            text = config.strictLimitMessage;
        } else {
            text = config.strictRemainMessage;
            // Rounds up to whole minutes: 120 s gives 119 / 60 + 1 = 2, and 121 s gives 3.
            const std::string minutes = std::to_string((s - 1) / 60 + 1) + "分钟";
            // Only the first placeholder is filled in; a configured text without one is shown as
            // it stands.
            if (const auto at = text.find("#分钟#"); at != std::string::npos) {
                text.replace(at, std::string("#分钟#").size(), minutes);
            }
        }
        if (root) {
            root->updatePopupTip("温馨提醒", text);
            if (config.enablePopupTips) {
                root->popupTipAnimate();
            }
        }
    } else {
        currentTimerTime = static_cast<int>(s);
        if (root) {
            root->dismissCountTimePop();
        }
    }
}

void updateCountDownTips(long s) {
    if (PTKRoot* root = PTKRoot::GetInstance()) {
        // Until the login notice is closed, the label is given 0 instead of the real time.
        root->updateCountDownTips(inGameplay ? s : 0);
    }
}

void dismissCountTimePop() {
    if (PTKRoot* root = PTKRoot::Existing()) {
        root->dismissCountTimePop();
    }
}

void showDenyPopup() {
    // Both are closed before the user check, so they go away even when no deny notice follows.
    LimitTipDialog::forceClose();
    dismissCountTimePop();
    const auto& user = PlayTimeCore::Instance().currentUser;
    if (!user) {
        return;
    }
    const CommonConfig& config = CommonConfig::Instance();
    auto quit = [] { PlayTimeCore::Instance().handleExit(); };
    // Both handlers ask the game to quit, so neither answer to the notice lets play continue.
    auto listener = std::make_shared<OnLimitDialogListener>(quit, quit);
    if (user->accountType <= 0) {
        LimitTipDialog::showLimitTipDialog(LimitTipDialog::e_DialogType::REAL_NAME_REGISTER, 1,
                                           config.mentionTitle, config.unidentifyMessage, listener);
    } else {
        LimitTipDialog::showLimitTipDialog(LimitTipDialog::e_DialogType::TIME_LIMIT, 1, config.mentionTitle,
                                           config.mentionMessage + config.strictLimitMessage, listener);
    }
}

void SetLoginComplete(bool complete) {
    inGameplay = complete;
}

void Reset() {
    currentTimerTime = 0;
    timerHasEnd = false;
    inGameplay = false;
}

} // namespace PlayTimePlatform
