/*
 * Splits a locale name into language, script and region and turns the result back into a short
 * language tag. Parsing cuts off the POSIX suffix, splits at '_' or '-', requires a valid language
 * first and then recognises later parts by length and character kind. Only Chinese keeps a script
 * in the resulting tag.
 */
#include "engine/platform/LocaleTag.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace vz {
namespace {

// True for empty text, as is AllDigits, so callers check the length as well.
bool AllLetters(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string Cased(std::string_view text, bool upperFirst, bool upperRest) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        const bool upper = i == 0 ? upperFirst : upperRest;
        out[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

} // namespace

std::string LocaleTag::LanguageTag() const {
    if (!IsChinese()) {
        return language;
    }
    // Chinese is told apart by its script; without one, the region implies it.
    std::string chineseScript = script;
    // An explicit script beats the region: "zh-Hans-HK" stays "zh-Hans", while "zh-HK" becomes
    // "zh-Hant" and plain "zh" becomes "zh-Hans".
    if (chineseScript.empty()) {
        chineseScript = (region == "TW" || region == "HK" || region == "MO") ? "Hant" : "Hans";
    }
    return language + "-" + chineseScript;
}

std::optional<LocaleTag> ParseLocaleTag(std::string_view name) {
    // Drop the encoding and modifier of POSIX names ("zh_CN.UTF-8@stroke").
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") {
        return std::nullopt;
    }
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // For "zh-TW" the start goes 0, 3, 6 and stops past the size of 5. The "<=" keeps an empty
    // part after a trailing separator, which matches nothing below.
    while (start <= name.size()) {
        const auto end = std::min(name.find_first_of("_-", start), name.size());
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    const auto language = parts.front();
    if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) {
        return std::nullopt;
    }
    LocaleTag tag;
    tag.language = Cased(language, false, false);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto part = parts[i];
        // A script counts only before the region, and the first match of each kind stays. Three
        // digits are a region too, as in "es-419".
        if (part.size() == 4 && tag.script.empty() && tag.region.empty() && AllLetters(part)) {
            tag.script = Cased(part, true, false);
        } else if (tag.region.empty() &&
                   ((part.size() == 2 && AllLetters(part)) || (part.size() == 3 && AllDigits(part)))) {
            tag.region = Cased(part, true, true);
        }
        // Variants and extensions say nothing about the language or the region.
    }
    return tag;
}

} // namespace vz
