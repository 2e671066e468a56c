// The stand-in service under load on loopback, each figure for the embedded SQLite store and for
// PostgreSQL side by side: logins from 32 keep-alive TLS clients, the same with 200 slow clients
// connected, two instances on one database, 1,000 registrations of one person at once, and the
// service's memory over a million requests. The instances are the real program, one process each.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/Base64.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SelfSignedCertificate.h"
#include "support/PostgresServer.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
// The one identity that registrations in this benchmark send, which is what makes a thousand of
// them requests about the same person.
constexpr const char* TEEN_ID = "110105201206011236";
constexpr const char* FORM = "application/x-www-form-urlencoded";

// The server object is built on the first call and then shared by the benchmarks until the program
// exits. Callers ask for it only when argument 0 is 1, so a run of the SQLite cases alone does not
// construct it.
vz::test::PostgresServer& Postgres() {
    static vz::test::PostgresServer server;
    return server;
}

// Wraps a request as the service expects it: the JSON text in Base64, sent as the single form
// field "params".
std::string Form(const nlohmann::json& request) {
    return vz::HttpClient::EncodeForm({{"params", vz::Base64::Encode(request.dump())}});
}

std::string RegisterForm() {
    return Form({{"state", "register"}, {"cardNo", TEEN_ID}, {"realName", "张三"}, {"bundleId", "b"}});
}

// What one Load run measured. Load hands the latencies over sorted in ascending order, and Report
// depends on that.
struct Figures {
    // Holds at most 100,000 values per client and includes the times of failed requests.
    std::vector<double> latencies; // ms
    size_t failures = 0;
    // Wall time from the release of the clients until the last one has finished; the warm-up is
    // not in it.
    double seconds = 0;
};

/// `clients` keep-alive TLS clients, spread over the ports, `each` requests of `body` apiece.
Figures Load(const std::vector<int>& ports, const std::string& cert, int clients, int each,
             const std::string& body, const std::function<void(size_t)>& progress = {}) {
    // Each thread writes only to its own vector, so recording a latency needs no lock; the vectors
    // are merged after the joins.
    std::vector<std::vector<double>> perClient(static_cast<size_t>(clients));
    std::atomic<size_t> failures{0};
    std::atomic<size_t> done{0};
    // Together these two form a starting gate: clients count themselves in `warmed`, then wait for
    // `go`, so thread creation and handshakes stay outside the measured time.
    std::atomic<int> warmed{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            // Client c takes port c modulo the number of ports: 64 clients on two ports make 32
            // for each instance.
            httplib::SSLClient client("127.0.0.1", ports[static_cast<size_t>(c) % ports.size()]);
            client.set_ca_cert_path(cert.c_str());
            client.enable_server_certificate_verification(true);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(5);
            // The connection and its TLS handshake come first and apart: the figures are of logins on
            // kept-alive connections.
            client.Post("/api/fcm/", body, FORM);
            // Counted whatever the outcome of the warm-up request, so that a client that could not
            // connect does not keep the main thread waiting forever.
            ++warmed;
            while (!go) {
                std::this_thread::yield();
            }
            auto& mine = perClient[static_cast<size_t>(c)];
            // Reserved before the loop so that growing the vector does not add reallocations
            // between timed requests. The limit is the same as the one applied when storing.
            mine.reserve(static_cast<size_t>(std::min(each, 100000)));
            for (int i = 0; i < each; ++i) {
                const auto t0 = Clock::now();
                const auto res = client.Post("/api/fcm/", body, FORM);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                if (!res || res->status != 200) {
                    ++failures;
                }
                // Past the limit requests are still sent and still count in `failures` and `done`;
                // only their latencies are dropped. At 31,250 requests per client, as in the
                // million-login run, the limit is not reached.
                if (mine.size() < 100000) {
                    mine.push_back(ms);
                }
                // Only client 0 reports, so the callback never runs on two threads at once. It
                // gets the total over all clients, without the request client 0 has just finished,
                // and its own duration falls outside the latencies but inside `seconds`.
                if (progress && c == 0) {
                    progress(done.load());
                }
                ++done;
            }
        });
    }
    while (warmed < clients) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Taken before the gate opens, so no measured request can start ahead of the clock.
    const auto begin = Clock::now();
    go = true;
    for (auto& t : threads) {
        t.join();
    }
    Figures f;
    f.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    f.failures = failures;
    for (auto& v : perClient) {
        f.latencies.insert(f.latencies.end(), v.begin(), v.end());
    }
    std::sort(f.latencies.begin(), f.latencies.end());
    return f;
}

// Needs at least one latency, and the list sorted. With 32,000 values p50 is the one at index
// 16,000, p99 at 31,680 and the maximum at 31,999. `requests` is the number sent, so per_s
// includes failures.
void Report(benchmark::State& state, const Figures& f, size_t requests) {
    state.counters["per_s"] = static_cast<double>(requests) / f.seconds;
    state.counters["p50_ms"] = f.latencies[f.latencies.size() / 2];
    state.counters["p99_ms"] = f.latencies[f.latencies.size() * 99 / 100];
    state.counters["max_ms"] = f.latencies.back();
    state.counters["failures"] = static_cast<double>(f.failures);
}

// A fresh deployment: certificate, key, data folder and, for PostgreSQL, an empty users table.
struct Deployment {
    // SkipWithError only marks the benchmark and does not leave the function. `ok` therefore stays
    // false, and each benchmark must test it and return before it starts an instance.
    explicit Deployment(benchmark::State& state) : postgres(state.range(0) == 1) {
        if (postgres) {
            if (!Postgres().ok()) {
                state.SkipWithError(Postgres().why().c_str());
                return;
            }
            // All PostgreSQL cases use the same database, so rows of an earlier benchmark have to
            // go. SQLite needs no such step because each deployment has its own temporary folder.
            Postgres().Sql("DROP TABLE IF EXISTS users");
            database = Postgres().Url();
        }
        ok = true;
    }
    // Instances started from one deployment share certificate, key file, data folder and database,
    // which is why a token registered at the first can be used to log in at the second. Keep the
    // result in a variable declared after the Deployment: it is then destroyed before the
    // temporary folder.
    std::unique_ptr<vz::test::ServiceProcess> Start(const std::string& name, int threads = 4) {
        std::vector<std::string> args = {
            "--cert",     pair.certificate.string(), "--key",      pair.privateKey.string(),
            "--data-dir", (dir / "data").string(),   "--key-file", (dir / "service.key").string(),
            "--threads",  std::to_string(threads),   "--clock",    "2026-12-25T20:30:00+08:00"};
        if (!database.empty()) {
            args.insert(args.end(), {"--database", database});
        }
        return std::make_unique<vz::test::ServiceProcess>(VZ_SERVICE_PROGRAM, args, dir, name);
    }
    /// A registered minor's login form.
    std::string LoginForm(int port) {
        // Registers over TLS, then takes the token out of the reply, which is JSON in Base64. The
        // instance must already be answering on `port`, since the reply is used directly.
        httplib::SSLClient client("127.0.0.1", port);
        client.set_ca_cert_path(pair.certificate.c_str());
        client.enable_server_certificate_verification(true);
        const auto res = client.Post("/api/fcm/", RegisterForm(), FORM);
        const auto token = nlohmann::json::parse(*vz::Base64::Decode(res->body))["token"].get<std::string>();
        return Form({{"state", "login"}, {"token", token}, {"bundleId", "b"}});
    }

    bool postgres;
    bool ok = false;
    // Empty for SQLite; Start then leaves out the --database argument.
    std::string database;
    // Must stay above `pair`: members are initialised in the order of declaration, and the
    // certificate is written into this folder.
    vz::test::TempDir dir;
    vz::test::CertificateFiles pair = vz::test::MakeSelfSignedCertificate(dir.path());
};

const char* StoreName(benchmark::State& state) {
    return state.range(0) == 1 ? "postgresql" : "sqlite";
}

void BM_Logins32Clients(benchmark::State& state) {
    Deployment d(state);
    if (!d.ok) {
        return;
    }
    auto one = d.Start("one");
    const std::string login = d.LoginForm(one->Port());
    for (auto _ : state) {
        // 32 clients with 1,000 requests each give the 32,000 passed to Report; change these
        // numbers together.
        const Figures f = Load({one->Port()}, d.pair.certificate.string(), 32, 1000, login);
        Report(state, f, 32000);
    }
    state.SetLabel(StoreName(state));
}

// Slow clients: each opens a TLS handshake and sends one byte every two seconds; the service cuts them
// at its handshake deadline and they come back at once, so 200 are connected throughout.
class SlowCrowd {
public:
    // Opens all connections before the thread starts. From then on only the thread touches fds_,
    // until the destructor has joined it.
    SlowCrowd(int port, int count) : port_(port) {
        for (int i = 0; i < count; ++i) {
            fds_.push_back(Open());
        }
        thread_ = std::thread([this] {
            const unsigned char hello[] = {0x16, 0x03, 0x01, 0x02, 0x00, 0x01, 0x00, 0x01, 0xfc, 0x03, 0x03};
            size_t at = 0;
            while (!stop_) {
                for (int& fd : fds_) {
                    // MSG_NOSIGNAL turns a write to a connection the service has closed into an
                    // error return; without it SIGPIPE would end the benchmark program.
                    if (::send(fd, hello + at % sizeof hello, 1, MSG_NOSIGNAL) != 1) {
                        ::close(fd);
                        // `fd` is a reference into fds_, so the new connection takes the old one's
                        // slot and the number of slots stays the same.
                        fd = Open();
                    }
                }
                ++at;
                // The two seconds are slept in 20 steps of 100 ms so that the destructor waits for
                // about one step and not for the whole pause.
                for (int i = 0; i < 20 && !stop_; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            }
        });
    }
    ~SlowCrowd() {
        // The thread must have ended before the descriptors are closed, because it sends on them
        // and replaces them.
        stop_ = true;
        thread_.join();
        for (int fd : fds_) {
            ::close(fd);
        }
    }

private:
    // A failed connect is not reported here: the next send on that socket fails, and the loop then
    // opens another.
    int Open() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        return fd;
    }
    int port_;
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_Logins32ClientsBeside200Slow(benchmark::State& state) {
    Deployment d(state);
    if (!d.ok) {
        return;
    }
    auto one = d.Start("one");
    const std::string login = d.LoginForm(one->Port());
    // Created after the login form, so the registration runs without the crowd, and destroyed
    // before the instance it is connected to.
    SlowCrowd crowd(one->Port(), 200);
    // Gives the service time to accept the crowd before the measuring starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (auto _ : state) {
        const Figures f = Load({one->Port()}, d.pair.certificate.string(), 32, 500, login);
        Report(state, f, 16000);
    }
    state.SetLabel(StoreName(state));
}

void BM_TwoInstancesAgainstOne(benchmark::State& state) {
    Deployment d(state);
    if (!d.ok) {
        return;
    }
    // One worker thread each, so that the instance and not the shared machine or the clients is what
    // limits the figure.
    auto first = d.Start("first", 1);
    auto second = d.Start("second", 1);
    const std::string login = d.LoginForm(first->Port());
    for (auto _ : state) {
        const Figures alone = Load({first->Port()}, d.pair.certificate.string(), 32, 600, login);
        // Twice the clients for twice the instances: each instance still serves 32, as in the run
        // before.
        const Figures both =
            Load({first->Port(), second->Port()}, d.pair.certificate.string(), 64, 600, login);
        Report(state, both, 64 * 600);
        state.counters["one_per_s"] = 32 * 600 / alone.seconds;
        // 2 means the second instance doubled the throughput, 1 that it added nothing. If both
        // runs took 10 s, that would be 3,840 against 1,920 logins a second, a ratio of 2.
        state.counters["ratio"] = (64 * 600 / both.seconds) / (32 * 600 / alone.seconds);
    }
    state.SetLabel(StoreName(state));
}

void BM_ThousandRegistrationsOfOnePerson(benchmark::State& state) {
    Deployment d(state);
    if (!d.ok) {
        return;
    }
    auto first = d.Start("first");
    auto second = d.Start("second");
    for (auto _ : state) {
        std::mutex mutex;
        // A set keeps equal tokens once, so a size of 1 means that all successful registrations
        // were given the same token.
        std::set<std::string> tokens;
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        const std::string body = RegisterForm();
        for (int i = 0; i < 1000; ++i) {
            threads.emplace_back([&, i] {
                // Even threads go to the first instance and odd ones to the second, 500 each. The
                // client connects only with its first request, so the handshakes also fall after
                // the gate.
                httplib::SSLClient client("127.0.0.1", i % 2 ? second->Port() : first->Port());
                client.set_ca_cert_path(d.pair.certificate.c_str());
                client.enable_server_certificate_verification(true);
                client.set_read_timeout(20);
                client.set_connection_timeout(20);
                ++ready;
                while (!go) {
                    std::this_thread::yield();
                }
                const auto res = client.Post("/api/fcm/", body, FORM);
                if (!res || res->status != 200) {
                    ++failures;
                    return;
                }
                std::lock_guard lock(mutex);
                tokens.insert(
                    nlohmann::json::parse(*vz::Base64::Decode(res->body))["token"].get<std::string>());
            });
        }
        // Without this wait the earliest threads would be finished before the last ones exist, and
        // the registrations would not compete.
        while (ready < 1000) {
            std::this_thread::yield();
        }
        go = true;
        for (auto& t : threads) {
            t.join();
        }
        state.counters["tokens"] = static_cast<double>(tokens.size());
        state.counters["failures"] = failures.load();
        if (d.postgres) {
            std::string rows;
            // The query's result comes back as text, hence the conversion. It shows how many users
            // the database holds, independently of the tokens returned.
            Postgres().Sql("SELECT count(*) FROM users", &rows);
            state.counters["rows"] = std::atof(rows.c_str());
        }
    }
    state.SetLabel(StoreName(state));
}

void BM_MemoryOverAMillionLogins(benchmark::State& state) {
    Deployment d(state);
    if (!d.ok) {
        return;
    }
    auto one = d.Start("one");
    const std::string login = d.LoginForm(one->Port());
    // 1,000,000 / 32 is exactly 31,250. Another total is rounded down, which is why Report gets
    // each * 32 and not the argument.
    const int each = static_cast<int>(state.range(1) / 32);
    for (auto _ : state) {
        long early = 0;
        const Figures f = Load({one->Port()}, d.pair.certificate.string(), 32, each, login, [&](size_t done) {
            // Reads the memory once, when client 0 first sees a tenth of the requests done
            // (100,000 of a million). A plain long is enough: only that client's thread writes it,
            // and it is read after Load has joined the threads.
            if (early == 0 && done >= static_cast<size_t>(state.range(1) / 10)) {
                early = one->RssKiB();
            }
        });
        Report(state, f, static_cast<size_t>(each) * 32);
        state.counters["rss_kib_at_10pc"] = static_cast<double>(early);
        state.counters["rss_kib_at_end"] = static_cast<double>(one->RssKiB());
    }
    state.SetLabel(StoreName(state));
}

} // namespace

// Argument 0: 0 SQLite, 1 PostgreSQL.
BENCHMARK(BM_Logins32Clients)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// One iteration, as a single pass already makes thousands of requests and a further one would
// overwrite the counters. Real time is used because the work happens in other threads and
// processes.
BENCHMARK(BM_Logins32ClientsBeside200Slow)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TwoInstancesAgainstOne)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ThousandRegistrationsOfOnePerson)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The second argument is the total number of logins over all clients.
BENCHMARK(BM_MemoryOverAMillionLogins)
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
