#pragma once
// Parsing of locale names from the system ("zh_CN.UTF-8", "zh-Hant-TW", "ja") into their parts.
#include <optional>
#include <string>
#include <string_view>

namespace vz {

/// A locale split into lower-case language, title-case script and upper-case region (either may be empty).
struct LocaleTag {
    std::string language;
    std::string script;
    std::string region;

    /// The written language as a tag: "ja", "en", and for Chinese "zh-Hans" or "zh-Hant".
    std::string LanguageTag() const;
    /// Chinese in either script.
    bool IsChinese() const { return language == "zh"; }
};

/// Reads a POSIX locale name or a BCP 47 tag; nullopt for "C", "POSIX", empty or malformed names.
std::optional<LocaleTag> ParseLocaleTag(std::string_view name);

} // namespace vz
