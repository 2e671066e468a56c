/*
 * Turns the two strings of a choice row into matching lists of sections and answer texts.
 * ReadChoice reads the sections and checks their number, then lets ChoiceAnswers split the texts
 * and compares the counts. The first fault fills `error` and returns no value, so a returned
 * choice has one section for each answer.
 */
#include "events/ChoiceText.h"

#include "events/CommandText.h"

#include <fmt/format.h>

std::vector<std::string> ChoiceAnswers(std::string_view mainText) {
    std::vector<std::string> answers;
    size_t start = 0;
    while (true) {
        const size_t bar = mainText.find('|', start);
        // At the last piece `bar` is npos; substr cuts the huge length down to what is left. Text
        // without a bar therefore gives one answer.
        answers.push_back(CommandText::Trim(mainText.substr(start, bar - start)));
        if (bar == std::string_view::npos) {
            return answers;
        }
        start = bar + 1;
    }
}

std::optional<ChoiceRows> ReadChoice(std::string_view eventCommand, std::string_view mainText,
                                     std::string& error) {
    ChoiceRows choice;
    const std::vector<std::string> fields = CommandText::Split(eventCommand);
    for (size_t i = 0; i < fields.size(); ++i) {
        try {
            const int section = CommandText::ToInt(fields[i]);
            if (section < 0) {
                error = fmt::format("section {} of answer {} is negative (0 keeps the section)", section, i + 1);
                return std::nullopt;
            }
            choice.sections.push_back(section);
        } catch (const CommandTextError&) {
            error = fmt::format("field {} must be a section number, found \"{}\"", i, fields[i]);
            return std::nullopt;
        }
    }
    const int count = static_cast<int>(choice.sections.size());
    if (count < CHOICE_MIN_ANSWERS || count > CHOICE_MAX_ANSWERS) {
        error = fmt::format("a choice has {} to {} answers, found {} section(s) \"{}\"", CHOICE_MIN_ANSWERS,
                            CHOICE_MAX_ANSWERS, count, std::string(eventCommand));
        return std::nullopt;
    }
    choice.answers = ChoiceAnswers(mainText);
    if (choice.answers.size() != choice.sections.size()) {
        error = fmt::format("{} section(s) but {} answer(s) in \"{}\" (answers are separated by |)", count,
                            choice.answers.size(), std::string(mainText));
        return std::nullopt;
    }
    for (size_t i = 0; i < choice.answers.size(); ++i) {
        // The split keeps blank pieces, so "a||b" agrees with three sections in number and is
        // refused only here, as answer 2.
        if (choice.answers[i].empty()) {
            error = fmt::format("answer {} is blank", i + 1);
            return std::nullopt;
        }
    }
    return choice;
}
