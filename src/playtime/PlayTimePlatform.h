#pragma once
// The kit's notices on screen: the countdown notice and label, and the deny notice.
namespace PlayTimePlatform {

inline int currentTimerTime = 0;
inline bool timerHasEnd = false;
/// The player has closed the login notice; the countdown label shows only then.
inline bool inGameplay = false;

void showCountTimePop(long seconds);
void updateCountDownTips(long seconds);
void showDenyPopup();
void dismissCountTimePop();
void SetLoginComplete(bool complete);
void Reset();

} // namespace PlayTimePlatform
