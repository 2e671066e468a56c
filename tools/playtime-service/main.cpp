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
#include "ServiceKeys.h"
#include "ServiceRoutes.h"
#include "ServiceServer.h"
#include "UserStore.h"

namespace {

// Set by the signal handler and by main once Listen has returned; the watcher thread polls it, so
// it has to be atomic.
std::atomic<bool> stopRequested{false};

// A signal handler may do very little, so it takes no lock, writes no log and leaves the stopping
// to the watcher thread.
void OnSignal(int) {
    stopRequested = true;
}

// One JSON object a line on stderr (the access log); the lines never carry names, ID numbers, tokens
// or client addresses.
void LogLine(const std::string& line) {
    // Shared by all calls: the server is handed this function and the watcher thread calls it too,
    // and their lines must not mix.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Splits at the last colon, so an IPv6 address keeps its own: "[::1]:8443" gives host "::1" and
// port 8443. An empty host is refused. On false, host and port may already have been changed.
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
        // stoi stops at the first character that is no digit, so used must cover the whole rest:
        // "80x" gives used 2 of 3 and is refused. Text without a number, or one too large for int,
        // throws and ends in false.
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
    std::string database;
    std::string keyFile;
    std::string clock;
    ServiceLimits limits;
    double drainSeconds = 0;
    app.add_option("--listen", listen, "Address and port to answer on (port 0: any free port)");
    app.add_option("--cert", cert, "Server certificate (PEM)")->required()->check(CLI::ExistingFile);
    app.add_option("--key", key, "Private key of the certificate (PEM)")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--data-dir", dataDir,
                   "Folder of config.json, holidays.txt and the embedded user database");
    app.add_option("--database", database,
                   "Keep the users in PostgreSQL (postgresql://USER@HOST/DB, libpq's forms; the password "
                   "from PGPASSWORD or ~/.pgpass) instead of DATA-DIR/users.db");
    app.add_option("--key-file", keyFile,
                   "File of the secret key (default: DATA-DIR.key, created when missing); the setting "
                   "VIRIZAVO_PLAYTIME_KEY takes precedence");
    app.add_option("--max-connections", limits.maxConnections, "Connections served at once; more are closed")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    app.add_option("--drain-seconds", drainSeconds,
                   "On SIGTERM, fail the health check for this long (serving on) before stopping, so that a "
                   "load balancer sends nothing more")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 600.0));
    app.add_option("--threads", limits.threads, "Worker threads (0: one per core, at most 8)")
        ->capture_default_str()
        ->check(CLI::Range(0, 256));
    app.add_option("--clock", clock,
                   "Start the service's clock at this instant, e.g. 2026-12-25T20:30:00+08:00");
    std::string allowOrigin;
    app.add_option("--allow-origin", allowOrigin,
                   "Let a web page from this origin (scheme://host[:port]) read the answers (CORS)");
    // Returns from main by itself on a bad option and after --help. Past this point exit code 2
    // means an unusable --listen or --clock value and 1 a failed setup step.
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
    // The keys come before the store because opening an older SQLite file seals its birth dates
    // with them.
    ServiceKeys keys;
    const std::filesystem::path keyPath =
        keyFile.empty() ? ServiceKeys::DefaultKeyFile(dataDir) : std::filesystem::path(keyFile);
    if (!ServiceKeys::Load(keyPath, dataDir, keys, error)) {
        std::cerr << "virizavo-playtime-service: " << error << "\n";
        return 1;
    }
    const auto store = UserStore::Open(
        database.empty() ? (std::filesystem::path(dataDir) / "users.db").string() : database, keys, error);
    if (!store) {
        std::cerr << "virizavo-playtime-service: " << error << "\n";
        return 1;
    }
    // Handler, routes and server each build on the one before, so the order of declaration
    // matters: they are destroyed in reverse, the server first.
    FcmHandler handler(config, keys, *store, serviceClock);
    ServiceRoutes routes(handler);
    routes.AllowOrigin(allowOrigin);
    ServiceServer server(routes, LogLine, limits);
    if (!server.Configure(cert, key, error)) {
        std::cerr << "virizavo-playtime-service: " << error << "\n";
        return 1;
    }
    // With port 0 the system picks a free port, so the printed line uses the returned number, not
    // the requested one.
    const int bound = server.Bind(host, port);
    if (bound < 0) {
        std::cerr << "virizavo-playtime-service: cannot listen on " << listen << "\n";
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Listen keeps the main thread busy, so a second thread waits for the stop flag, looking every
    // 50 ms. It holds references to server and routes and must be joined before they go out of
    // scope.
    std::thread watcher([&server, &routes, drainSeconds] {
        while (!stopRequested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (drainSeconds > 0 && server.IsRunning()) {
            routes.SetDraining(true);
            LogLine(R"({"event":"draining"})");
            // A second signal during this sleep only sets the flag again and does not shorten it.
            std::this_thread::sleep_for(std::chrono::duration<double>(drainSeconds));
        }
        // Also before Listen has begun: the stop waits in the server's queue.
        server.Stop();
    });
    // Tests and scripts read the port from this line.
    std::printf("listening on https://%s:%d/api/fcm/\n", host.c_str(), bound);
    // stdout is fully buffered when it goes to a pipe or file; without the flush a waiting script
    // would not see the port.
    std::fflush(stdout);
    server.Listen();
    // Should Listen return without a signal, the watcher would poll forever and join would never
    // return.
    stopRequested = true;
    watcher.join();
    LogLine(R"({"event":"stopped"})");
    return 0;
}
