#pragma once
// The HTTPS front of the service: asynchronous, so that a connection costs a socket and not a thread.
// Every phase has a deadline (TLS handshake, reading a request, writing the answer, waiting between
// requests of a kept-alive connection), so slow or idle clients are cut while the others are served;
// beyond the connection limit new connections are closed at once. Stop finishes the requests in flight.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ServiceRoutes.h"

struct ServiceLimits {
    int maxConnections = 4096;
    int listenBacklog = 4096; // the kernel caps it at net.core.somaxconn
    std::chrono::milliseconds handshakeTimeout{5000};
    std::chrono::milliseconds requestTimeout{10000}; // the first request, from the handshake on
    std::chrono::milliseconds idleTimeout{30000};    // a kept-alive connection waiting for the next
    std::chrono::milliseconds writeTimeout{10000};
    std::chrono::milliseconds shutdownGrace{10000}; // in-flight requests get this long at Stop
    int threads = 0;                                // 0: one per core, at most 8
};

class ServiceServer {
public:
    using LogSink = std::function<void(const std::string&)>;

    ServiceServer(const ServiceRoutes& routes, LogSink log, ServiceLimits limits = {});
    ~ServiceServer();
    ServiceServer(const ServiceServer&) = delete;
    ServiceServer& operator=(const ServiceServer&) = delete;

    /// Loads the certificate pair; false (with `error`) when it cannot be used.
    bool Configure(const std::string& certFile, const std::string& keyFile, std::string& error);
    /// Binds to host:port (0: any free port); returns the port or -1.
    int Bind(const std::string& host, int port);
    /// Answers until Stop, on the limits' threads (this one included); returns when they are done.
    void Listen();
    /// From any thread: no new connections; requests in flight are answered, idle ones closed.
    void Stop();
    bool IsRunning() const;
    int OpenConnections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
