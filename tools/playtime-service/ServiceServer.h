#pragma once
// The HTTPS front of the service: POST /api/fcm/ with the form field "params".
#include <functional>
#include <memory>
#include <string>

#include "FcmHandler.h"

namespace httplib {
class SSLServer;
}

class ServiceServer {
public:
    using LogSink = std::function<void(const std::string&)>;

    ServiceServer(FcmHandler& handler, LogSink log);
    ~ServiceServer();

    /// Lets pages from `origin` (e.g. "https://game.example") read the answers (CORS); none by default.
    /// Set before Configure.
    void AllowOrigin(std::string origin) { allowedOrigin_ = std::move(origin); }
    /// Loads the certificate pair; false (with `error`) when it cannot be used.
    bool Configure(const std::string& certFile, const std::string& keyFile, std::string& error);
    /// Binds to host:port (0: any free port); returns the port or -1.
    int Bind(const std::string& host, int port);
    /// Answers until Stop.
    void Listen();
    void Stop();
    bool IsRunning() const;

private:
    FcmHandler& handler_;
    LogSink log_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::string allowedOrigin_;
};
