/*
 * Turns JSON Lines text into terms: Load reads the file and hands its text to Parse, which judges
 * each line by itself, so that a bad one costs only that term.
 */
#include "title/EncyclopediaTerms.h"

#include "engine/core/FileText.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace EncyclopediaTerms {

std::vector<EncyclopediaTerm> Parse(const std::string& source, const std::string& where) {
    std::vector<EncyclopediaTerm> terms;
    std::istringstream in(source);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The blank test has to come first: it guarantees a character for the "#" test to index.
        if (line.find_first_not_of(" \t\r") == std::string::npos ||
            line[line.find_first_not_of(" \t")] == '#') {
            continue;
        }
        // Exceptions are off, so malformed JSON gives a discarded value, which the is_object test
        // below rejects.
        const nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
        auto text = [&row](const char* key) {
            auto it = row.find(key);
            return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        // A key that is absent or not a string reads as empty and fails here too. The number
        // counts blank and comment lines, so it matches the file.
        if (!row.is_object() || text("term").empty() || text("text").empty()) {
            vz::Log::Error("{}:{}: an encyclopedia line needs the texts \"term\" and \"text\"; skipped",
                           where, number);
            continue;
        }
        EncyclopediaTerm t{text("term"), text("termCH"), text("text"), text("textCH")};
        if (t.termCH.empty()) {
            t.termCH = t.term;
        }
        if (t.textCH.empty()) {
            t.textCH = t.text;
        }
        terms.push_back(std::move(t));
    }
    return terms;
}

std::vector<EncyclopediaTerm> Load(const std::filesystem::path& file) {
    const auto source = vz::ReadFileText(file);
    if (!source) {
        vz::Log::Error("{}: the encyclopedia cannot be read", file.string());
        return {};
    }
    return Parse(*source, file.string());
}

} // namespace EncyclopediaTerms
