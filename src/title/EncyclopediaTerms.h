#pragma once
// The encyclopedia's terms, read from a JSON Lines file: one term a line with its Japanese and Chinese
// name and explanation; "#" lines are comments. A bad line is skipped with a log line naming it.
#include <filesystem>
#include <string>
#include <vector>

struct EncyclopediaTerm {
    std::string term;
    std::string termCH;
    std::string text;
    std::string textCH;
};

namespace EncyclopediaTerms {

/// The terms of `source` in file order; `where` names it in log lines.
std::vector<EncyclopediaTerm> Parse(const std::string& source, const std::string& where);
/// The terms of a file; none (logged) when it cannot be read.
std::vector<EncyclopediaTerm> Load(const std::filesystem::path& file);

} // namespace EncyclopediaTerms
