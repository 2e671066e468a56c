#pragma once
// Levelled logging to stderr and, once opened, to a file in the data folder.
// Never log personal data (names, ID numbers, tokens).
// Lean on purpose (included almost everywhere): formats are checked where a line is written, the
// formatting itself and the sinks live in Log.cpp.
#include <fmt/core.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace vz::Log {

enum class Level { Debug, Info, Warn, Error, Off };

/// Sets the lowest level that reaches the sinks.
void SetLevel(Level level);
/// Adds a file sink; earlier lines stay on stderr only. (A std::filesystem::path converts.) The last
/// run's file is kept as `<file>.1`; every line reaches the file at once, so a killed run leaves its log.
bool OpenFile(const std::string& file);

/// True when lines of `level` reach the sinks (so that skipped ones are not even formatted).
bool Enabled(Level level);
/// Formats and writes one line. Once the clock runs (Tick), a line written more than
/// REPEATS_SHOWN times within a second is counted instead, and one line says how often it came.
void Write(Level level, fmt::string_view format, fmt::format_args args);

inline constexpr int REPEATS_SHOWN = 3;
/// The frame loop's clock in seconds; also writes the counts of repeats whose second is over.
void Tick(double seconds);
/// Writes the counts of every repeat still held back (at exit, or in tests).
void FlushRepeats();

template <typename... Args> void Debug(fmt::format_string<Args...> f, Args&&... a) {
    if (Enabled(Level::Debug)) {
        Write(Level::Debug, f, fmt::make_format_args(a...));
    }
}
template <typename... Args> void Info(fmt::format_string<Args...> f, Args&&... a) {
    if (Enabled(Level::Info)) {
        Write(Level::Info, f, fmt::make_format_args(a...));
    }
}
template <typename... Args> void Warn(fmt::format_string<Args...> f, Args&&... a) {
    if (Enabled(Level::Warn)) {
        Write(Level::Warn, f, fmt::make_format_args(a...));
    }
}
template <typename... Args> void Error(fmt::format_string<Args...> f, Args&&... a) {
    if (Enabled(Level::Error)) {
        Write(Level::Error, f, fmt::make_format_args(a...));
    }
}

/// Collects every line logged while it lives; tests use it to check what was reported.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> Lines() const;
    /// True when some captured line contains every one of the given fragments.
    bool Contains(std::initializer_list<std::string> fragments) const;
    void Clear();

private:
    struct Sink;
    Sink* sink_; // a view: the logger's sink list owns the sink from construction to destruction
};

} // namespace vz::Log
