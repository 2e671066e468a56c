/*
 * Runs form posts side by side on one libcurl multi handle and hands their results to callbacks.
 * Post either starts a transfer, kept in the active map, or queues a failure at once; Poll
 * advances the transfers, moves ended ones to the ready queue and then runs the callbacks from it.
 * Failures thus reach the caller by the same route as answers, never from inside Post. The
 * containers have no lock, so calls on one client must not overlap between threads.
 */
#include "engine/platform/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/platform/CurlLibrary.h"
#include "engine/platform/CurlSupport.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace vz {
namespace {

// Answers of the services we talk to are small; a larger one is refused rather than buffered.
constexpr std::size_t MAX_RESPONSE_BYTES = 8u << 20;

// State of one transfer. libcurl keeps raw pointers to the body, the error buffer and the request
// itself, so it lives on the heap and must not move or go away before its handle is cleaned up. It
// does not free the handle itself.
struct Request {
    CURL* easy = nullptr;
    std::string url;
    std::string postBody;
    std::string responseBody;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpClient::Callback callback;
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* userData) {
    auto* request = static_cast<Request*>(userData);
    const std::size_t bytes = size * count;
    // The limit is 8 * 1048576 = 8388608 bytes, checked before appending. Returning 0 makes
    // libcurl abort with a write error, and the flag lets Finish report the real cause.
    if (request->responseBody.size() + bytes > MAX_RESPONSE_BYTES) {
        request->tooLarge = true;
        return 0;
    }
    request->responseBody.append(data, bytes);
    return bytes;
}

} // namespace

// The curl and multi pointers are set together, so an entry in the active map implies that both
// are valid.
struct HttpClient::Impl {
    const detail::CurlLibrary* curl = nullptr; // opened by the first post
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Request>> active;
    std::deque<std::pair<Callback, HttpResponse>> ready;
    std::filesystem::path caFile;

    /// libcurl with this client's multi handle; null when libcurl is not available.
    const detail::CurlLibrary* Open(std::string* error);
    void Finish(CURL* easy, CURLcode code);
    void DeliverReady();
    void DropAll();
};

const detail::CurlLibrary* HttpClient::Impl::Open(std::string* error) {
    // A failed attempt leaves multi null, so the next post tries again.
    if (!multi) {
        const detail::CurlLibrary* library = detail::Curl(error);
        if (!library) {
            return nullptr;
        }
        multi = library->multi_init();
        if (!multi) {
            *error = "libcurl could not start";
            return nullptr;
        }
        curl = library;
    }
    return curl;
}

// Turns an ended transfer into a queued response and releases its handle. The callback is not run
// here, so it cannot change the active map while Poll is still reading messages.
void HttpClient::Impl::Finish(CURL* easy, CURLcode code) {
    const auto it = active.find(easy);
    if (it == active.end()) {
        return;
    }
    Request& request = *it->second;
    HttpResponse response;
    curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    const std::string shownUrl = detail::UrlForLog(request.url);
    if (code == CURLE_OK) {
        response.body = std::move(request.responseBody);
        // A status such as 404 is still an answer: it is logged, but the body is delivered and the
        // error stays empty.
        if (response.status >= 400) {
            Log::Warn("http: POST {} answered status {}", shownUrl, response.status);
        }
    } else {
        response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        response.error = request.tooLarge       ? "the answer is too large"
                         : request.errorText[0] ? request.errorText
                                                : curl->easy_strerror(code);
        Log::Warn("http: POST {} failed: {}", shownUrl, response.error);
    }
    ready.emplace_back(std::move(request.callback), std::move(response));
    curl->multi_remove_handle(multi, easy);
    curl->easy_cleanup(easy);
    // Destroys the request, so the reference taken above is dead afterwards; the callback and
    // texts were moved or copied out first.
    active.erase(it);
}

void HttpClient::Impl::DeliverReady() {
    // One at a time: a callback may post again or cancel everything.
    while (!ready.empty()) {
        // The entry leaves the queue before its callback runs, so a callback that calls CancelAll
        // does not destroy itself while running.
        auto [callback, response] = std::move(ready.front());
        ready.pop_front();
        if (callback) {
            callback(response);
        }
    }
}

void HttpClient::Impl::DropAll() {
    // Each handle is detached from the multi handle before cleanup, the order libcurl requires.
    // With no post made yet the map is empty and the null curl pointer is not touched.
    for (auto& [easy, request] : active) {
        curl->multi_remove_handle(multi, easy);
        curl->easy_cleanup(easy);
    }
    active.clear();
    ready.clear();
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    // The transfers go first, as the multi handle must be cleaned up after its easy handles are
    // removed.
    impl_->DropAll();
    if (impl_->multi) {
        impl_->curl->multi_cleanup(impl_->multi);
    }
}

// Escapes keys and values separately, so a '&' or '=' inside them cannot be mistaken for a
// separator: the pair "a", "1&2" gives "a=1%262". Without libcurl the result is empty.
std::string HttpClient::EncodeForm(const FormFields& fields) {
    const detail::CurlLibrary* curl = detail::Curl();
    if (!curl) {
        return "";
    }
    std::string body;
    for (const auto& [key, value] : fields) {
        char* k = curl->easy_escape(nullptr, key.data(), static_cast<int>(key.size()));
        char* v = curl->easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        if (!body.empty()) {
            body += '&';
        }
        body += k ? k : "";
        body += '=';
        body += v ? v : "";
        // Strings from easy_escape belong to libcurl's allocator and go back through its own free.
        curl->free(k);
        curl->free(v);
    }
    return body;
}

void HttpClient::Post(const std::string& url, const FormFields& fields, double timeoutSeconds,
                      Callback callback) {
    std::string unavailable;
    const detail::CurlLibrary* curl = impl_->Open(&unavailable);
    if (!curl) {
        // As when the network is down: the caller's failure path runs from the next Poll.
        Log::Warn("http: POST {} failed: {}", detail::UrlForLog(url), unavailable);
        HttpResponse response;
        response.error = unavailable;
        impl_->ready.emplace_back(std::move(callback), std::move(response));
        return;
    }
    if (const std::string reason = detail::RefusalReason(url, false); !reason.empty()) {
        Log::Warn("http: POST {} refused: {}", detail::UrlForLog(url), reason);
        HttpResponse response;
        response.error = reason;
        impl_->ready.emplace_back(std::move(callback), std::move(response));
        return;
    }
    auto request = std::make_unique<Request>();
    request->easy = curl->easy_init();
    request->url = url;
    request->postBody = EncodeForm(fields);
    request->callback = std::move(callback);
    CURL* easy = request->easy;
    if (!easy) {
        HttpResponse response;
        response.error = "libcurl could not start a request";
        impl_->ready.emplace_back(std::move(request->callback), std::move(response));
        return;
    }
    // libcurl reads a timeout of 0 as no limit, so anything below a millisecond becomes 1 ms; 2.5
    // seconds become 2500.
    const long timeoutMs = std::lround(std::max(timeoutSeconds, 0.001) * 1000.0);
    curl->easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl does not copy this body, which is why it is kept in the request until the transfer
    // ends.
    curl->easy_setopt(easy, CURLOPT_POSTFIELDS, request->postBody.c_str());
    curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->postBody.size()));
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!impl_->caFile.empty()) {
        // Read at each post, so a changed file affects later requests and not those already
        // running.
        curl->easy_setopt(easy, CURLOPT_CAINFO, impl_->caFile.c_str());
    }
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_USERAGENT, "Virizavo");
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText);
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, request.get());

    if (const CURLMcode code = curl->multi_add_handle(impl_->multi, easy); code != CURLM_OK) {
        HttpResponse response;
        response.error = curl->multi_strerror(code);
        Log::Warn("http: POST {} failed: {}", detail::UrlForLog(url), response.error);
        impl_->ready.emplace_back(std::move(request->callback), std::move(response));
        // The request does not own its handle, so it is cleaned up here before the request goes
        // out of scope.
        curl->easy_cleanup(easy);
        return;
    }
    // Only the location and the field count: the fields carry personal data.
    Log::Debug("http: POST {} ({} fields)", detail::UrlForLog(url), fields.size());
    // Keyed by the handle because that is what libcurl's completion message carries back to
    // Finish.
    impl_->active.emplace(easy, std::move(request));
}

void HttpClient::Poll() {
    if (!impl_->active.empty()) {
        int running = 0;
        impl_->curl->multi_perform(impl_->multi, &running);
        int left = 0;
        while (CURLMsg* message = impl_->curl->multi_info_read(impl_->multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                // The handle and the result are read out before the call, since removing the
                // handle in Finish invalidates the message.
                impl_->Finish(message->easy_handle, message->data.result);
            }
        }
    }
    // Runs even with no transfer active, because refused posts go straight into the ready queue.
    impl_->DeliverReady();
}

void HttpClient::WaitForActivity(int maxMilliseconds) {
    // Results already waiting should not be delayed by a sleep, so a non-empty ready queue also
    // returns at once.
    if (impl_->active.empty() || !impl_->ready.empty()) {
        return;
    }
    int events = 0;
    impl_->curl->multi_poll(impl_->multi, nullptr, 0, maxMilliseconds, &events);
}

void HttpClient::CancelAll() {
    if (const auto count = PendingCount(); count > 0) {
        Log::Debug("http: cancelling {} requests", count);
    }
    impl_->DropAll();
}

std::size_t HttpClient::PendingCount() const {
    return impl_->active.size() + impl_->ready.size();
}

void HttpClient::SetCaFile(const std::filesystem::path& file) {
    impl_->caFile = file;
}

const std::filesystem::path& HttpClient::CaFile() const {
    return impl_->caFile;
}

HttpClient& HttpClient::Instance() {
    // Built on the first call.
    static HttpClient client;
    return client;
}

} // namespace vz
