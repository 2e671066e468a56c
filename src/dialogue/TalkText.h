#pragma once
// Text measures of the talk window. A page's length and its reveal are counted in UTF-16 units, the
// unit the scenario's authors count in; the window's texts are UTF-8.
#include <string>
#include <string_view>

namespace TalkText {

/// Length of a UTF-8 text in UTF-16 units (a character outside the BMP counts two).
int Utf16Length(std::string_view utf8);

/// The first `units` UTF-16 units of the text, and the rest. A cut that would split a character
/// outside the BMP leaves that whole character in the rest.
struct Split {
    std::string shown;
    std::string rest;
};
Split SplitAtUtf16(std::string_view utf8, int units);

/// Blank of the same shape: letters and digits become spaces, every other character except space,
/// carriage return and line feed becomes the ideographic space U+3000.
std::string FillForSpace(std::string_view utf8);

} // namespace TalkText
