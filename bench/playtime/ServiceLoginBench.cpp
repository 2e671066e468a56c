// The stand-in service: logins over TLS keep-alive on loopback from eight clients at once.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "FcmHandler.h"
#include "ServiceRoutes.h"
#include "ServiceServer.h"
#include "engine/platform/Base64.h"
#include "engine/platform/SelfSignedCertificate.h"
#include "support/TempDir.h"

// Runs the service inside the benchmark process: the server listens on a thread of its own, and
// eight client threads reach it over loopback.
static void BM_ServiceLoginsEightClients(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the store and the server that use files
    // in it.
    vz::test::TempDir dir;
    const auto pair = vz::test::MakeSelfSignedCertificate(dir.path());
    ServiceConfig config;
    std::string error;
    ServiceConfig::Load(dir.path(), config, error);
    ServiceKeys keys;
    ServiceKeys::Load(dir / "service.key", dir.path(), keys, error);
    auto store = UserStore::Open((dir / "users.db").string(), keys, error);
    ServiceClock clock(*IsoInstant::Parse("2026-12-25T20:30:00+08:00"));
    FcmHandler handler(config, keys, *store, clock);
    // Registers by calling the handler directly, without the network; the request and the reply
    // are Base64 here too.
    const auto registered = nlohmann::json::parse(*vz::Base64::Decode(
        handler
            .Handle(vz::Base64::Encode(
                R"({"state":"register","cardNo":"110105201206011236","realName":"张三","bundleId":"b"})"))
            .body));
    const std::string params = vz::Base64::Encode(
        nlohmann::json{{"state", "login"}, {"token", registered["token"]}, {"bundleId", "b"}}.dump());
    // Base64 text can contain "+", "/" and "=". Unescaped, a "+" would be read as a space in a
    // form body.
    const std::string body = "params=" + httplib::detail::encode_query_param(params);

    ServiceRoutes routes(handler);
    ServiceServer server(routes, [](const std::string&) {});
    server.Configure(pair.certificate.string(), pair.privateKey.string(), error);
    // Port 0 lets the system pick a free port, and the clients need the number returned here.
    const int port = server.Bind("127.0.0.1", 0);
    std::thread listener([&] { server.Listen(); });
    // Listen runs on the other thread, so the clients must not start until the server reports that
    // it is running.
    while (!server.IsRunning()) {
        std::this_thread::yield();
    }

    constexpr int kClients = 8;
    constexpr int kPerClient = 400;
    std::vector<double> latencies;
    size_t failures = 0;
    double seconds = 0;
    for (auto _ : state) {
        // One slot per client in both vectors, so the threads need no lock; the main thread reads
        // them after the joins.
        std::vector<std::vector<double>> perClient(kClients);
        std::vector<size_t> failed(kClients, 0);
        const auto begin = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                // Each pass makes new clients, and each connects with its first request. So 24 of
                // the 9,600 latencies include a TLS handshake.
                httplib::SSLClient client("127.0.0.1", port);
                client.set_ca_cert_path(pair.certificate.c_str());
                client.enable_server_certificate_verification(true);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                for (int i = 0; i < kPerClient; ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    const auto res = client.Post("/api/fcm/", body, "application/x-www-form-urlencoded");
                    const auto t1 = std::chrono::steady_clock::now();
                    if (!res || res->status != 200) {
                        ++failed[static_cast<size_t>(c)];
                    }
                    perClient[static_cast<size_t>(c)].push_back(
                        std::chrono::duration<double, std::milli>(t1 - t0).count());
                }
            });
        }
        for (auto& t : clients) {
            t.join();
        }
        // Adds up the passes, including the time to create the threads and connect.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        for (int c = 0; c < kClients; ++c) {
            latencies.insert(latencies.end(), perClient[static_cast<size_t>(c)].begin(),
                             perClient[static_cast<size_t>(c)].end());
            failures += failed[static_cast<size_t>(c)];
        }
    }
    // Stop comes before join because the listener thread ends only when Listen returns.
    server.Stop();
    listener.join();
    std::sort(latencies.begin(), latencies.end());
    // Covers all three passes: 3 * 8 * 400 = 9,600 latencies, failed requests included. After
    // sorting, p50 is at index 4,800 and p99 at 9,504.
    state.counters["logins_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    state.counters["failures"] = static_cast<double>(failures);
}
// The count is fixed because every pass already makes 3,200 requests; real time is used as the
// main thread mostly waits in join.
BENCHMARK(BM_ServiceLoginsEightClients)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
