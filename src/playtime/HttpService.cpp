/*
 * Sends the registration and login requests to the configured endpoint and hands the answers to
 * listeners. A request is built as JSON, encoded as Base64 and posted in the "params" field; an
 * answer takes the way back through DecodeBody and a parser that checks types. Each finished
 * exchange is reported to the request listener as a response, a data error or a network error. The
 * endpoint and the client are shared by the whole process, so SetEndpoint has to run before the
 * first request.
 */
#include "playtime/HttpService.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/HttpClient.h"
#include "playtime/CommonConfig.h"
#include "playtime/IsoInstant.h"
#include "playtime/PlayTimeClock.h"
#include "playtime/Utf8.h"

RegisterResponseData RegisterResponseData::createErrorData(const std::string& msg) {
    RegisterResponseData data;
    data.isok = false;
    data.msg = msg;
    return data;
}

namespace HttpService {

namespace {

std::string& EndpointText() {
    static std::string url;
    return url;
}

// Returns a reference to the pointer itself, so SetClient can assign through it. Null means that
// no replacement is set.
vz::HttpClient*& Client() {
    static vz::HttpClient* client = nullptr;
    return client;
}

// A member of the expected type, its default when absent; false when present with another type.
template <typename T> bool Member(const nlohmann::json& doc, const char* name, T& out) {
    // JSON null counts as absent, so `out` keeps the default its struct gave it.
    const auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) {
        return true;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean())
            return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string())
            return false;
    } else {
        // Numbers written with a fraction are refused, even 1.0, since the parser stores them as
        // floating point.
        if (!it->is_number_integer())
            return false;
    }
    out = it->get<T>();
    return true;
}

std::optional<nlohmann::json> Object(const std::string& json) {
    // The third argument turns exceptions off: broken text comes back as a discarded value, which
    // the next check catches. An array or a bare number is refused too, since Member looks fields
    // up by name.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return std::nullopt;
    }
    return doc;
}

// Today at 20:58:00 China time (where the play window lies), for the login test mode.
int64_t SimulatedServerTime() {
    const int64_t now = PlayTimeClock::NowSeconds();
    constexpr int offset = PlayTimeClock::CHINA_UTC_OFFSET_SECONDS;
    const CivilTime t = CivilFromSeconds(now, offset);
    return SecondsFromCivil(t.year, t.month, t.day, 20, 58, 0, offset);
}

void NotifyMessages(const std::string& json, const std::shared_ptr<ISrvMessageListener>& listener) {
    if (!listener) {
        return;
    }
    const auto messages = getMessages(json);
    if (!messages.empty()) {
        listener->onUpdate(messages);
    }
}

} // namespace

// Line breaks are removed wherever they stand, spaces and tabs only at the two ends. Text of
// nothing but blanks gives an empty endpoint.
void SetEndpoint(const std::string& url) {
    std::string clean;
    for (char c : url) {
        if (c != '\r' && c != '\n') {
            clean += c;
        }
    }
    const auto begin = clean.find_first_not_of(" \t");
    const auto end = clean.find_last_not_of(" \t");
    EndpointText() = begin == std::string::npos ? std::string() : clean.substr(begin, end - begin + 1);
}

const std::string& Endpoint() {
    return EndpointText();
}

// The pointer is kept, not owned: the client must outlive its use here. Passing null goes back to
// the shared instance.
void SetClient(vz::HttpClient* client) {
    Client() = client;
}

// Undoes the transport form of an answer: trailing blanks off, Base64 decoded, UTF-8 checked, byte
// order mark removed. Returns nullopt when the decoding or the UTF-8 check fails, which the
// callers report as DATA_ERROR.
std::optional<std::string> DecodeBody(const std::string& body) {
    std::string trimmed = body;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' ')) {
        trimmed.pop_back();
    }
    auto decoded = vz::Base64::Decode(trimmed);
    if (!decoded || !Utf8::Decode(*decoded)) {
        return std::nullopt;
    }
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // search the rest of the text.
    if (decoded->rfind("\xEF\xBB\xBF", 0) == 0) {
        decoded->erase(0, 3);
    }
    return decoded;
}

// Absent fields keep their defaults, but one field of the wrong type rejects the whole answer: an
// "age" of "12" in quotes gives nullopt. An empty object therefore parses successfully.
std::optional<LoginResponseData> ParseLogin(const std::string& json) {
    const auto doc = Object(json);
    if (!doc) {
        return std::nullopt;
    }
    LoginResponseData d;
    if (!Member(*doc, "isok", d.isok) || !Member(*doc, "accountType", d.accountType) ||
        !Member(*doc, "age", d.age) || !Member(*doc, "restrictType", d.restrictType) ||
        !Member(*doc, "remainTime", d.remainTime) || !Member(*doc, "saveTimeStamp", d.srvTime)) {
        return std::nullopt;
    }
    return d;
}

std::optional<RegisterResponseData> ParseRegister(const std::string& json) {
    const auto doc = Object(json);
    if (!doc) {
        return std::nullopt;
    }
    RegisterResponseData d;
    if (!Member(*doc, "isok", d.isok) || !Member(*doc, "accountType", d.accountType) ||
        !Member(*doc, "token", d.token) || !Member(*doc, "age", d.age) || !Member(*doc, "msg", d.msg) ||
        !Member(*doc, "restrictType", d.restrictType) || !Member(*doc, "remainTime", d.remainTime) ||
        !Member(*doc, "saveTimeStamp", d.srvTime)) {
        return std::nullopt;
    }
    return d;
}

// Collects the server's replacement texts from the "Message" object. Names outside the list are
// ignored, and an empty or non-string text is left out, so that the map holds only usable texts.
// An answer without such an object gives an empty map, and NotifyMessages then stays silent.
std::map<std::string, std::string> getMessages(const std::string& jsonString) {
    std::map<std::string, std::string> out;
    const auto doc = Object(jsonString);
    if (!doc || !doc->contains("Message") || !(*doc)["Message"].is_object()) {
        return out;
    }
    const auto& message = (*doc)["Message"];
    for (const char* name : {"mentionMessage", "unidentifyMessage", "strictLoginMessage", "denyLoginMessage",
                             "strictRemainMessage", "strictLimitMessage"}) {
        const auto it = message.find(name);
        if (it != message.end() && it->is_string() && !it->get<std::string>().empty()) {
            out[name] = it->get<std::string>();
        }
    }
    return out;
}

void processUrlPost(const std::string& url, const std::string& postStr,
                    std::function<void(const ResultMap&)> onSuccess,
                    std::function<void(const ResultMap&)> onFail) {
    // Chosen anew for each post, so a client set later serves the requests that follow.
    vz::HttpClient& client = Client() ? *Client() : vz::HttpClient::Instance();
    client.Post(url, {{"params", postStr}}, TIMEOUT_SECONDS,
                [onSuccess = std::move(onSuccess), onFail = std::move(onFail)](const vz::HttpResponse& r) {
                    // A transport error forces the status to 0, whatever number came with it, so a
                    // broken transfer cannot pass as a success.
                    const long status = r.error.empty() ? r.status : 0;
                    if (status == 200) {
                        if (onSuccess)
                            onSuccess({{"result", r.body}, {"code", "200"}});
                        return;
                    }
                    // Anything but exactly 200 ends here, so a 204 is a failure with code "204".
                    // Status 0 gets its own text because no usable answer arrived.
                    const std::string text = status == 0
                                                 ? fmt::format("服务器无响应 ,错误http代码 {}", status)
                                                 : fmt::format("post方式请求失败, 错误http代码 {}", status);
                    if (onFail)
                        onFail({{"result", text}, {"code", std::to_string(status)}});
                });
}

void sendJsonRequest(const std::string& requestInfo, const std::string& url,
                     std::function<void(const ResultMap&)> onSuccess,
                     std::function<void(const ResultMap&)> onFail) {
    processUrlPost(url, vz::Base64::Encode(requestInfo), std::move(onSuccess), std::move(onFail));
}

// Both callbacks hold shared pointers to the listeners, which keeps them alive until the request
// is over. Either listener may be null.
void postHttpRegister(const std::string& cardNo, const std::string& realName, const std::string& bundleId,
                      std::shared_ptr<ISrvRegisterListener> requestListener,
                      std::shared_ptr<ISrvMessageListener> messageListener) {
    // The ordered type writes the keys in the order given here; the plain JSON type would sort
    // them by name.
    const nlohmann::ordered_json request{
        {"state", "register"}, {"cardNo", cardNo}, {"realName", realName}, {"bundleId", bundleId}};
    sendJsonRequest(
        request.dump(), Endpoint(),
        [requestListener, messageListener](const ResultMap& map) {
            const auto it = map.find("result");
            if (it == map.end()) {
                return;
            }
            const auto json = DecodeBody(it->second);
            const auto data = json ? ParseRegister(*json) : std::nullopt;
            if (!data) {
                vz::Log::Warn("ptk: the registration answer is not valid data");
                if (requestListener)
                    requestListener->onFail(DATA_ERROR);
                return;
            }
            // Messages go out before the response, so the new texts are already delivered when the
            // request listener reacts to the result.
            NotifyMessages(*json, messageListener);
            if (requestListener)
                requestListener->onResponse(*data);
        },
        [requestListener](const ResultMap& map) {
            // `at` throws on a missing key, so every failure map must carry "result", as the one
            // built in processUrlPost does.
            vz::Log::Warn("ptk: registration request failed: {}", map.at("result"));
            if (requestListener)
                requestListener->onFail(NETWORK_ERROR);
        });
}

void postHttpLogin(const std::string& token, const std::string& bundleId,
                   std::shared_ptr<ISrvLoginListener> requestListener,
                   std::shared_ptr<ISrvMessageListener> messageListener) {
    const nlohmann::ordered_json request{{"state", "login"}, {"token", token}, {"bundleId", bundleId}};
    sendJsonRequest(
        request.dump(), Endpoint(),
        [token, requestListener, messageListener](const ResultMap& map) {
            const auto it = map.find("result");
            if (it == map.end()) {
                return;
            }
            const auto json = DecodeBody(it->second);
            // Not const, unlike in the registration, because the token and the simulated values
            // are written into it below.
            auto data = json ? ParseLogin(*json) : std::nullopt;
            if (!data) {
                vz::Log::Warn("ptk: the login answer is not valid data");
                if (requestListener)
                    requestListener->onFail(DATA_ERROR);
                return;
            }
            // ParseLogin reads no token from the answer, so the one sent with the request is
            // carried over for the listener.
            data->token = token;
            const CommonConfig& config = CommonConfig::Instance();
            // The test mode replaces only these four values and comes after parsing, so it still
            // needs a valid answer from the server. The account type and the remaining time stay
            // as received.
            if (config.useSimulateLoginData) {
                data->isok = true;
                data->age = config.simulateLoginAge;
                data->restrictType = config.simulateLoginRestrictType;
                data->srvTime = SimulatedServerTime();
            }
            NotifyMessages(*json, messageListener);
            if (requestListener)
                requestListener->onResponse(*data);
        },
        [requestListener](const ResultMap& map) {
            vz::Log::Warn("ptk: login request failed: {}", map.at("result"));
            if (requestListener)
                requestListener->onFail(NETWORK_ERROR);
        });
}

} // namespace HttpService
