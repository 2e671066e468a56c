#pragma once
// The input script of a headless run: one command a line, '#' starts a comment.
//   wait SECONDS | tap X Y | press X Y | release X Y | key NAME | keydown NAME | keyup NAME
//   | text STRING | screenshot FILE | dump FILE | quit
//   | pad BUTTON | paddown BUTTON | padup BUTTON | stick X Y | unplug   (the virtual gamepad)
// A key name may have spaces ("key Page Up", "keydown Left Ctrl").
// Positions are window pixels with the origin at the top left, as in a screenshot.
#include <optional>
#include <string>
#include <vector>

namespace vz {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Press,
        Release,
        Key,
        KeyDown,
        KeyUp,
        Text,
        Screenshot,
        Dump,
        Quit,
        Pad,
        PadDown,
        PadUp,
        Stick,
        Unplug
    };
    Kind kind = Kind::Wait;
    double seconds = 0;
    float x = 0;
    float y = 0;
    std::string text; // key or button name, typed text or file
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error; // "script.txt:3: unknown command 'jump'"; empty when the script is good
};

ScriptParseResult ParseHeadlessScript(const std::string& text, const std::string& fileName);

} // namespace vz
