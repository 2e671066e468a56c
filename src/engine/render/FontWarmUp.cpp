/*
 * Runs FcInit once for the process and shares its result through one future, whichever of the two
 * functions asks first.
 */
#include "engine/render/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>

namespace vz {

namespace {
std::mutex gMutex;
std::shared_future<bool> gReady;

std::shared_future<bool> Start(std::launch how) {
    std::lock_guard lock(gMutex);
    if (!gReady.valid()) {
        gReady = std::async(how, [] { return FcInit() == FcTrue; }).share();
    }
    return gReady;
}
} // namespace

void StartFontWarmUp() {
    Start(std::launch::async);
}

bool FontConfigurationReady() {
    // With no worker started, the deferred read runs right here on the asking thread.
    static const bool ready = Start(std::launch::deferred).get();
    return ready;
}

} // namespace vz
