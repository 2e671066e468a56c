// The service's transport under clients that misbehave: slow, idle, too many, and a stop mid-request.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>
#include <openssl/ssl.h>

#include "FcmHandler.h"
#include "ServiceRoutes.h"
#include "ServiceServer.h"
#include "TestIds.h"
#include "engine/platform/Base64.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SelfSignedCertificate.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns a loopback socket that the caller closes, or -1. With `blocking` false the TCP handshake
// may still be pending on return, so EINPROGRESS counts as success and the caller has to poll for
// the result.
int Connect(int port, bool blocking = true) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (rc != 0 && !(errno == EINPROGRESS && !blocking)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// True when the peer closed the connection within `timeoutMs`.
bool ClosedWithin(int fd, int timeoutMs) {
    // poll reports a closed or reset connection as readable, and recv then gives 0 or -1. Data
    // waiting to be read gives 1 and so counts as still open, as does a poll that times out.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) {
        return false;
    }
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

// A TLS connection written by hand, to stop in the middle of a request.
class RawTls {
public:
    // A client context checks no certificate by default, so the self-signed one needs no trust
    // setup here. If the connect or the handshake fails, ok() is false, and the tests check that
    // before they write.
    explicit RawTls(int port) : ctx_(SSL_CTX_new(TLS_client_method())) {
        fd_ = Connect(port);
        ssl_ = SSL_new(ctx_);
        SSL_set_fd(ssl_, fd_);
        ok_ = fd_ >= 0 && SSL_connect(ssl_) == 1;
    }
    ~RawTls() {
        // SSL_set_fd leaves the descriptor with its owner, so freeing the SSL object does not
        // close the socket and the destructor does it itself.
        SSL_free(ssl_);
        SSL_CTX_free(ctx_);
        ::close(fd_);
    }
    bool ok() const { return ok_; }
    bool Write(const std::string& text) {
        return SSL_write(ssl_, text.data(), static_cast<int>(text.size())) == static_cast<int>(text.size());
    }
    // Reads until the server ends the connection, not until one answer is complete. On a
    // connection kept alive it would block, so it suits requests after which the server closes.
    std::string ReadAll() {
        std::string out;
        char buf[4096];
        int n = 0;
        while ((n = SSL_read(ssl_, buf, sizeof buf)) > 0) {
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }
    /// True when the server ended the connection within `timeoutMs` (TLS records before that are read).
    bool ClosedWithin(int timeoutMs) {
        // Splits the milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 µs.
        // The limit applies to a single receive and starts afresh with the next one.
        timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buf[256];
        for (;;) {
            // A close can end SSL_read without touching errno. An EAGAIN left from an earlier call
            // would then pass for a time-out, so errno is cleared before the read.
            errno = 0;
            const int n = SSL_read(ssl_, buf, sizeof buf);
            if (n > 0) {
                continue;
            }
            // The receive time-out shows up as EAGAIN or EWOULDBLOCK and means the connection is
            // still open. A TLS close, an end of stream or a reset gives true.
            return !(errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

private:
    SSL_CTX* ctx_;
    SSL* ssl_ = nullptr;
    int fd_ = -1;
    bool ok_ = false;
};

// Registers one person by calling the handler directly and keeps a ready login form, so the tests
// send just logins over the network. Each test starts the server itself, with its own limits.
// Members are destroyed in reverse order, which takes the server down before the routes, handler,
// store and keys it was built on.
class ServiceServerTest : public ::testing::Test {
protected:
    ServiceServerTest() {
        std::string error;
        EXPECT_TRUE(ServiceConfig::Load(dir.path(), config, error)) << error;
        EXPECT_TRUE(ServiceKeys::Load(dir / "service.key", dir.path(), keys, error)) << error;
        store = UserStore::Open((dir / "users.db").string(), keys, error);
        EXPECT_TRUE(store) << error;
        handler = std::make_unique<FcmHandler>(config, keys, *store, clock);
        routes = std::make_unique<ServiceRoutes>(*handler);
        const auto answer = handler->Handle(vz::Base64::Encode(nlohmann::json{
            {"state", "register"}, {"cardNo", ptktest::TEEN_ID}, {"realName", "张三"}, {"bundleId", "b"}}
                                                                   .dump()));
        // An answer's body is Base64 around a JSON object, the same wrapping the request has. The
        // token in it is what the login form below needs.
        const auto token =
            nlohmann::json::parse(*vz::Base64::Decode(answer.body))["token"].get<std::string>();
        loginForm = vz::HttpClient::EncodeForm(
            {{"params",
              vz::Base64::Encode(
                  nlohmann::json{{"state", "login"}, {"token", token}, {"bundleId", "b"}}.dump())}});
    }
    // Also covers a test that an ASSERT ended early: destroying a std::thread that is still
    // joinable would terminate the whole test program.
    ~ServiceServerTest() override { StopServer(); }

    // Port 0 lets the system pick a free port, and Bind returns the one chosen. With `listen`
    // false the socket is bound but no thread accepts from it.
    void StartServer(ServiceLimits limits, bool listen = true) {
        server = std::make_unique<ServiceServer>(*routes, nullptr, limits);
        std::string error;
        ASSERT_TRUE(server->Configure(pair.certificate.string(), pair.privateKey.string(), error)) << error;
        port = server->Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        if (listen) {
            Listen();
        }
    }
    void Listen() {
        thread = std::thread([this] { server->Listen(); });
        // Returns once the accept loop reports that it runs, so a test that calls Stop right away
        // meets a server that has started.
        while (!server->IsRunning()) {
            std::this_thread::yield();
        }
    }
    void StopServer() {
        // A test that has stopped the server and joined the thread itself leaves nothing joinable,
        // so the destructor's call then does nothing.
        if (thread.joinable()) {
            server->Stop();
            thread.join();
        }
    }
    std::unique_ptr<httplib::SSLClient> Client() {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
        // The self-signed certificate acts as its own authority, so verification can stay on.
        // Keep-alive lets later requests of this client reuse the connection without a new
        // handshake.
        client->set_ca_cert_path(pair.certificate.c_str());
        client->enable_server_certificate_verification(true);
        client->set_keep_alive(true);
        // The kit's own time-out.
        client->set_connection_timeout(3);
        client->set_read_timeout(3);
        return client;
    }
    /// Logins from `clients` keep-alive clients at once; the slowest one's milliseconds, or -1 if any failed.
    double Logins(int clients, int each) {
        std::atomic<bool> failed{false};
        std::atomic<long> slowest{0};
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&] {
                auto client = Client();
                for (int i = 0; i < each; ++i) {
                    const auto t0 = Clock::now();
                    const auto res =
                        client->Post("/api/fcm/", loginForm, "application/x-www-form-urlencoded");
                    const long us =
                        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
                    failed = failed || !res || res->status != 200;
                    long seen = slowest.load();
                    // Raises the shared maximum without a lock. A failed exchange reloads `seen`:
                    // with 1200 µs measured against 900 seen, another thread storing 1500 first
                    // makes the exchange fail, and the loop ends with 1500 kept.
                    while (us > seen && !slowest.compare_exchange_weak(seen, us)) {
                    }
                }
            });
        }
        for (auto& t : threads) {
            t.join();
        }
        return failed ? -1 : static_cast<double>(slowest.load()) / 1000.0;
    }

    // Declared ahead of `pair`, whose initialiser writes the certificate files into this folder.
    // The order of these two lines matters.
    vz::test::TempDir dir;
    vz::test::CertificateFiles pair = vz::test::MakeSelfSignedCertificate(dir.path());
    ServiceConfig config;
    ServiceKeys keys;
    std::unique_ptr<UserStore> store;
    ServiceClock clock{*IsoInstant::Parse("2026-12-25T20:30:00+08:00")};
    std::unique_ptr<FcmHandler> handler;
    std::unique_ptr<ServiceRoutes> routes;
    std::string loginForm;
    std::unique_ptr<ServiceServer> server;
    std::thread thread;
    int port = 0;
};

} // namespace

TEST_F(ServiceServerTest, SlowAndSilentClientsAreCutWhileLoginsGoOn) {
    ServiceLimits limits;
    limits.handshakeTimeout = std::chrono::milliseconds(1500);
    StartServer(limits);
    // Fourteen that start a TLS handshake and send one byte at a time, 28 that never start one.
    std::vector<int> slow, silent;
    for (int i = 0; i < 14; ++i) {
        slow.push_back(Connect(port));
    }
    for (int i = 0; i < 28; ++i) {
        silent.push_back(Connect(port));
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        const unsigned char hello[] = {0x16, 0x03, 0x01, 0x02, 0x00, 0x01, 0x00, 0x01, 0xfc, 0x03, 0x03};
        // Eleven bytes at 200 ms intervals go on past the 1.5 s limit, so these handshakes are
        // still receiving data when their time is up.
        for (size_t b = 0; b < sizeof hello && !done; ++b) {
            // MSG_NOSIGNAL keeps a send to a connection the server has already cut from raising
            // SIGPIPE, which would end the test program.
            for (int fd : slow) {
                ::send(fd, hello + b, 1, MSG_NOSIGNAL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    const double slowest = Logins(32, 20);
    EXPECT_GE(slowest, 0) << "every login succeeded";
    EXPECT_LT(slowest, 3000) << "within the kit's time-out";
    for (int fd : silent) {
        EXPECT_TRUE(ClosedWithin(fd, 3000)) << "a client that never starts TLS is cut";
        ::close(fd);
    }
    for (int fd : slow) {
        EXPECT_TRUE(ClosedWithin(fd, 3000)) << "a handshake that does not finish in time is cut";
        ::close(fd);
    }
    done = true;
    trickle.join();
}

TEST_F(ServiceServerTest, BeyondTheConnectionLimitNewConnectionsAreClosedAndServedAgainLater) {
    ServiceLimits limits;
    limits.maxConnections = 8;
    limits.handshakeTimeout = std::chrono::milliseconds(2000);
    StartServer(limits);
    std::vector<int> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(Connect(port));
    }
    // connect returns as soon as the kernel has queued the connection, before the server has
    // accepted it. Waiting for the server's own count makes sure the limit of 8 is reached before
    // the ninth arrives.
    while (server->OpenConnections() < 8) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int extra = Connect(port);
    // One second is below the handshake limit of two, so a close within it comes from the
    // connection limit and not from the time-out.
    EXPECT_TRUE(ClosedWithin(extra, 1000)) << "closed at once, before any handshake time-out";
    ::close(extra);
    for (int fd : idle) {
        EXPECT_TRUE(ClosedWithin(fd, 5000));
        ::close(fd);
    }
    EXPECT_GE(Logins(4, 5), 0) << "room again once the idle ones are cut";
}

TEST_F(ServiceServerTest, TheListenQueueHoldsABurstOfConnections) {
    // Stays 0 if the file cannot be read, and the test is then skipped like one on a kernel with a
    // short queue.
    int cap = 0;
    std::ifstream("/proc/sys/net/core/somaxconn") >> cap;
    if (cap < 64) {
        GTEST_SKIP() << "the kernel caps listen queues at " << cap;
    }
    StartServer({}, false); // bound, not yet accepting: only the queue takes them
    // Non-blocking connects start all 64 attempts without waiting for any to finish; blocking ones
    // would hang at the first that found the queue full.
    std::vector<int> fds;
    for (int i = 0; i < 64; ++i) {
        fds.push_back(Connect(port, false));
    }
    int connected = 0;
    for (int fd : fds) {
        pollfd p{fd, POLLOUT, 0};
        int error = -1;
        socklen_t size = sizeof error;
        // A socket turns writable when its connect fails too, so SO_ERROR has to be 0 as well. A
        // descriptor of -1 is ignored by poll, times out and is not counted.
        if (::poll(&p, 1, 300) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
            error == 0) {
            ++connected;
        }
        ::close(fd);
    }
    EXPECT_EQ(connected, 64) << "a queue of 5 would leave the rest to SYN retries of a second or more";
}

TEST_F(ServiceServerTest, StopAnswersTheRequestInFlightClosesIdleOnesAndTakesNoMore) {
    StartServer({});
    RawTls busy(port);
    RawTls idle(port);
    ASSERT_TRUE(busy.ok() && idle.ok());
    const std::string head = "POST /api/fcm/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                             "application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(loginForm.size()) + "\r\n\r\n";
    // Ten bytes of the body leave this request unfinished. The pause after it gives the server
    // time to read the head, so that Stop finds a request in progress and not an idle connection.
    ASSERT_TRUE(busy.Write(head + loginForm.substr(0, 10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Runs on its own thread because this one still has to send the rest of the body. If Stop
    // waited for that request here, the rest would not be sent.
    std::thread stopper([this] { server->Stop(); });
    EXPECT_TRUE(idle.ClosedWithin(2000)) << "an idle connection is closed at once";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Connect(port), -1) << "no new connections";
    ASSERT_TRUE(busy.Write(loginForm.substr(10)));
    // Returns when the server closes the connection, so getting past this line also shows that the
    // connection ends after the answer.
    const std::string answer = busy.ReadAll();
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    stopper.join();
    const auto t0 = Clock::now();
    thread.join();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 2.0);
}

// The request announces 100 bytes and sends the seven of "params=", so it can never be complete.
// Stop must give up on it after 300 ms; the two seconds checked below leave room for a slow
// machine.
TEST_F(ServiceServerTest, ARequestThatNeverCompletesIsDroppedWhenTheGraceTimeIsOver) {
    ServiceLimits limits;
    limits.shutdownGrace = std::chrono::milliseconds(300);
    StartServer(limits);
    RawTls stuck(port);
    ASSERT_TRUE(stuck.ok());
    ASSERT_TRUE(
        stuck.Write("POST /api/fcm/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nparams="));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto t0 = Clock::now();
    server->Stop();
    thread.join();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 2.0);
    EXPECT_EQ(server->OpenConnections(), 0);
    EXPECT_TRUE(stuck.ClosedWithin(1000));
}
