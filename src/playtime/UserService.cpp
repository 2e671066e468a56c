/*
 * Maps ages to user types and keeps user records as JSON strings in SharedPreferences, one per
 * token.
 */
#include "playtime/UserService.h"

#include "playtime/SharedPreferences.h"

namespace UserService {

// Zero is tested first, or it would fall under the first range. Ages 7, 8, 17 and 18 give 1, 2, 3
// and 4.
int getUserTypeByAge(int age) {
    if (age == 0) {
        return 0;
    }
    if (age < 8) {
        return 1;
    }
    if (age < 16) {
        return 2;
    }
    if (age < 18) {
        return 3;
    }
    return 4;
}

bool isValidToken(const std::string& token) {
    return !token.empty() && token.size() == 32;
}

std::string getCurrentToken() {
    return SharedPreferences::GetString(KEY_USER_TOKEN, "");
}

void setCurrentToken(const std::string& token) {
    SharedPreferences::SetString(KEY_USER_TOKEN, token);
}

std::optional<UserData> loadUser(const std::string& token) {
    const std::string text = SharedPreferences::GetString(KEY_USER_PREFIX + token, "");
    if (text.empty()) {
        return std::nullopt;
    }
    return UserData::FromJson(text);
}

// Replaces an earlier record of that token; the current token stays unchanged.
void saveUser(const UserData& user) {
    SharedPreferences::SetString(KEY_USER_PREFIX + user.token, user.ToJson());
}

} // namespace UserService
