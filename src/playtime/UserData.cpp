/*
 * Converts a user record to and from the JSON text that UserService stores.
 */
#include "playtime/UserData.h"

#include <nlohmann/json.hpp>

std::string UserData::ToJson() const {
    nlohmann::ordered_json doc{{"token", token},
                               {"accountType", accountType},
                               {"onlineTime", onlineTime},
                               {"saveTimeStamp", saveTimeStamp},
                               {"lastLoginDay", lastLoginDay},
                               {"age", age}};
    return doc.dump();
}

std::optional<UserData> UserData::FromJson(const std::string& text) {
    // Bad syntax gives a discarded value instead of an exception, and the object test below
    // rejects it.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("token") || !doc["token"].is_string()) {
        return std::nullopt;
    }
    UserData user;
    user.token = doc["token"].get<std::string>();
    // An absent or null member keeps its default and counts as success. Any other non-integer,
    // such as "12" or 1.5, returns false and rejects the whole record.
    auto number = [&doc](const char* name, auto& out) {
        const auto it = doc.find(name);
        if (it != doc.end() && it->is_number_integer()) {
            // decltype(out) is a reference, so it is stripped to read a plain int or int64_t.
            out = it->get<std::remove_reference_t<decltype(out)>>();
            return true;
        }
        return it == doc.end() || it->is_null();
    };
    if (!number("accountType", user.accountType) || !number("age", user.age) ||
        !number("onlineTime", user.onlineTime) || !number("saveTimeStamp", user.saveTimeStamp) ||
        !number("lastLoginDay", user.lastLoginDay)) {
        return std::nullopt;
    }
    return user;
}
