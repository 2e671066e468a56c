/*
 * Declares a static front over the core and the countdown service, with the numeric codes that the
 * kit's parts compare and pass on.
 */
#pragma once
// The game's entry to the play-time kit: real-name registration and minors' play-time limits on
// devices in China.
#include <memory>
#include <optional>
#include <string>

#include "playtime/UserData.h"

class IPlayTimeCallback;
class ISrvLoginListener;

class PlayTimeKit {
public:
    // The order of the user types matters: the core treats 4 and above as adult, limits play time
    // up to 3, and refuses values outside 0 to 4 when it creates a user.
    static constexpr int USER_TYPE_UNKNOWN = 0;
    static constexpr int USER_TYPE_CHILD = 1;
    static constexpr int USER_TYPE_TEEN = 2;
    static constexpr int USER_TYPE_YOUNG = 3;
    static constexpr int USER_TYPE_ADULT = 4;

    static constexpr int USER_RESTRICT_TYPE_NO_LIMIT = 0;
    static constexpr int USER_RESTRICT_TYPE_DENY = 1;
    static constexpr int USER_RESTRICT_TYPE_LIMIT = 2;

    static constexpr int CALLBACK_CODE_LOGIN_SUCCESS = 500;
    static constexpr int CALLBACK_CODE_SWITCH_ACCOUNT = 1000;
    static constexpr int CALLBACK_CODE_TIME_LIMIT = 1030;
    static constexpr int CALLBACK_CODE_USER_TYPE_CHANGED = 1500;
    static constexpr int CALLBACK_CODE_PTK_WINDOW_SHOWN = 2000;
    static constexpr int CALLBACK_CODE_PTK_WINDOW_DISMISS = 2500;

    static constexpr const char* DEBUG_LOG_TAG = "PlayTimeKit";
    // Set at the end of init and cleared by ResetForTests; while it is false, onResume and onPause
    // do nothing.
    static inline bool isinitialized = false;

    static void init(const std::string& bundleId, IPlayTimeCallback* callback);
    static void login(std::shared_ptr<ISrvLoginListener> listener);
    // Refers to the core's own optional, which logout empties, so copy the value if it must
    // outlast a later login.
    static const std::optional<UserData>& getCurrentUser();
    static void setForeign(bool foreign);
    /// Erases the kit's store.
    static void DeleteData();
    static void onResume();
    static void onPause();

    /// Forgets everything (tests).
    static void ResetForTests();
};
