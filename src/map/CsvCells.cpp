#include "map/CsvCells.h"

#include <cstdint>

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one token a character at a time: white space, an optional sign, digits, white space.
class TokenReader {
public:
    void Feed(char c) {
        switch (_state) {
        case State::Blank:
            if (IsDigit(c)) {
                Digit(c);
            } else if (c == '+' || c == '-') {
                _negative = c == '-';
                _state = State::Sign;
            } else if (!IsSpace(c)) {
                _state = State::Bad;
            }
            break;
        case State::Sign:
            _state = IsDigit(c) ? (Digit(c), _state) : State::Bad;
            break;
        case State::Digits:
            if (IsDigit(c)) {
                Digit(c);
            } else {
                _state = IsSpace(c) ? State::Trailing : State::Bad;
            }
            break;
        case State::Trailing:
            if (!IsSpace(c)) {
                _state = State::Bad;
            }
            break;
        case State::Bad:
            break;
        }
    }
    bool IsBlank() const { return _state == State::Blank; }
    /// The value when the token so far is a 32-bit integer.
    std::optional<int> Value() const {
        if (_state != State::Digits && _state != State::Trailing) {
            return std::nullopt;
        }
        const std::int64_t v = _negative ? -_value : _value;
        if (v > INT32_MAX) {
            return std::nullopt;
        }
        return static_cast<int>(v);
    }
    void Reset() { *this = TokenReader{}; }

private:
    enum class State { Blank, Sign, Digits, Trailing, Bad };

    void Digit(char c) {
        _value = _value * 10 + (c - '0');
        // Past the magnitude of INT32_MIN nothing fits any more.
        _state = _value > (std::int64_t{1} << 31) ? State::Bad : State::Digits;
    }

    State _state = State::Blank;
    bool _negative = false;
    std::int64_t _value = 0;
};

} // namespace

std::optional<int> ParseCellInt(std::string_view token) {
    TokenReader reader;
    for (char c : token) {
        reader.Feed(c);
    }
    return reader.Value();
}

namespace {

// The usual token, up to nine digits right before a delimiter; leaves the rest to TokenReader.
bool ReadPlainToken(const char*& p, const char* end, int& value) {
    const char* q = p;
    int v = 0;
    while (q < end && IsDigit(*q) && q - p < 9) {
        v = v * 10 + (*q - '0');
        ++q;
    }
    if (q == p || (q < end && *q != ',' && *q != '\n')) {
        return false;
    }
    value = v;
    p = q;
    return true;
}

// Lines that count as rows: every line but empty ones.
long long CountRows(std::string_view text) {
    long long rows = 0;
    bool inLine = false;
    for (char c : text) {
        if (c == '\n') {
            inLine = false;
        } else if (!inLine) {
            inLine = true;
            ++rows;
        }
    }
    return rows;
}

} // namespace

CsvSkipped FillCellsFromCsv(Layer2D& layer, std::string_view text) {
    CsvSkipped skipped;
    const char* p = text.data();
    const char* const end = p + text.size();
    skipped.flat = CountRows(text) != layer.Height();
    const int width = layer.Width();
    long long index = 0; // of the next value, in the flat reading
    auto store = [&](int& column, int row, int value) {
        if (!skipped.flat) {
            layer.Set(column++, row, value);
        } else if (width > 0) {
            layer.Set(static_cast<int>(index % width), static_cast<int>(index / width), value);
        }
        ++index;
        ++skipped.valueCount;
    };
    auto rowOf = [&](int row) {
        return skipped.flat ? static_cast<int>(width > 0 ? index / width : 0) : row;
    };
    int row = 0;
    while (p < end) {
        // An empty line is not a row; a line of spaces is one (with no values).
        if (*p == '\n') {
            ++p;
            continue;
        }
        int column = 0;
        while (true) {
            int value = 0;
            if (ReadPlainToken(p, end, value)) {
                store(column, row, value);
            } else {
                const char* q = p;
                while (q < end && *q != ',' && *q != '\n') {
                    ++q;
                }
                const std::string_view token(p, static_cast<std::size_t>(q - p));
                TokenReader reader;
                for (char c : token) {
                    reader.Feed(c);
                }
                if (const auto v = reader.Value()) {
                    store(column, row, *v);
                } else if (!reader.IsBlank() && skipped.count++ == 0) {
                    // Not a number: skipped, and the column does not move on.
                    skipped.firstRow = rowOf(row);
                    skipped.firstToken = std::string(token);
                }
                p = q;
            }
            if (p == end) {
                break;
            }
            if (*p++ == '\n') {
                break;
            }
        }
        ++row;
    }
    return skipped;
}
