#pragma once
// Rich-text markup of labels: `<size=N>…</size>` sets the pixel size of the enclosed text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

/// A stretch of text with one size; no size means the label's own.
struct TextRun {
    std::string text;
    std::optional<int> size;
    bool operator==(const TextRun&) const = default;
};

/// Splits markup into runs. Tags may nest; a tag without its partner, or any other tag, stays as
/// literal text so that nothing the author wrote disappears.
std::vector<TextRun> ParseRichText(std::string_view markup);

/// The text without its size tags.
std::string StripRichText(std::string_view markup);

} // namespace vz
