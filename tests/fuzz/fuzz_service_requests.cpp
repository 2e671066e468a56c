// Requests to the stand-in registration service: any form body, decoded or not, is answered with 200,
// 400 or 500 and never crashes it. The users go to a throw-away SQLite file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FcmHandler.h"
#include "ServiceRoutes.h"
#include "engine/platform/Base64.h"

namespace {

struct Service {
    ServiceConfig config;
    ServiceKeys keys = *ServiceKeys::FromHex(std::string(64, '7'));
    std::unique_ptr<UserStore> store;
    ServiceClock clock{*IsoInstant::Parse("2026-12-25T20:30:00+08:00")};
    std::unique_ptr<FcmHandler> handler;
    std::unique_ptr<ServiceRoutes> routes;
};

Service* service = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/vz-fuzz-service-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::abort();
    }
    service = new Service;
    std::string error;
    service->store = UserStore::Open(std::string(folder) + "/users.db", service->keys, error);
    if (!service->store) {
        std::abort();
    }
    service->handler =
        std::make_unique<FcmHandler>(service->config, service->keys, *service->store, service->clock);
    service->routes = std::make_unique<ServiceRoutes>(*service->handler);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ServiceRequest request;
    request.method = "POST";
    request.path = "/api/fcm/";
    request.contentType = "application/x-www-form-urlencoded";
    // As sent (a form body), and as the JSON a client would have encoded into "params".
    for (const std::string& body : {bytes, "params=" + vz::Base64::Encode(bytes)}) {
        request.body = body;
        const ServiceResponse response = service->routes->Handle(request);
        if (response.status != 200 && response.status != 400 && response.status != 500) {
            std::abort();
        }
    }
    return 0;
}
