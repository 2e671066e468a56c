#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>

namespace vz::Log {

void SetLevel(Level level) {
    static constexpr spdlog::level::level_enum map[] = {spdlog::level::debug, spdlog::level::info,
                                                        spdlog::level::warn, spdlog::level::err,
                                                        spdlog::level::off};
    spdlog::set_level(map[static_cast<int>(level)]);
}

bool OpenFile(const std::filesystem::path& file) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
        spdlog::default_logger()->sinks().push_back(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        spdlog::warn("log: cannot open {}: {}", file.string(), e.what());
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

Capture::Capture() : sink_(std::make_shared<Sink>()) {
    spdlog::default_logger()->sinks().push_back(sink_);
}

Capture::~Capture() {
    auto& sinks = spdlog::default_logger()->sinks();
    std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(sink_));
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
