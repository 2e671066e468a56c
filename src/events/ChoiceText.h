#pragma once
// The texts of a choice row: the sections of the answers ("S1:S2[:S3[:S4]]") and the answers
// ("answer1|answer2..."). The choice command and the scenario checker read them the same way.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ChoiceRows {
    std::vector<int> sections;        // 0: no section change, the event goes on
    std::vector<std::string> answers; // the texts of the buttons, in the same order
};

inline constexpr int CHOICE_MIN_ANSWERS = 2;
inline constexpr int CHOICE_MAX_ANSWERS = 4;

/// Reads "S1:S2[:S3[:S4]]" and "answer1|answer2...": the counts must agree and lie in 2 to 4, the
/// sections be whole numbers of 0 or more, and no answer be blank. On a fault, `error` says which.
std::optional<ChoiceRows> ReadChoice(std::string_view eventCommand, std::string_view mainText,
                                     std::string& error);
/// The answer texts of a mainText (split at "|").
std::vector<std::string> ChoiceAnswers(std::string_view mainText);
