/*
 * Holds the process-wide texts and settings and replaces single texts by name from a map.
 */
#include "playtime/CommonConfig.h"

std::string CommonConfig::bundleId = "com.abc.def";

CommonConfig& CommonConfig::Instance() {
    static CommonConfig config;
    return config;
}

void CommonConfig::Reset() {
    Instance() = CommonConfig{};
    // bundleId is static, so assigning a fresh object above does not touch it and it is restored
    // separately.
    bundleId = "com.abc.def";
}

void CommonConfig::updateFromMaps(const std::map<std::string, std::string>& map) {
    const std::pair<const char*, std::string*> texts[] = {
        {"mentionMessage", &mentionMessage},
        {"unidentifyMessage", &unidentifyMessage},
        {"strictLoginMessage", &strictLoginMessage},
        {"denyLoginMessage", &denyLoginMessage},
        {"strictRemainMessage", &strictRemainMessage},
        {"strictLimitMessage", &strictLimitMessage},
        {"mentionTitle", &mentionTitle},
        {"mentionTitle2", &mentionTitle2},
    };
    // Names outside the table are ignored and absent ones keep their text. An empty value does
    // replace the text, so callers filter those out beforehand.
    for (const auto& [name, field] : texts) {
        if (const auto it = map.find(name); it != map.end()) {
            *field = it->second;
        }
    }
}
