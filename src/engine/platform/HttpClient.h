#pragma once
// Non-blocking HTTPS form posts (libcurl multi interface); completions are delivered by Poll on the
// thread that calls it, once a frame.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vz {

/// What a request ended with. `error` is empty when an answer (of any status) arrived.
struct HttpResponse {
    long status = 0;   // HTTP status, 0 when no answer came
    std::string body;  // the answer's body; empty on a transport error
    std::string error; // transport error, or why the request was refused
    bool timedOut = false;
};

/// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts an application/x-www-form-urlencoded POST; `callback` runs from a later Poll, exactly once,
    /// unless CancelAll comes first. Plain http is only allowed to loopback hosts. libcurl is opened by
    /// the first post; without it every post ends as a transport error.
    void Post(const std::string& url, const FormFields& fields, double timeoutSeconds, Callback callback);
    /// Advances transfers without blocking and runs the callbacks of those that ended.
    void Poll();
    /// Blocks up to `maxMilliseconds` until some transfer has work; returns at once when none runs.
    void WaitForActivity(int maxMilliseconds);
    /// Drops every running and finished request; their callbacks never run.
    void CancelAll();
    /// Requests whose callback has not run yet.
    std::size_t PendingCount() const;

    /// Trusts the certificates in `file` (PEM) instead of the system's; empty restores the system's.
    void SetCaFile(const std::filesystem::path& file);
    const std::filesystem::path& CaFile() const;

    /// The body of a form post: fields percent-encoded, joined by '&'.
    static std::string EncodeForm(const FormFields& fields);

    /// The client the game's frame loop polls.
    static HttpClient& Instance();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vz
