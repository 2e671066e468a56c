#include "engine/platform/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/platform/CurlSupport.h"
#include "engine/platform/WallClock.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>

namespace vz {
namespace {

// As on the desktop: a larger answer is refused rather than kept.
constexpr std::size_t MAX_ANSWER_BYTES = 8u << 20;

struct WebRequest {
    std::string url;
    std::string body;
    double startedAt = 0;
    double timeoutSeconds = 0;
    HttpClient::Callback callback;
};

} // namespace

// The browser's fetch runs the transfer; its callbacks come between frames and only queue the answer,
// which Poll hands out on the game's frame as the desktop client does.
struct HttpClient::Impl {
    std::map<emscripten_fetch_t*, std::unique_ptr<WebRequest>> active;
    std::deque<std::pair<Callback, HttpResponse>> ready;
    std::filesystem::path caFile;

    static void Done(emscripten_fetch_t* fetch);
    void Finish(emscripten_fetch_t* fetch, bool succeeded);
};

void HttpClient::Impl::Done(emscripten_fetch_t* fetch) {
    auto* self = static_cast<Impl*>(fetch->userData);
    self->Finish(fetch, fetch->status != 0);
}

void HttpClient::Impl::Finish(emscripten_fetch_t* fetch, bool answered) {
    const auto it = active.find(fetch);
    if (it == active.end()) {
        emscripten_fetch_close(fetch);
        return;
    }
    WebRequest& request = *it->second;
    HttpResponse response;
    const std::string shownUrl = detail::UrlForLog(request.url);
    if (answered) {
        response.status = fetch->status;
        if (fetch->numBytes > MAX_ANSWER_BYTES) {
            response.error = "the answer is too large";
            response.status = 0;
        } else if (fetch->data) {
            response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        if (response.status >= 400) {
            Log::Warn("http: POST {} answered status {}", shownUrl, response.status);
        }
    } else {
        // The browser tells no reason (a refused connection, a certificate, CORS); the time tells a
        // time-out apart.
        response.timedOut = WallClock::Seconds() - request.startedAt >= request.timeoutSeconds * 0.95;
        response.error = response.timedOut ? "Timeout was reached" : "Could not connect to the server";
    }
    if (!response.error.empty()) {
        Log::Warn("http: POST {} failed: {}", shownUrl, response.error);
    }
    ready.emplace_back(std::move(request.callback), std::move(response));
    active.erase(it);
    emscripten_fetch_close(fetch);
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    CancelAll();
}

std::string HttpClient::EncodeForm(const FormFields& fields) {
    // What libcurl's escaping does: letters, digits and "-._~" stay, every other byte is %XX.
    static constexpr char HEX[] = "0123456789ABCDEF";
    auto escape = [](std::string& out, const std::string& text) {
        for (const unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += HEX[c >> 4];
                out += HEX[c & 15];
            }
        }
    };
    std::string body;
    for (const auto& [key, value] : fields) {
        if (!body.empty()) {
            body += '&';
        }
        escape(body, key);
        body += '=';
        escape(body, value);
    }
    return body;
}

void HttpClient::Post(const std::string& url, const FormFields& fields, double timeoutSeconds,
                      Callback callback) {
    if (const std::string reason = detail::RefusalReason(url, false); !reason.empty()) {
        Log::Warn("http: POST {} refused: {}", detail::UrlForLog(url), reason);
        HttpResponse response;
        response.error = reason;
        impl_->ready.emplace_back(std::move(callback), std::move(response));
        return;
    }
    auto request = std::make_unique<WebRequest>();
    request->url = url;
    request->body = EncodeForm(fields);
    request->callback = std::move(callback);
    request->timeoutSeconds = std::max(timeoutSeconds, 0.001);
    request->startedAt = WallClock::Seconds();

    static const char* const HEADERS[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = HEADERS;
    attr.requestData = request->body.data();
    attr.requestDataSize = request->body.size();
    attr.timeoutMSecs = static_cast<unsigned long>(std::lround(request->timeoutSeconds * 1000.0));
    attr.userData = impl_.get();
    attr.onsuccess = Impl::Done;
    attr.onerror = Impl::Done;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request->url.c_str());
    if (!fetch) {
        HttpResponse response;
        response.error = "the browser could not start a request";
        impl_->ready.emplace_back(std::move(request->callback), std::move(response));
        return;
    }
    // Only the location and the field count: the fields carry personal data.
    Log::Debug("http: POST {} ({} fields)", detail::UrlForLog(url), fields.size());
    impl_->active.emplace(fetch, std::move(request));
}

void HttpClient::Poll() {
    // One at a time: a callback may post again or cancel everything.
    while (!impl_->ready.empty()) {
        auto [callback, response] = std::move(impl_->ready.front());
        impl_->ready.pop_front();
        if (callback) {
            callback(response);
        }
    }
}

void HttpClient::WaitForActivity(int) {
    // A page never blocks: the browser delivers answers between frames.
}

void HttpClient::CancelAll() {
    auto active = std::move(impl_->active);
    impl_->active.clear();
    for (auto& [fetch, request] : active) {
        emscripten_fetch_close(fetch); // aborts it; its callbacks find nothing to finish
    }
    impl_->ready.clear();
}

std::size_t HttpClient::PendingCount() const {
    return impl_->active.size() + impl_->ready.size();
}

void HttpClient::SetCaFile(const std::filesystem::path& file) {
    impl_->caFile = file; // the browser trusts what its own store trusts
}

const std::filesystem::path& HttpClient::CaFile() const {
    return impl_->caFile;
}

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

} // namespace vz
