#include "engine/platform/Application.h"

#include "engine/core/Log.h"

#include <atomic>

namespace vz::Application {
namespace {
// Atomic: a request may come from another thread (a platform callback).
std::atomic<bool> quitRequested{false};
} // namespace

void Quit() {
    if (!quitRequested.exchange(true)) {
        Log::Info("application: quit requested");
    }
}

bool QuitRequested() {
    return quitRequested;
}

void ResetQuit() {
    quitRequested = false;
}

} // namespace vz::Application
