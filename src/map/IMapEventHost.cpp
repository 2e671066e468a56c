#include "map/IMapEventHost.h"

#include "engine/core/Log.h"

namespace {

// Without an event engine the map still walks; events simply do not exist.
class QuietMapEventHost final : public IMapEventHost {
public:
    void InitializeEventManager() override {}
    void UpdateDBEvent() override {}
    void ExecuteNewEventNode(int tileId) override {
        vz::Log::Debug("map: no event engine for event {}", tileId);
    }
    void SetExitEventCallback(std::function<void()> callback) override { pending_ = std::move(callback); }
    void MapMove(int tileId) override { vz::Log::Info("map: entrance {} reached (no event engine)", tileId); }
    void MapMoveSpecial(int tileId) override {
        vz::Log::Info("map: special entrance {} reached (no event engine)", tileId);
    }
    bool RouteTouchToEvent() override { return false; }

private:
    std::function<void()> pending_; // kept as an event engine would until an event ends
};

QuietMapEventHost quietHost;
IMapEventHost* currentHost = nullptr;

} // namespace

IMapEventHost& IMapEventHost::Current() {
    return currentHost ? *currentHost : quietHost;
}

void IMapEventHost::SetCurrent(IMapEventHost* host) {
    currentHost = host;
}
