#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace vz::Log {

namespace {
spdlog::level::level_enum ToSpdlog(Level level) {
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

void Write(Level level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer text;
    fmt::vformat_to(std::back_inserter(text), format, args);
    spdlog::default_logger_raw()->log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
}

bool OpenFile(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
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
    std::mutex& Mutex() { return mutex_; }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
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
    std::erase_if(sinks, [this](const auto& s) { return s.get() == sink_; });
}

std::vector<std::string> Capture::Lines() const {
    std::lock_guard lock(sink_->Mutex());
    return sink_->lines;
}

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
