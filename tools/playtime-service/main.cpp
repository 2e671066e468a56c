// virizavo-playtime-service: the stand-in for the publisher's registration service.
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <mutex>
#include <thread>

#include "FcmHandler.h"
#include "ServiceClock.h"
#include "ServiceConfig.h"
#include "ServiceServer.h"
#include "UserStore.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) {
    stopRequested = true;
}

// One line per request on stderr; the lines never carry names, ID numbers or tokens.
void LogLine(const std::string& line) {
    static std::mutex mutex;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "[%s] %s\n", stamp, line.c_str());
}

bool SplitListen(const std::string& listen, std::string& host, int& port) {
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    try {
        size_t used = 0;
        port = std::stoi(listen.substr(colon + 1), &used);
        return used == listen.size() - colon - 1 && port >= 0 && port <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Stand-in registration service for the play-time kit (HTTPS, POST /api/fcm/)",
                 "virizavo-playtime-service"};
    std::string listen = "127.0.0.1:8443";
    std::string cert;
    std::string key;
    std::string dataDir = "playtime-service-data";
    std::string clock;
    std::string allowOrigin;
    app.add_option("--listen", listen, "Address and port to answer on (port 0: any free port)");
    app.add_option("--cert", cert, "Server certificate (PEM)")->required()->check(CLI::ExistingFile);
    app.add_option("--key", key, "Private key of the certificate (PEM)")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--data-dir", dataDir, "Folder of config.json, holidays.txt and the user database");
    app.add_option("--clock", clock,
                   "Start the service's clock at this instant, e.g. 2026-12-25T20:30:00+08:00");
    app.add_option("--allow-origin", allowOrigin,
                   "Let a web page from this origin (scheme://host[:port]) read the answers (CORS)");
    CLI11_PARSE(app, argc, argv);

    std::string host;
    int port = 0;
    if (!SplitListen(listen, host, port)) {
        std::cerr << "virizavo-playtime-service: --listen: '" << listen << "' is not HOST:PORT\n";
        return 2;
    }
    ServiceClock serviceClock;
    if (!clock.empty()) {
        const auto start = IsoInstant::Parse(clock);
        if (!start) {
            std::cerr << "virizavo-playtime-service: --clock: '" << clock
                      << "' is not a time like 2026-12-25T20:30:00+08:00\n";
            return 2;
        }
        serviceClock = ServiceClock(*start);
    }
    ServiceConfig config;
    std::string error;
    if (!ServiceConfig::Load(dataDir, config, error)) {
        std::cerr << "virizavo-playtime-service: " << error << "\n";
        return 1;
    }
    UserStore store;
    if (!store.Open((std::filesystem::path(dataDir) / "users.db").string(), error)) {
        std::cerr << "virizavo-playtime-service: " << error << "\n";
        return 1;
    }
    FcmHandler handler(config, store, serviceClock);
    ServiceServer server(handler, LogLine);
    server.AllowOrigin(allowOrigin);
    if (!server.Configure(cert, key, error)) {
        std::cerr << "virizavo-playtime-service: " << error << "\n";
        return 1;
    }
    const int bound = server.Bind(host, port);
    if (bound < 0) {
        std::cerr << "virizavo-playtime-service: cannot listen on " << listen << "\n";
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::thread watcher([&server] {
        while (!stopRequested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        while (!server.IsRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        server.Stop();
    });
    // Tests and scripts read the port from this line.
    std::printf("listening on https://%s:%d/api/fcm/\n", host.c_str(), bound);
    std::fflush(stdout);
    server.Listen();
    stopRequested = true;
    watcher.join();
    LogLine("stopped");
    return 0;
}
