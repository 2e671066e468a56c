#pragma once
// One talk as the talk command hands it to the talk window, and the reading of that command's texts.
#include <string>
#include <string_view>
#include <vector>

struct TalkRequest {
    std::vector<std::string> pages;
    std::string name;
    std::string bracket1;
    std::string bracket2;
    int panelType = -1; // out of range: the panels of the previous talk
    int fontType = -1;  // out of range: the text widget keeps its font
    float talkSpeed = 0;
    bool notRemove = false;
    bool callSEonNextTocuh = true;
    bool holdLastPage = false; // a choice follows: the last page stays on screen and the event goes on

    /// Reads "name : brackets : panel : font : speed : keep [: anything]" and pages split at "//".
    /// Missing or unreadable fields take the defaults above (no brackets, speed 0), with a log line.
    static TalkRequest Parse(std::string_view eventCommand, std::string_view mainText);
};
