#pragma once
// The kit's users in its store: the current token and one record per token.
#include <optional>
#include <string>

#include "playtime/UserData.h"

namespace UserService {

inline constexpr const char* KEY_USER_TOKEN = "ptk.userToken";
inline constexpr const char* KEY_USER_PREFIX = "ptk.user.";

/// 0 → 0, below 8 → 1, below 16 → 2, below 18 → 3, otherwise 4.
int getUserTypeByAge(int age);
/// Not empty and exactly 32 characters.
bool isValidToken(const std::string& token);

std::string getCurrentToken();
void setCurrentToken(const std::string& token);
/// The stored record of `token`; nothing when absent or unreadable.
std::optional<UserData> loadUser(const std::string& token);
void saveUser(const UserData& user);

} // namespace UserService
