#include "events/EventComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/StateDump.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "events/EventManager.h"

void RegisterEventComponents() {
    vz::ComponentRegistry::Register<EventManager>("EventManager",
                                                  [](EventManager& m, const vz::FieldReader& r) {
                                                      r.Ref("stagingObj", m.stagingObj);
                                                      r("animatePanelMoveTime", m.animatePanelMoveTime);
                                                      r("animatePanelWaitTime", m.animatePanelWaitTime);
                                                      r.Ref("subCamera", m.subCamera);
                                                  });
    vz::StateDump::Register("event", [] {
        const EventManager* events = EventManager::Instance();
        if (!events) {
            return nlohmann::ordered_json(nullptr);
        }
        return nlohmann::ordered_json{{"state", static_cast<int>(events->state)},
                                      {"runTileId", events->runTileId},
                                      {"runEventCount", events->runEventCount},
                                      {"touchState", static_cast<int>(events->touchState)},
                                      {"elevatorState", static_cast<int>(events->elevatorState)}};
    });
}
