#pragma once
// One registered user of the kit, as kept in its store.
#include <cstdint>
#include <optional>
#include <string>

struct UserData {
    std::string token;
    int accountType = 0;
    int age = 0;
    int onlineTime = 0;        // stored, never changed by the kit
    int64_t saveTimeStamp = 0; // milliseconds since 1970-01-01 UTC of the last save
    int lastLoginDay = 0;      // stored, never changed by the kit

    std::string ToJson() const;
    /// "token" is required (a text); the other members default to 0. Nothing for anything else.
    static std::optional<UserData> FromJson(const std::string& text);
};
