#pragma once
// Levelled logging to stderr and, once opened, to a file in the data folder.
// Never log personal data (names, ID numbers, tokens).
#include <spdlog/spdlog.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace vz::Log {

enum class Level { Debug, Info, Warn, Error, Off };

/// Sets the lowest level that reaches the sinks.
void SetLevel(Level level);
/// Adds a file sink; earlier lines stay on stderr only.
bool OpenFile(const std::filesystem::path& file);

template <typename... Args> void Debug(spdlog::format_string_t<Args...> f, Args&&... a) {
    spdlog::debug(f, std::forward<Args>(a)...);
}
template <typename... Args> void Info(spdlog::format_string_t<Args...> f, Args&&... a) {
    spdlog::info(f, std::forward<Args>(a)...);
}
template <typename... Args> void Warn(spdlog::format_string_t<Args...> f, Args&&... a) {
    spdlog::warn(f, std::forward<Args>(a)...);
}
template <typename... Args> void Error(spdlog::format_string_t<Args...> f, Args&&... a) {
    spdlog::error(f, std::forward<Args>(a)...);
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
    std::shared_ptr<Sink> sink_;
};

} // namespace vz::Log
