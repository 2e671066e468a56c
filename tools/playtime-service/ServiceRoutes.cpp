/*
 * Turns one parsed request into one response. Handle passes it to Dispatch, which picks a row of
 * routes_ by exact path and method, and then adds the cross-origin headers to whatever came back,
 * refusals included. Form posts are decoded here and their params value goes to FcmHandler, whose
 * outcome becomes the answer and the log line. Answering changes no member; draining_ is atomic
 * and may be switched at any time, while allowedOrigin_ is a plain string and has to be set before
 * several threads serve requests.
 */
#include "ServiceRoutes.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace {

// The reason goes to the client and, prefixed, to the log: "no such path" gives the body "no such
// path\n" and the outcome "bad request: no such path".
ServiceResponse Refuse(int status, const std::string& why) {
    ServiceResponse response;
    response.status = status;
    response.body = why + "\n";
    response.outcome = "bad request: " + why;
    return response;
}

int HexValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// Undoes form escaping, so "a%2Bb+c" becomes "a+b c"; one bad escape rejects the whole text.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // A digit past the end counts as invalid, so "%4" at the end of the text is refused
            // and not read beyond.
            const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            // For "%41" this is 4 * 16 + 1 = 65, the letter A. The skip of two plus the loop's own
            // step passes all three characters.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// Splits at '&' and '=' before unescaping, so that an escaped "%26" or "%3D" stays part of its
// value.
std::optional<std::vector<std::pair<std::string, std::string>>> DecodeForm(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view field = rest.substr(0, amp);
        // Without the npos case, npos + 1 would wrap to 0 and the last field would be read
        // forever.
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (field.empty()) {
            continue;
        }
        // Only the first '=' separates: "x=a=b" has the value "a=b", and a bare "x" has an empty
        // one.
        const size_t eq = field.find('=');
        auto name = Unescape(field.substr(0, eq));
        auto value = Unescape(eq == std::string_view::npos ? std::string_view() : field.substr(eq + 1));
        if (!name || !value) {
            return std::nullopt;
        }
        fields.emplace_back(std::move(*name), std::move(*value));
    }
    return fields;
}

ServiceRoutes::ServiceRoutes(FcmHandler& handler) : handler_(handler) {
    routes_ = {
        {"POST", "/api/fcm/", [this](const ServiceRequest& r) { return Fcm(r); }},
        {"GET", "/healthz", [this](const ServiceRequest& r) { return Health(r); }},
        {"HEAD", "/healthz", [this](const ServiceRequest& r) { return Health(r); }},
        {"OPTIONS", "/api/fcm/", [this](const ServiceRequest& r) { return Preflight(r); }},
    };
}

ServiceResponse ServiceRoutes::Handle(const ServiceRequest& request) const {
    ServiceResponse response = Dispatch(request);
    if (!allowedOrigin_.empty()) {
        // Only the configured page may read an answer; to every other page it stays opaque.
        if (FromAllowedOrigin(request)) {
            response.headers.emplace_back("Access-Control-Allow-Origin", allowedOrigin_);
        }
        // Sent even when the origin did not match, since a cache must not reuse one origin's
        // answer for another.
        response.headers.emplace_back("Vary", "Origin");
    }
    return response;
}

bool ServiceRoutes::FromAllowedOrigin(const ServiceRequest& request) const {
    for (const auto& [name, value] : request.headers) {
        // Header names ignore case. The length is compared first because std::equal reads as many
        // characters of the literal as the name has.
        if (name.size() == 6 && std::equal(name.begin(), name.end(), "origin", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            return value == allowedOrigin_;
        }
    }
    return false;
}

// A form post needs no preflight; a page that asks anyway is told what it may send.
ServiceResponse ServiceRoutes::Preflight(const ServiceRequest& request) const {
    ServiceResponse response;
    response.status = 204;
    response.outcome = "preflight";
    if (!allowedOrigin_.empty() && FromAllowedOrigin(request)) {
        response.headers.emplace_back("Access-Control-Allow-Methods", "POST");
        response.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type");
        response.headers.emplace_back("Access-Control-Max-Age", "600");
    }
    return response;
}

ServiceResponse ServiceRoutes::Dispatch(const ServiceRequest& request) const {
    // Tells a wrong method from a wrong path: DELETE on /healthz gets 405, an unlisted path 404.
    bool pathKnown = false;
    for (const Route& route : routes_) {
        if (route.path != request.path) {
            continue;
        }
        pathKnown = true;
        if (route.method == request.method) {
            return route.answer(request);
        }
    }
    ServiceResponse response =
        Refuse(pathKnown ? 405 : 404, pathKnown ? "method not allowed" : "no such path");
    return response;
}

ServiceResponse ServiceRoutes::Fcm(const ServiceRequest& request) const {
    if (request.body.size() > FcmHandler::MAX_BODY_BYTES) {
        return Refuse(400, "the request is too large");
    }
    // Only the form body carries "params": personal data in a URL ends up in logs and histories.
    if (request.contentType.rfind("application/x-www-form-urlencoded", 0) != 0) {
        return Refuse(400, "a form with the field params is expected");
    }
    // params will point into these fields, so they must live until the handler has returned.
    const auto fields = DecodeForm(request.body);
    const std::string* params = nullptr;
    if (fields) {
        for (const auto& [name, value] : *fields) {
            if (name == "params") {
                params = &value;
                break;
            }
        }
    }
    if (!params) {
        return Refuse(400, "a form with the field params is expected");
    }
    const FcmOutcome outcome = handler_.Handle(*params);
    ServiceResponse response;
    response.status = outcome.status;
    response.contentType = outcome.status == 200 ? "text/plain; charset=utf-8" : "text/plain";
    response.body = outcome.body;
    response.outcome = outcome.logLine;
    return response;
}

ServiceResponse ServiceRoutes::Health(const ServiceRequest&) const {
    ServiceResponse response;
    // Comes before the database check, so a draining instance answers 503 even while its database
    // works.
    if (draining_) {
        response.status = 503;
        response.body = "stopping\n";
        response.outcome = "health: draining";
        return response;
    }
    const bool healthy = handler_.Healthy();
    response.status = healthy ? 200 : 503;
    response.body = healthy ? "ok\n" : "the database does not answer\n";
    response.outcome = healthy ? "health: ok" : "health: database down";
    return response;
}
