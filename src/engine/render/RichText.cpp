/*
 * Turns label markup into sized runs of text in three passes. Tokenize cuts the string into text
 * and well-formed size tags, ParseRichText pairs the tags with a stack, and a last walk builds the
 * runs with a stack of sizes. Pairing must finish first, because an opening tag cannot tell
 * whether its partner follows. Tokens are views into the caller's markup; the runs own their text.
 */
#include "engine/render/RichText.h"

#include <charconv>

namespace vz {

namespace {

// The raw slice is kept for tags as well, so an unmatched one can be written out exactly as it
// stood. The size has meaning only for Open.
struct Token {
    enum Kind { Text, Open, Close } kind;
    std::string_view raw;
    int size = 0;
    bool matched = false;
};

// Reads "<size=N>" or "<size=\"N\">"; N is a whole number of pixels.
std::optional<int> ParseOpenTag(std::string_view tag) {
    constexpr std::string_view prefix = "<size=";
    if (!tag.starts_with(prefix) || !tag.ends_with('>')) {
        return std::nullopt;
    }
    // The checks above ensure at least seven characters, so this length cannot wrap below zero.
    // "<size=>" leaves an empty value, which from_chars rejects.
    std::string_view value = tag.substr(prefix.size(), tag.size() - prefix.size() - 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    int size = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // from_chars stops at the first character that is not part of the number, so the end check
    // turns down "12px". Zero, negative and overflowing sizes fail here too.
    if (ec != std::errc() || end != value.data() + value.size() || size <= 0) {
        return std::nullopt;
    }
    return size;
}

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> tokens;
    size_t textStart = 0;
    size_t i = 0;
    auto flushText = [&](size_t end) {
        if (end > textStart) {
            tokens.push_back({Token::Text, s.substr(textStart, end - textStart)});
        }
    };
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        size_t close = s.find('>', i);
        if (close == std::string_view::npos) {
            // With no '>' left no later tag can be complete, so the rest becomes text.
            break;
        }
        std::string_view tag = s.substr(i, close - i + 1);
        if (tag == "</size>") {
            flushText(i);
            tokens.push_back({Token::Close, tag});
            textStart = i = close + 1;
        } else if (auto size = ParseOpenTag(tag)) {
            flushText(i);
            tokens.push_back({Token::Open, tag, *size});
            textStart = i = close + 1;
        } else {
            // Steps over just the '<', so a real tag further in is still found: in "<b <size=20>"
            // the first try spans everything and fails, the second '<' succeeds.
            ++i;
        }
    }
    flushText(s.size());
    return tokens;
}

} // namespace

std::vector<TextRun> ParseRichText(std::string_view markup) {
    std::vector<Token> tokens = Tokenize(markup);
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Close && !open.empty()) {
            // A closing tag pairs with the nearest open one. In "<size=10>a<size=20>b</size>" the
            // inner tag is matched and the outer stays literal, giving "<size=10>a" without a size
            // and "b" at 20.
            tokens[open.back()].matched = true;
            tokens[i].matched = true;
            open.pop_back();
        }
    }
    std::vector<TextRun> runs;
    std::vector<int> sizes;
    auto append = [&](std::string_view text) {
        std::optional<int> size = sizes.empty() ? std::nullopt : std::optional<int>(sizes.back());
        // Neighbours of equal size merge, so a literal tag joins the text around it.
        if (!runs.empty() && runs.back().size == size) {
            runs.back().text += text;
        } else {
            runs.push_back({std::string(text), size});
        }
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::Text || !t.matched) {
            append(t.raw);
        } else if (t.kind == Token::Open) {
            sizes.push_back(t.size);
        } else {
            // Only matched closing tags get here, and their opening tag has already pushed a size,
            // so the stack is not empty.
            sizes.pop_back();
        }
    }
    std::erase_if(runs, [](const TextRun& r) { return r.text.empty(); });
    return runs;
}

std::string StripRichText(std::string_view markup) {
    std::string text;
    for (const TextRun& run : ParseRichText(markup)) {
        text += run.text;
    }
    return text;
}

} // namespace vz
