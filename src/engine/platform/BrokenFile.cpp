#include "engine/platform/BrokenFile.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace vz {
namespace {

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace

std::filesystem::path MoveAsideAsBroken(const std::filesystem::path& file) {
    const std::string base = file.string() + ".broken-" + UtcTimestamp();
    for (int n = 1; n < 1000; ++n) {
        const std::string candidate = n == 1 ? base : fmt::format("{}-{}", base, n);
        // A hard link fails on an existing name, so nothing is ever replaced; then the old name goes.
        if (::link(file.c_str(), candidate.c_str()) == 0) {
            ::unlink(file.c_str());
            SyncDirectory(file.parent_path());
            return candidate;
        }
        if (errno == EEXIST) {
            continue;
        }
        // A file system without hard links: test the name, then rename.
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec)) {
            continue;
        }
        if (::rename(file.c_str(), candidate.c_str()) == 0) {
            SyncDirectory(file.parent_path());
            return candidate;
        }
        Log::Error("cannot move {} aside: {}", file.string(), std::strerror(errno));
        return {};
    }
    Log::Error("cannot move {} aside: too many broken copies", file.string());
    return {};
}

} // namespace vz
