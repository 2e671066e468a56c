#pragma once
// The registration service's protocol: JSON in Base64 in the form field "params", answers the same
// way, completions on the main thread through the engine's HTTP client.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vz {
class HttpClient;
}

struct LoginResponseData {
    std::string token; // the token that was sent
    bool isok = false;
    int accountType = 0;
    int age = 0;
    int restrictType = 0;
    int remainTime = 0;
    int64_t srvTime = 0; // "saveTimeStamp", seconds
};

struct RegisterResponseData {
    bool isok = false;
    int accountType = 0;
    std::string token;
    int age = 0;
    std::string msg;
    int restrictType = 0;
    int remainTime = 0;
    int64_t srvTime = 0;

    static RegisterResponseData createErrorData(const std::string& msg);
};

class ISrvRegisterListener {
public:
    virtual ~ISrvRegisterListener() = default;
    virtual void onResponse(const RegisterResponseData& data) = 0;
    virtual void onFail(const std::string& message) = 0;
};

class ISrvLoginListener {
public:
    virtual ~ISrvLoginListener() = default;
    virtual void onResponse(const LoginResponseData& data) = 0;
    virtual void onFail(const std::string& message) = 0;
};

class ISrvMessageListener {
public:
    virtual ~ISrvMessageListener() = default;
    virtual void onUpdate(const std::map<std::string, std::string>& messages) = 0;
};

/// Forwards to two callbacks given at construction; either may be empty.
template <typename Interface, typename Data> class SrvResponseListener : public Interface {
public:
    SrvResponseListener(std::function<void(const Data&)> response,
                        std::function<void(const std::string&)> fail)
        : response_(std::move(response)), fail_(std::move(fail)) {}
    void onResponse(const Data& data) override {
        if (response_)
            response_(data);
    }
    void onFail(const std::string& message) override {
        if (fail_)
            fail_(message);
    }

private:
    std::function<void(const Data&)> response_;
    std::function<void(const std::string&)> fail_;
};

using SrvRegisterListener = SrvResponseListener<ISrvRegisterListener, RegisterResponseData>;
using SrvLoginListener = SrvResponseListener<ISrvLoginListener, LoginResponseData>;

class SrvMessageListener : public ISrvMessageListener {
public:
    explicit SrvMessageListener(std::function<void(const std::map<std::string, std::string>&)> update)
        : update_(std::move(update)) {}
    void onUpdate(const std::map<std::string, std::string>& messages) override {
        if (update_)
            update_(messages);
    }

private:
    std::function<void(const std::map<std::string, std::string>&)> update_;
};

namespace HttpService {

inline constexpr const char* NETWORK_ERROR = "网络错误， 暂时无法访问";
inline constexpr const char* DATA_ERROR = "服务器数据错误";
inline constexpr double TIMEOUT_SECONDS = 3.0;

/// The endpoint (line breaks removed, trimmed) and the client requests go through.
void SetEndpoint(const std::string& url);
const std::string& Endpoint();
void SetClient(vz::HttpClient* client);

using ResultMap = std::map<std::string, std::string>; // "result", "code"

void postHttpRegister(const std::string& cardNo, const std::string& realName, const std::string& bundleId,
                      std::shared_ptr<ISrvRegisterListener> requestListener,
                      std::shared_ptr<ISrvMessageListener> messageListener);
void postHttpLogin(const std::string& token, const std::string& bundleId,
                   std::shared_ptr<ISrvLoginListener> requestListener,
                   std::shared_ptr<ISrvMessageListener> messageListener);

/// Serialises `requestInfo` (a JSON object text), encodes and posts it.
void sendJsonRequest(const std::string& requestInfo, const std::string& url,
                     std::function<void(const ResultMap&)> onSuccess,
                     std::function<void(const ResultMap&)> onFail);
void processUrlPost(const std::string& url, const std::string& postStr,
                    std::function<void(const ResultMap&)> onSuccess,
                    std::function<void(const ResultMap&)> onFail);

/// The replacement texts of a response's "Message" member.
std::map<std::string, std::string> getMessages(const std::string& jsonString);

/// Decodes a response body into its JSON text; nothing when it is not Base64 of UTF-8 text.
std::optional<std::string> DecodeBody(const std::string& body);
/// Reads a login or register answer; nothing (data error) when it is not an object or a member has the
/// wrong type.
std::optional<LoginResponseData> ParseLogin(const std::string& json);
std::optional<RegisterResponseData> ParseRegister(const std::string& json);

} // namespace HttpService
