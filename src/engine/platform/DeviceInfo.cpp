/*
 * Answers questions about the device by checking an override first and the system only when none
 * is set. Language, region and the Chinese test share one locale, the language override or else
 * what SDL or the environment reports. Model and system text come from files under /sys and /etc,
 * with uname filling in. The overrides are plain globals without a lock, and system answers are
 * looked up again on each call rather than cached.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace vz::DeviceInfo {
namespace {

std::optional<LocaleTag> languageOverride;
std::optional<std::string> regionOverride;
std::optional<std::string> modelOverride;
std::optional<std::string> systemOverride;

// The character test takes unsigned char because std::isspace is undefined for negative values.
// Text of blanks alone becomes empty in the first erase, and the second then has an empty range.
std::string Trimmed(std::string text) {
    const auto notSpace = [](unsigned char c) { return std::isspace(c) == 0; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// A file that is missing or unreadable gives an empty string, which callers treat as unknown.
std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return Trimmed(line);
}

std::optional<LocaleTag> LocaleFromSdl() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) {
        return std::nullopt;
    }
    std::optional<LocaleTag> tag;
    // SDL ends the array with an entry whose language is null. The first entry that parses wins;
    // language "en" with country "US" is read as "en_US".
    for (const SDL_Locale* locale = locales; locale->language && !tag; ++locale) {
        std::string name = locale->language;
        if (locale->country) {
            name += std::string("_") + locale->country;
        }
        tag = ParseLocaleTag(name);
    }
    // The array is released with one call; the tag holds its own strings, so it outlives this.
    SDL_free(locales);
    return tag;
}

std::optional<LocaleTag> LocaleFromEnvironment() {
    // POSIX precedence: the first variable that is set decides, even when it names "C".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text counts as unset, so the next one is tried.
        if (value && *value) {
            return ParseLocaleTag(value);
        }
    }
    return std::nullopt;
}

std::optional<LocaleTag> CurrentLocale() {
    return languageOverride ? languageOverride : SystemLocale();
}

std::string OsReleaseName() {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            // rfind with position 0 is a prefix test; the 12 below is the length of
            // "PRETTY_NAME=".
            if (line.rfind("PRETTY_NAME=", 0) != 0) {
                continue;
            }
            std::string value = Trimmed(line.substr(12));
            // Quotes go only as a matching pair, so "Debian" in double quotes becomes Debian while
            // a lone quote stays.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

} // namespace

std::optional<LocaleTag> SystemLocale() {
    if (auto tag = LocaleFromSdl()) {
        return tag;
    }
    return LocaleFromEnvironment();
}

std::string Language() {
    const auto locale = CurrentLocale();
    return locale ? locale->LanguageTag() : "en";
}

std::string Region() {
    if (regionOverride) {
        return *regionOverride;
    }
    // With a language override of "ja" this is empty, as the override replaces the whole locale
    // and the system's region is not consulted.
    const auto locale = CurrentLocale();
    return locale ? locale->region : std::string();
}

bool IsChineseLanguage() {
    const auto locale = CurrentLocale();
    return locale && locale->IsChinese();
}

std::string DeviceModel() {
    if (modelOverride) {
        return *modelOverride;
    }
    const std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    const std::string product = FirstLine("/sys/class/dmi/id/product_name");
    // The vendor counts only beside a product name; alone it is dropped in favour of the
    // architecture.
    if (!product.empty()) {
        return vendor.empty() ? product : vendor + " " + product;
    }
    utsname names{};
    if (::uname(&names) == 0) {
        return names.machine;
    }
    return "unknown";
}

std::string OperatingSystem() {
    if (systemOverride) {
        return *systemOverride;
    }
    std::string kernel;
    utsname names{};
    if (::uname(&names) == 0) {
        kernel = std::string(names.sysname) + " " + names.release;
    }
    const std::string distribution = OsReleaseName();
    if (!distribution.empty() && !kernel.empty()) {
        return distribution + "; " + kernel;
    }
    // Exactly one of the two is non-empty here, so joining them yields that one.
    if (!distribution.empty() || !kernel.empty()) {
        return distribution + kernel;
    }
    return SDL_GetPlatform();
}

bool SetLanguageOverride(const std::string& locale) {
    if (locale.empty()) {
        languageOverride.reset();
        return true;
    }
    // Parsed before anything is stored, so a bad name leaves an earlier override in force.
    auto tag = ParseLocaleTag(locale);
    if (!tag) {
        Log::Warn("device: \"{}\" is not a language; keeping the device language", locale);
        return false;
    }
    languageOverride = std::move(tag);
    return true;
}

void SetRegionOverride(const std::string& region) {
    regionOverride = region.empty() ? std::nullopt : std::optional<std::string>(region);
}

void SetDeviceModelOverride(const std::string& model) {
    modelOverride = model.empty() ? std::nullopt : std::optional<std::string>(model);
}

void SetOperatingSystemOverride(const std::string& system) {
    systemOverride = system.empty() ? std::nullopt : std::optional<std::string>(system);
}

void ClearOverrides() {
    languageOverride.reset();
    regionOverride.reset();
    modelOverride.reset();
    systemOverride.reset();
}

} // namespace vz::DeviceInfo
