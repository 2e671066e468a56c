#pragma once
// The service's paths: POST /api/fcm/ (the protocol) and GET /healthz (for load balancers). A new path
// is one more row of the table in ServiceRoutes.cpp.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "FcmHandler.h"
#include "ServiceHttp.h"

class ServiceRoutes {
public:
    explicit ServiceRoutes(FcmHandler& handler);

    ServiceResponse Handle(const ServiceRequest& request) const;
    /// While draining, the health check answers 503 so that a load balancer stops sending new requests
    /// before the instance stops; the requests that still come are served.
    void SetDraining(bool draining) { draining_ = draining; }
    /// Lets a web page from `origin` ("scheme://host[:port]") read the answers (CORS); none when empty.
    void AllowOrigin(std::string origin) { allowedOrigin_ = std::move(origin); }

private:
    struct Route {
        std::string method;
        std::string path;
        std::function<ServiceResponse(const ServiceRequest&)> answer;
    };
    ServiceResponse Fcm(const ServiceRequest& request) const;
    ServiceResponse Health(const ServiceRequest& request) const;
    ServiceResponse Dispatch(const ServiceRequest& request) const;
    ServiceResponse Preflight(const ServiceRequest& request) const;
    bool FromAllowedOrigin(const ServiceRequest& request) const;

    FcmHandler& handler_;
    std::vector<Route> routes_;
    std::atomic<bool> draining_{false};
    std::string allowedOrigin_;
};

/// The fields of an application/x-www-form-urlencoded text; nullopt for a malformed escape.
std::optional<std::vector<std::pair<std::string, std::string>>> DecodeForm(const std::string& text);
