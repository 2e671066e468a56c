/*
 * Drives the polled HTTP client against a local server: a request is queued by Post, and its
 * callback runs later, inside Poll, on the calling thread. The tests cover form encoding, status
 * codes, time-outs, cancelling, the rules for unencrypted URLs, a missing libcurl and certificate
 * checking. The fixture starts the server with its routes in place, and must release the held
 * /slow handler before it stops the server.
 */
#include "engine/platform/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/platform/CurlLibrary.h"
#include "engine/platform/CurlSupport.h"
#include "engine/platform/Download.h"

#include "LocalServer.h"
#include "SelfSignedCertificate.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace vz {
namespace {

// Routes: /echo answers the form it received as JSON; /slow holds its answer until released.
class FormServer {
public:
    void Install(httplib::Server& server) {
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json fields = nlohmann::json::object();
            // The parameters arrive already decoded. If a key came twice, the later value would
            // replace the earlier one in the JSON object.
            for (const auto& [key, value] : req.params) {
                fields[key] = value;
            }
            fields["content-type"] = req.get_header_value("Content-Type");
            res.set_content(fields.dump(), "application/json");
        });
        server.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        // The handler uses this object's mutex and flag from a server thread, so the FormServer
        // must outlive the server it was installed on.
        server.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Bounded so that a failing test cannot hang the server's shutdown.
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
    }
    // Lets waiting /slow handlers answer. The flag stays set, so a handler that starts afterwards
    // does not wait at all.
    void Release() {
        {
            // The flag changes under the mutex; otherwise a handler could test it, miss the
            // notification and sleep out its ten seconds.
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// Polls like the frame loop until `done` (bounded by a generous deadline).
template <typename Done> void PollUntil(HttpClient& client, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before any polling, and reaching the deadline is not reported.
    // Callers have to check for themselves whether the awaited event happened.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        client.WaitForActivity(100);
        client.Poll();
    }
}

// Posts one request and polls until its callback has run. Returns nullopt if no answer came before
// the polling deadline, so callers assert on the result before reading it. The callback writes to
// a local variable, which is sound only because the timeouts passed here, at most 5 seconds, are
// far below the 20-second deadline.
std::optional<HttpResponse> PostAndWait(HttpClient& client, const std::string& url, const FormFields& fields,
                                        double timeoutSeconds) {
    std::optional<HttpResponse> response;
    client.Post(url, fields, timeoutSeconds, [&](const HttpResponse& r) { response = r; });
    PollUntil(client, [&] { return response.has_value(); });
    return response;
}

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        auto server = std::make_unique<httplib::Server>();
        // Routes go in before LocalServer takes the server, because its constructor already starts
        // the listening thread.
        routes_.Install(*server);
        server_.emplace(std::move(server));
    }
    ~HttpClientTest() override {
        // The order matters: stopping the server joins its thread, and a /slow handler still
        // waiting would delay that until its ten seconds were over.
        routes_.Release();
        server_.reset();
    }

    // Declared before the server, whose handlers point into it, so it is also destroyed after it.
    FormServer routes_;
    std::optional<test::LocalServer> server_;
    HttpClient client_;
};

TEST_F(HttpClientTest, PostsAnEncodedFormAndAnswersThroughPoll) {
    // '+', '/', '=', '&', the space and the non-ASCII letters would be altered or split the form
    // if sent raw: an unescaped '+' decodes as a space and '&' starts a new field.
    const FormFields fields = {{"params", "eyJzdGF0ZSI6ImxvZ2luIn0+/=="}, {"name", "李 & 王=?"}};
    std::optional<HttpResponse> response;
    client_.Post(server_->Url("/echo"), fields, 3, [&](const HttpResponse& r) { response = r; });
    EXPECT_FALSE(response) << "callbacks run only from Poll";
    PollUntil(client_, [&] { return response.has_value(); });
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->error, "");
    const auto echoed = nlohmann::json::parse(response->body);
    EXPECT_EQ(echoed["params"], "eyJzdGF0ZSI6ImxvZ2luIn0+/==");
    EXPECT_EQ(echoed["name"], "李 & 王=?");
    EXPECT_EQ(echoed["content-type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(client_.PendingCount(), 0u);
}

TEST_F(HttpClientTest, ReportsStatusErrorsTimeOutsAndRefusals) {
    // An error status is still a complete answer, so it comes with the status and no error text.
    // The error is kept for requests that got no answer.
    const auto failed = PostAndWait(client_, server_->Url("/fail"), {}, 3);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_EQ(failed->error, "");

    // The handler holds its answer until the fixture releases it, so 0.2 seconds must run out
    // first. The status stays 0 because no response arrived.
    const auto late = PostAndWait(client_, server_->Url("/slow"), {{"params", "x"}}, 0.2);
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->timedOut);
    EXPECT_EQ(late->status, 0);
    EXPECT_NE(late->error, "");

    // Personal data never goes out unencrypted, and nothing is even attempted.
    const auto clear = PostAndWait(client_, "http://example.org/api/fcm/", {{"params", "x"}}, 3);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->status, 0);
    EXPECT_NE(clear->error.find("https"), std::string::npos);
}

TEST(NetworkRules, PlainHttpOnlyToLiteralLoopbackAndLocalhost) {
    struct Case {
        const char* url;
        bool post;     // the client may post to it
        bool download; // a download may fetch it
    };
    const Case cases[] = {
        {"https://example.org/api/", true, true},
        {"http://127.0.0.1:8080/api", true, true},
        {"http://127.200.3.4/", true, true},
        {"http://localhost:99/", true, true},
        {"http://LocalHost/", true, true},
        {"http://[::1]:8443/", true, true},
        {"http://127.attacker.example/", false, false},
        {"http://127.0.0.1.attacker.example/", false, false},
        {"http://localhost.attacker.example/", false, false},
        {"http://[::ffff:8.8.8.8]/", false, false},
        {"http://128.0.0.1/", false, false},
        {"http://example.org/", false, false},
        {"file:///data/assets/a.db", false, true},
        {"ftp://127.0.0.1/a.db", false, false},
        {"https://", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // An empty reason means the URL is accepted. The second argument is true for downloads,
        // which may also read file URLs.
        EXPECT_EQ(detail::RefusalReason(c.url, false).empty(), c.post);
        EXPECT_EQ(detail::RefusalReason(c.url, true).empty(), c.download);
    }
    HttpClient client;
    // The same rule seen through the client: a refused URL still gets its callback, with the
    // reason as the error.
    const auto refused = PostAndWait(client, "http://127.attacker.example/api/", {{"params", "x"}}, 3);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->error.find("https"), std::string::npos);
}

TEST_F(HttpClientTest, CancelAllDropsRequestsWithoutCallbacks) {
    bool called = false;
    client_.Post(server_->Url("/slow"), {}, 3, [&](const HttpResponse&) { called = true; });
    // A URL the client refuses also counts as pending until Poll reports it, so both requests are
    // there to be dropped.
    client_.Post("ftp://127.0.0.1/", {}, 3, [&](const HttpResponse&) { called = true; });
    EXPECT_EQ(client_.PendingCount(), 2u);
    client_.CancelAll();
    // Polling after the cancel shows that neither the running request nor the stored failure is
    // delivered late.
    client_.Poll();
    EXPECT_FALSE(called);
    EXPECT_EQ(client_.PendingCount(), 0u);
}

TEST_F(HttpClientTest, WithoutLibcurlPostsAndDownloadsFailAsWithoutANetwork) {
    Log::Capture capture;
    detail::SetCurlLibraryFile("libcurl-absent.so.4");
    // Puts the real library name back when the test ends, also when an ASSERT returns early. The
    // setting is global, so later tests would otherwise fail to find libcurl.
    struct Restore {
        ~Restore() { detail::SetCurlLibraryFile(detail::CURL_LIBRARY_FILE); }
    } restore;

    HttpClient client;
    int calls = 0;
    std::optional<HttpResponse> response;
    client.Post(server_->Url("/echo"), {{"params", "x"}}, 3, [&](const HttpResponse& r) {
        ++calls;
        response = r;
    });
    EXPECT_EQ(calls, 0) << "a failure too arrives through Poll";
    client.Poll();
    ASSERT_TRUE(response);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(response->status, 0);
    EXPECT_NE(response->error.find("libcurl is not available (libcurl-absent.so.4"), std::string::npos)
        << response->error;
    EXPECT_EQ(client.PendingCount(), 0u);

    test::TempDir dir;
    const DownloadResult download = DownloadToFile(server_->Url("/echo"), dir / "file");
    EXPECT_FALSE(download.ok);
    EXPECT_NE(download.error.find("libcurl is not available"), std::string::npos) << download.error;
    EXPECT_FALSE(std::filesystem::exists(dir / "file"));
    // This URL is accepted while libcurl is present, so the reason here comes from the missing
    // library and not from the URL.
    EXPECT_NE(detail::RefusalReason("https://example.org/", false), "");

    int reported = 0;
    for (const std::string& line : capture.Lines()) {
        // The comparison adds 1 for a matching line and 0 otherwise. A post, a download and a rule
        // check all ran without the library, yet one line is expected.
        reported += line.find("HTTP requests and downloads fail") != std::string::npos;
    }
    EXPECT_EQ(reported, 1) << "the missing library is reported once";
}

TEST(HttpClientTls, VerifiesTheServerCertificate) {
    test::TempDir dir;
    const auto cert = test::MakeSelfSignedCertificate(dir.path());
    FormServer routes;
    auto server = std::make_unique<httplib::SSLServer>(cert.certificate.c_str(), cert.privateKey.c_str());
    // False if the certificate or key could not be loaded; the test stops here instead of failing
    // later with a confusing connection error.
    ASSERT_TRUE(server->is_valid());
    routes.Install(*server);
    test::LocalServer local(std::move(server), "https");
    HttpClient client;

    const auto untrusted = PostAndWait(client, local.Url("/echo"), {{"params", "x"}}, 5);
    ASSERT_TRUE(untrusted);
    EXPECT_EQ(untrusted->status, 0);
    EXPECT_NE(untrusted->error, "");

    // Being self-signed, the certificate serves as its own authority. The same client then
    // succeeds, so the new file applies to requests posted after the call.
    client.SetCaFile(cert.certificate);
    const auto trusted = PostAndWait(client, local.Url("/echo"), {{"params", "x"}}, 5);
    ASSERT_TRUE(trusted);
    EXPECT_EQ(trusted->status, 200) << trusted->error;
    EXPECT_EQ(nlohmann::json::parse(trusted->body)["params"], "x");
    routes.Release();
}

} // namespace
} // namespace vz
