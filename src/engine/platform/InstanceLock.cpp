#include "engine/platform/InstanceLock.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vz::InstanceLock {

eResult Acquire(const std::filesystem::path& file) {
    // Not inherited by programs the game starts (a URL opener), which would hold the folder after it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warn("lock: {} cannot be opened: {}", file.string(), std::strerror(errno));
        return eResult::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return eResult::Acquired; // the descriptor stays open: the lock lives as long as the process
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        return eResult::HeldElsewhere;
    }
    Log::Warn("lock: {} cannot be locked: {}", file.string(), std::strerror(error));
    return eResult::Unavailable;
}

} // namespace vz::InstanceLock
