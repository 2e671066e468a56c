/*
 * Turns one line of a scripted step list into a typed step, or nothing when it is malformed. The
 * text is cut at colons into trimmed fields; the first two, kind and delay, are common to the
 * kinds, and the kind decides how the rest are read. The fields are views into the caller's text,
 * and only parsed numbers reach the result.
 */
#include "objects/StepCommand.h"

#include "engine/core/NumberText.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Empty fields are kept, so positions stay fixed: "0::3" gives "0", "" and "3". There is at least
// one field, even for empty text.
std::vector<std::string_view> Split(std::string_view s, char separator) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t at = s.find(separator, start);
        out.push_back(
            Trim(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos) {
            return out;
        }
        start = at + 1;
    }
}

// The whole field must be a number: "5x" fails because parsing ends before the x. One leading plus
// is dropped first.
template <typename T> bool ParseNumber(std::string_view s, T& out) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    const auto [end, error] = vz::FromChars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size() && !s.empty();
}

} // namespace

std::optional<StepCommand> StepCommand::Parse(std::string_view text) {
    const auto f = Split(Trim(text), ':');
    int kind = -1;
    StepCommand step;
    if (f.size() < 2 || !ParseNumber(f[0], kind) || !ParseNumber(f[1], step.delay) || step.delay < 0) {
        return std::nullopt;
    }
    switch (kind) {
    case 0:
        if (f.size() < 4 || !ParseNumber(f[2], step.cell.x) || !ParseNumber(f[3], step.cell.y)) {
            return std::nullopt;
        }
        step.kind = Kind::Walk;
        // The field count matters here: "0:0:3:4" gives false, "0:0:3:4:1" true, and
        // "0:0:3:4:1:0.2" false.
        step.rivers = f.size() == 5 || (f.size() >= 6 && f[4] != "1");
        if (f.size() >= 6) {
            float speed = 0;
            if (!ParseNumber(f[5], speed) || speed < 0) {
                return std::nullopt;
            }
            step.speed = speed;
        }
        // Only the presence of a seventh field counts; its content is not read.
        step.keepFacing = f.size() >= 7;
        return step;
    case 1:
        step.kind = Kind::Remove;
        return step;
    case 2:
        if (f.size() < 3 || !ParseNumber(f[2], step.facing)) {
            return std::nullopt;
        }
        step.kind = Kind::Turn;
        return step;
    case 3:
        if (f.size() < 4 || !ParseNumber(f[2], step.balloonKind) || !ParseNumber(f[3], step.balloonSeconds)) {
            return std::nullopt;
        }
        step.kind = Kind::Balloon;
        return step;
    default:
        return std::nullopt;
    }
}
