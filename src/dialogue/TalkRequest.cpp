/*
 * Turns the two texts of a talk command into a TalkRequest. The command is trimmed and cut at
 * colons, its fields are read by position, and the main text is cut into pages at "//". Bad input
 * never stops the parse: a missing or unreadable field is logged and leaves a default behind.
 */
#include "dialogue/TalkRequest.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace {
// The result is a view into the caller's text, so it must not outlive that text. Blank input gives
// an empty view.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view space = " \t\r\n";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

// Empty pieces are kept, so n separators give n + 1 pieces and an empty text gives one empty
// piece. The separator must not be empty, or `start` would never advance.
std::vector<std::string> SplitAt(std::string_view s, std::string_view separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = s.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        out.emplace_back(s.substr(start, at - start));
        start = at + separator.size();
    }
}

template <typename T> std::optional<T> Number(const std::vector<std::string>& fields, size_t index) {
    if (index >= fields.size()) {
        return std::nullopt;
    }
    const std::string_view text = Trim(fields[index]);
    T value{};
    const auto [end, ec] = vz::FromChars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole trimmed field: "3x" counts as unreadable, not as 3.
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
} // namespace

TalkRequest TalkRequest::Parse(std::string_view eventCommand, std::string_view mainText) {
    TalkRequest talk;
    const std::string_view command = Trim(eventCommand);
    const auto fields = SplitAt(command, ":");
    if (fields.size() < 6) {
        vz::Log::Warn("talk command \"{}\" has {} of its 6 fields; the missing ones take their defaults",
                      command, fields.size());
    }
    talk.name = fields[0];

    // 0 sets both brackets, 1, 2 or an unreadable field sets none, and another number sets only
    // the opening one.
    const auto bracket = Number<int>(fields, 1);
    if (bracket && *bracket == 0) {
        talk.bracket1 = "「";
        talk.bracket2 = "」";
    } else if (bracket && *bracket != 1 && *bracket != 2) {
        talk.bracket1 = "「";
    }
    talk.panelType = Number<int>(fields, 2).value_or(-1);
    talk.fontType = Number<int>(fields, 3).value_or(-1);
    const auto speed = Number<float>(fields, 4);
    // An infinite or NaN speed becomes 0, like an unreadable one.
    talk.talkSpeed = speed && std::isfinite(*speed) ? *speed : 0.0f;
    talk.notRemove = Number<int>(fields, 5).value_or(0) != 0;
    // The mere presence of a seventh field turns this off, even an empty one after a trailing
    // colon.
    talk.callSEonNextTocuh = fields.size() < 7;
    // Starts after the name, which takes any text, and stops at the fields present, since a short
    // command was already reported above.
    for (size_t i = 1; i < std::min<size_t>(fields.size(), 6); ++i) {
        const bool read = i == 4 ? Number<float>(fields, i).has_value() : Number<int>(fields, i).has_value();
        if (!read) {
            vz::Log::Warn("talk command \"{}\": field {} (\"{}\") is not a number; its default is used",
                          command, i, fields[i]);
        }
    }

    talk.pages = SplitAt(Trim(mainText), "//");
    return talk;
}
