/*
 * Appends usage events to a file of JSON lines. A call stamps the event, turns it into one line of
 * text and writes it through a descriptor opened and closed within the call, so nothing stays open
 * in between.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fmt/chrono.h>

namespace vz::Analytics {
namespace {

std::string UtcNow() {
    // fmt formats a time_point in local time; the events are stamped in UTC.
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", fmt::gmtime(std::chrono::system_clock::now()));
}

} // namespace

std::filesystem::path EventsFile() {
    return Paths::DataDir() / "analytics.jsonl";
}

bool Record(const std::string& name, const std::map<std::string, nlohmann::json>& values) {
    nlohmann::json line;
    line["time"] = UtcNow();
    line["event"] = name;
    line["values"] = values;
    // An indent of -1 keeps the object on one line, and invalid UTF-8 is replaced, where the
    // default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const auto file = EventsFile();
    // One write on an append-only descriptor keeps each line whole.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warn("analytics: cannot open {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    const ssize_t written = ::write(fd, text.data(), text.size());
    // Saved at once, since close may change errno before the message is built.
    const int writeErrno = errno;
    ::close(fd);
    if (written != static_cast<ssize_t>(text.size())) {
        Log::Warn("analytics: cannot write {}: {}", file.string(), std::strerror(writeErrno));
        return false;
    }
    Log::Debug("analytics: {}", name);
    return true;
}

} // namespace vz::Analytics
