#pragma once
// The face a text of the chosen language is drawn with: Japanese glyph forms for "JP", simplified-
// Chinese forms (the persistent object's `fontCH`) for "CH". Any text code may ask.
#include <string>

namespace LanguageFont {

/// True when the chosen language (SaveDataOnDLC.Language) is "CH".
bool IsChinese();
/// The face for a text in the chosen language: ChineseFace() for Chinese, the Japanese face otherwise.
std::string ForCurrentLanguage();
/// `fontCH` of the screen fitter; the simplified-Chinese CJK face until one is set.
const std::string& ChineseFace();
void SetChineseFace(std::string family);

} // namespace LanguageFont
