/*
 * Turns the text of a script into a list of commands, one line at a time: the comment is cut off,
 * the rest is split into words and the first word picks the command. Argument counts and number
 * ranges are checked here, before anything runs, so a mistake on the last line is found before the
 * first command plays. The result is all or nothing: the first bad line empties the list and sets
 * the error. Names of keys and buttons are passed on unchecked.
 */
#include "engine/headless/HeadlessScript.h"

#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace vz {

namespace {
// Limit for a pointer coordinate in either direction; the limit itself is still accepted.
constexpr double MAX_POSITION = 100000.0;

// Extraction skips any run of white space, including the '\r' that a CRLF file leaves at the end
// of a line. A blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) {
        words.push_back(w);
    }
    return words;
}

// The whole word has to be a number: in "1.5s" parsing stops at the 's', so ptr is not end and the
// word is refused. Infinity and NaN are refused as well, since they would slip past or upset the
// range checks of the callers.
bool Number(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = vz::FromChars(s.data(), end, out);
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}
} // namespace

ScriptParseResult ParseHeadlessScript(const std::string& text, const std::string& fileName) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message) {
        result.error = fileName + ":" + std::to_string(number) + ": " + message;
        result.commands.clear();
        return result;
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++number;
        // The cut comes before the command is known, so '#' cannot be part of typed text, a key
        // name or a file name: "text a#b" types "a".
        if (auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        auto w = Words(line);
        if (w.empty()) {
            continue;
        }
        ScriptCommand c;
        c.line = number;
        const std::string& name = w[0];
        if (name == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            // The word count is tested first because w[1] exists only when it holds; the other
            // commands rely on the same order.
            if (w.size() != 2 || !Number(w[1], c.seconds) || c.seconds < 0) {
                return fail("wait needs one number of seconds, like 'wait 1.5'");
            }
        } else if (name == "tap" || name == "press" || name == "release") {
            c.kind = name == "tap"     ? ScriptCommand::Kind::Tap
                     : name == "press" ? ScriptCommand::Kind::Press
                                       : ScriptCommand::Kind::Release;
            // Read as double and narrowed to float only after the range check.
            double x = 0;
            double y = 0;
            // A position far off any screen would only turn into a meaningless (or overflowing) cell.
            if (w.size() != 3 || !Number(w[1], x) || !Number(w[2], y) || std::abs(x) > MAX_POSITION ||
                std::abs(y) > MAX_POSITION) {
                return fail(name + " needs a pixel position, like '" + name + " 640 360'");
            }
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
        } else if (name == "key" || name == "keydown" || name == "keyup") {
            c.kind = name == "key"       ? ScriptCommand::Kind::Key
                     : name == "keydown" ? ScriptCommand::Kind::KeyDown
                                         : ScriptCommand::Kind::KeyUp;
            if (w.size() < 2) {
                return fail(name + " needs a key name, like '" + name + " Escape'");
            }
            // Joins the words with single spaces, so "key Page   Up" still names "Page Up".
            for (size_t k = 1; k < w.size(); ++k) {
                c.text += (k > 1 ? " " : "") + w[k];
            }
        } else if (name == "text") {
            // Everything after the command word and one space, as typed (UTF-8, inner spaces kept).
            c.kind = ScriptCommand::Kind::Text;
            // The first word is already known to be "text", so the first match is the command
            // itself even on an indented line. For "  text hi" the match is at 2, at becomes 6 and
            // the text starts at 7. A second space after the command would be kept as part of the
            // text.
            const size_t at = line.find("text") + 4;
            c.text = at < line.size() ? line.substr(at + 1) : std::string();
            // Trailing blanks go, whether from a CRLF ending or left in front of a comment.
            while (!c.text.empty() &&
                   (c.text.back() == ' ' || c.text.back() == '\t' || c.text.back() == '\r')) {
                c.text.pop_back();
            }
            if (c.text.empty()) {
                return fail("text needs something to type, like 'text 张三'");
            }
        } else if (name == "screenshot" || name == "dump") {
            c.kind = name == "screenshot" ? ScriptCommand::Kind::Screenshot : ScriptCommand::Kind::Dump;
            if (w.size() != 2) {
                return fail(name + " needs one file name");
            }
            c.text = w[1];
        } else if (name == "pad" || name == "paddown" || name == "padup") {
            c.kind = name == "pad"       ? ScriptCommand::Kind::Pad
                     : name == "paddown" ? ScriptCommand::Kind::PadDown
                                         : ScriptCommand::Kind::PadUp;
            // Only the count is checked; an unknown button name is refused when the command runs,
            // by Gamepads::SetVirtualButton.
            if (w.size() != 2) {
                return fail(name +
                            " needs one button (A, B, X, Y, Back, Start, LB, RB, Up, Down, Left, Right)");
            }
            c.text = w[1];
        } else if (name == "stick") {
            c.kind = ScriptCommand::Kind::Stick;
            double x = 0;
            double y = 0;
            // Values outside the range are an error here rather than being clamped, so a typing
            // slip does not pass as a full push.
            if (w.size() != 3 || !Number(w[1], x) || !Number(w[2], y) || std::abs(x) > 1 || std::abs(y) > 1) {
                return fail(
                    "stick needs the left stick's position, -1 to 1 each way, like 'stick 0 -1' (up)");
            }
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
        } else if (name == "unplug") {
            c.kind = ScriptCommand::Kind::Unplug;
            if (w.size() != 1) {
                return fail("unplug takes nothing after it");
            }
        } else if (name == "quit") {
            // Parsing goes on after a quit, so a bad line below it still fails the whole script.
            c.kind = ScriptCommand::Kind::Quit;
            if (w.size() != 1) {
                return fail("quit takes nothing after it");
            }
        } else {
            return fail("unknown command '" + name + "'");
        }
        result.commands.push_back(std::move(c));
    }
    // An empty script, or one of comments alone, is valid and gives no commands.
    return result;
}

} // namespace vz
