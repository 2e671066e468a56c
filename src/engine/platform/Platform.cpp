/*
 * Keeps one process-wide atomic flag, false until set, so threads can share it without a lock.
 */
#include "engine/platform/Platform.h"

#include <atomic>

namespace vz::Platform {
namespace {
std::atomic<bool> headlessMode{false};
} // namespace

void SetHeadless(bool headless) {
    headlessMode = headless;
}

bool IsHeadless() {
    return headlessMode;
}

} // namespace vz::Platform
