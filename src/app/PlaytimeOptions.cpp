/*
 * Turns the play-time command-line options into settings of the engine and the kit. Apply hands
 * over region, service address and certificate file, and leaves alone whatever was not given.
 * InstallClock picks the clock the kit reads, and SettleRequests holds a headless frame back while
 * requests are pending.
 */
#include "app/PlaytimeOptions.h"

#include <cmath>
#include <filesystem>

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Engine.h"
#include "playtime/HttpService.h"
#include "playtime/IsoInstant.h"
#include "playtime/PlayTimeClock.h"

namespace PlaytimeOptions {

void Apply(const CommandLine& options) {
    if (!options.region.empty()) {
        std::string region = options.region;
        // Upper-cased, so "cn" and "CN" give the same override; the unsigned char cast is needed
        // because toupper is undefined for negative values.
        for (char& c : region) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        vz::DeviceInfo::SetRegionOverride(region);
    }
    if (!options.playtimeService.empty()) {
        HttpService::SetEndpoint(options.playtimeService);
    }
    if (!options.playtimeCa.empty()) {
        // Made absolute now, so a later change of working directory cannot redirect it.
        vz::HttpClient::Instance().SetCaFile(std::filesystem::absolute(options.playtimeCa));
    }
}

void InstallClock(const CommandLine& options, vz::Engine& engine, bool headless) {
    const auto start = IsoInstant::Parse(options.clock);
    if (!start) {
        PlayTimeClock::Reset();
        return;
    }
    // A scripted start instant: both clocks advance from it with game time (headless) or real time.
    const int64_t startMs = start->utcMilliseconds;
    // Milliseconds since the start, without the start instant: 1.5 s of unscaled time gives 1500.
    PlayTimeClock::Source elapsed;
    if (headless) {
        vz::Engine* e = &engine;
        elapsed = [e] { return static_cast<int64_t>(std::llround(e->clock().UnscaledTime() * 1000.0)); };
    } else {
        const double wallStart = vz::WallClock::Seconds();
        elapsed = [wallStart] {
            return static_cast<int64_t>(std::llround((vz::WallClock::Seconds() - wallStart) * 1000.0));
        };
    }
    // The first function tells the date and the second the time elapsed; both use one source, so
    // they cannot drift apart.
    PlayTimeClock::Install([startMs, elapsed] { return startMs + elapsed(); }, elapsed);
}

void SettleRequests() {
    vz::HttpClient& client = vz::HttpClient::Instance();
    // Bounded by the requests' own 3 s time-out; the answers are delivered by the next frame's poll.
    const auto deadline = vz::WallClock::Seconds() + HttpService::TIMEOUT_SECONDS + 1.0;
    // The deadline is fixed before the loop, so answers that trickle in cannot extend the wait.
    while (client.PendingCount() > 0 && vz::WallClock::Seconds() < deadline) {
        client.WaitForActivity(20);
        client.Poll();
    }
}

} // namespace PlaytimeOptions
