/*
 * Runs downloads against a local HTTP server, a port that refuses connections and file URLs, and
 * checks both the result and what is left on disk. Each case gets its own output directory, so a
 * stray temporary file shows up in the listing. A second table covers the redirect limit and the
 * targets a redirect may not lead to, and a last test covers URL recognition.
 */
#include "engine/platform/Download.h"

#include "LocalServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vz {
namespace {

// The length is explicit because the text holds a NUL, where the plain constructor would stop. 15
// characters, the NUL and 15 more make 31, and the 32nd byte is the literal's own terminator.
const std::string PAYLOAD = std::string("SQLite format 3\0 database bytes", 32);

std::unique_ptr<httplib::Server> AssetServer() {
    auto server = std::make_unique<httplib::Server>();
    server->Get("/asset", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(PAYLOAD, "application/octet-stream");
    });
    server->Get("/moved",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/asset"); });
    // /hop/N redirects N times before the asset.
    server->Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const int n = std::stoi(req.matches[1]);
        // /hop/0 still redirects once, to the asset. So /hop/4 goes through 3, 2, 1 and 0 and then
        // to /asset, which is five redirects, and /hop/5 makes six.
        res.set_redirect(n == 0 ? "/asset" : "/hop/" + std::to_string(n - 1));
    });
    server->Get("/away", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://example.org/asset");
    });
    server->Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
    return server;
}

// A port that refuses connections: bound, so nobody else takes it, but not listening.
class RefusingPort {
public:
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        // Zeroed, so the port is 0 and the kernel picks a free one at bind; getsockname then tells
        // which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // The socket stays open for the object's life, because closing it would let another process
    // take the port and perhaps answer on it.
    ~RefusingPort() { ::close(fd_); }
    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

// Returns bare file names, so that a listing can be compared without the temporary directory's
// path.
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files.push_back(entry.path().filename());
    }
    return files;
}

TEST(Download, FetchesOverHttpAndFromFilesAndFailsCleanly) {
    test::LocalServer server(AssetServer());
    RefusingPort refusing;
    test::TempDir dir;
    test::WriteText(dir / "source/asset.db", PAYLOAD);

    struct Case {
        std::string url;
        bool ok;
        // The HTTP status, or 0 where no HTTP answer exists: file URLs, even successful ones, and
        // refused connections.
        long status;
    };
    const Case cases[] = {
        {server.Url("/asset"), true, 200},
        {server.Url("/moved"), true, 200},
        {"file://" + (dir / "source/asset.db").string(), true, 0},
        {server.Url("/missing"), false, 404},
        {"http://127.0.0.1:" + std::to_string(refusing.Port()) + "/asset", false, 0},
        {"file://" + (dir / "source/none.db").string(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        test::TempDir out;
        const auto target = out / "Virizavo.db";
        // The target exists beforehand, so a failed download that truncated or removed it would be
        // noticed.
        test::WriteText(target, "old content");

        const DownloadResult result = DownloadToFile(c.url, target, 10);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.status, c.status);
        // The error text is empty exactly when the download succeeded.
        EXPECT_EQ(result.error.empty(), c.ok) << result.error;
        // Either the whole new file or the old one, and no temporary left behind.
        EXPECT_EQ(test::ReadText(target), c.ok ? PAYLOAD : "old content");
        EXPECT_EQ(FilesIn(out.path()), std::vector<fs::path>{"Virizavo.db"});
    }
}

TEST(Download, FollowsAtMostFiveRedirectsAndNeverOffHttpsOrOntoFiles) {
    test::LocalServer server(AssetServer());
    struct Case {
        std::string url;
        bool ok;
        // A piece of text the error must contain. It is empty for the successful row, and since an
        // empty string is found in any string, that row passes the search.
        const char* why;
    };
    const Case cases[] = {
        {server.Url("/hop/4"), true, ""}, // five redirects in all
        {server.Url("/hop/5"), false, "redirects"},
        {server.Url("/away"), false, "example.org"},
        {server.Url("/to-file"), false, "file"},
        {"http://127.attacker.example/asset", false, "https"},
        {"http://example.org/asset", false, "https"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        test::TempDir out;
        const DownloadResult result = DownloadToFile(c.url, out / "Virizavo.db", 10);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
        EXPECT_EQ(test::ReadText(out / "Virizavo.db"), c.ok ? PAYLOAD : "");
        // No file existed before, so a failure must leave the directory empty, without a partial
        // target or a temporary.
        EXPECT_EQ(FilesIn(out.path()).size(), c.ok ? 1u : 0u);
    }
}

TEST(Download, KnowsWhatIsAUrl) {
    for (const char* url : {"http://host/a.db", "HTTPS://host/a.db", "file:///data/a.db"}) {
        EXPECT_TRUE(IsUrl(url)) << url;
    }
    // "http:/host" has only one slash and ftp is not a supported scheme, so both count as paths,
    // as does the empty string.
    for (const char* path : {"/data/app/assets/a.db", "assets/a.db", "ftp://host/a.db", "http:/host", ""}) {
        EXPECT_FALSE(IsUrl(path)) << path;
    }
}

} // namespace
} // namespace vz
