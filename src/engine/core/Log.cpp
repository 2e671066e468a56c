/*
 * Formats log lines and hands them to spdlog's default logger, folding texts that repeat within a
 * second into a count. Write looks the finished text up in a shared table; Tick gives that table
 * its time and closes the entries whose second is over. Until the first Tick nothing is folded.
 * The log file and each Capture are further sinks on the same logger, so they receive what is left
 * after folding.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

namespace vz::Log {

namespace {
spdlog::level::level_enum ToSpdlog(Level level) {
    // Indexed by the enum's value, so the entries must stay in the order of Level's enumerators.
    static constexpr spdlog::level::level_enum map[] = {spdlog::level::debug, spdlog::level::info,
                                                        spdlog::level::warn, spdlog::level::err,
                                                        spdlog::level::off};
    return map[static_cast<int>(level)];
}
} // namespace

void SetLevel(Level level) {
    spdlog::set_level(ToSpdlog(level));
}

bool Enabled(Level level) {
    return spdlog::default_logger_raw()->should_log(ToSpdlog(level));
}

namespace {

// A line that came again within the second of its first showing.
struct Repeat {
    double since = 0;
    int shown = 0;
    // Copies held back since `since`; zero means that no count line is owed.
    long long more = 0;
    Level level = Level::Info;
};

struct Repeats {
    std::mutex mutex;
    // Keyed by the formatted text alone: the same text at two levels shares one entry and one
    // count.
    std::unordered_map<std::string, Repeat> lines;
    double now = 0;
    bool ticking = false; // without a frame loop (the tools) every line is written
};

Repeats& Held() {
    static Repeats repeats;
    return repeats;
}

void Emit(Level level, std::string_view text) {
    spdlog::default_logger_raw()->log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
}

std::string Grouped(long long n) {
    std::string digits = std::to_string(n);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567,
    // then 1,234,567. Up to three digits, the start is zero or negative and nothing is inserted.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<size_t>(at), ",");
    }
    return digits;
}

// Uses Emit because its callers hold the table's mutex, which Write would lock a second time.
void EmitCount(const std::string& text, const Repeat& r) {
    Emit(r.level, fmt::format("… {} more {}: {}", Grouped(r.more), r.more == 1 ? "time" : "times", text));
}

} // namespace

void Write(Level level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer buffer;
    fmt::vformat_to(std::back_inserter(buffer), format, args);
    const std::string_view text(buffer.data(), buffer.size());
    Repeats& held = Held();
    {
        std::lock_guard lock(held.mutex);
        if (held.ticking) {
            auto [it, fresh] = held.lines.try_emplace(std::string(text));
            Repeat& r = it->second;
            // A new window opens for an unseen text, after a full second, or when the clock has
            // gone back.
            if (fresh || held.now - r.since >= 1.0 || held.now < r.since) {
                // The old count must go out before the reset below wipes it.
                if (r.more > 0) {
                    EmitCount(it->first, r);
                }
                r = Repeat{held.now, 0, 0, level};
            }
            if (r.shown >= REPEATS_SHOWN) {
                // Of five equal lines within a second, three are written and `more` ends at 2.
                ++r.more;
                return;
            }
            ++r.shown;
        }
    }
    Emit(level, text);
}

void Tick(double seconds) {
    Repeats& held = Held();
    std::lock_guard lock(held.mutex);
    // After a restart every entry is closed, since its start time belongs to the old clock.
    const bool restarted = seconds < held.now; // a new frame loop (tests make many)
    held.now = seconds;
    held.ticking = true;
    for (auto it = held.lines.begin(); it != held.lines.end();) {
        if (!restarted && seconds - it->second.since < 1.0) {
            ++it;
            continue;
        }
        if (it->second.more > 0) {
            EmitCount(it->first, it->second);
        }
        // Texts that never repeated go too, so the table doesn't grow with every line ever logged.
        it = held.lines.erase(it);
    }
}

void FlushRepeats() {
    Repeats& held = Held();
    std::lock_guard lock(held.mutex);
    for (const auto& [text, r] : held.lines) {
        if (r.more > 0) {
            EmitCount(text, r);
        }
    }
    // The next line with a known text counts as new and is written again.
    held.lines.clear();
}

bool OpenFile(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        // Must happen before the sink opens, because its `true` argument empties an existing file.
        std::filesystem::rename(file, file + ".1", ec); // replaces the run before last
    }
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, true);
        spdlog::default_logger()->sinks().push_back(sink);
        // A line is on disk once written: the log of a killed or frozen run still tells what happened.
        spdlog::default_logger()->flush_on(spdlog::level::trace);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        spdlog::warn("log: cannot open {}: {}", file, e.what());
        return false;
    }
}

struct Capture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    // The base class holds this mutex while it calls sink_it_, so readers that lock it never see
    // the vector change.
    std::mutex& Mutex() { return mutex_; }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Copied because the payload is only a view of the message; it holds the text without time
        // or level.
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

Capture::Capture() {
    // The logger's sink list owns it; this keeps a view while it is registered.
    auto sink = std::make_shared<Sink>();
    sink_ = sink.get();
    spdlog::default_logger()->sinks().push_back(std::move(sink));
}

Capture::~Capture() {
    auto& sinks = spdlog::default_logger()->sinks();
    // Matching by address leaves the sinks of other captures in place.
    std::erase_if(sinks, [this](const auto& s) { return s.get() == sink_; });
}

std::vector<std::string> Capture::Lines() const {
    std::lock_guard lock(sink_->Mutex());
    return sink_->lines;
}

// The fragments may stand in any order but must share one line; searching a copy keeps the sink
// unlocked meanwhile.
bool Capture::Contains(std::initializer_list<std::string> fragments) const {
    for (const auto& line : Lines()) {
        bool all = true;
        for (const auto& f : fragments) {
            if (line.find(f) == std::string::npos) {
                all = false;
                break;
            }
        }
        if (all) {
            return true;
        }
    }
    return false;
}

void Capture::Clear() {
    std::lock_guard lock(sink_->Mutex());
    sink_->lines.clear();
}

} // namespace vz::Log
