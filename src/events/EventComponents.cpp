/*
 * Connects the event engine to scene files and to the state dump. RegisterEventComponents
 * registers EventManager together with a reader that fills its configuration fields, passing the
 * presentation fields on to a helper. It also adds two dump sections: "event" shows the live
 * manager's progress, and "coverage" shows the sets that EventCoverage gathers as nodes run.
 */
#include "events/EventComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/StateDump.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "events/EventCoverage.h"
#include "events/EventManager.h"
#include "events/PresentationObjects.h"

namespace {

// The strings are the keys looked up in the scene data, so renaming one breaks the scenes that use
// it. Members of type vz::WeakRef go through r.Ref, while plain values such as prefab paths go
// through r itself; a new field needs the form that fits its type.
void ReadPresentationObjects(EventManager& m, const vz::FieldReader& r) {
    r.Ref("effectObj", m.effectObj);
    r.Ref("flashTextObj", m.flashTextObj);
    r.Ref("timeleapEffectObj", m.timeleapEffectObj);
    r.Ref("effectObjImage", m.effectObjImage);
    r("kyomeiEffectObj", m.kyomeiEffectObj);
    r.Ref("SolidPlayerScreen", m.SolidPlayerScreen);
    r("WallImage", m.WallImage);
    r.Ref("titleCallAnim", m.titleCallAnim);
    r.Ref("titlecallChapter", m.titlecallChapter);
    r.Ref("titlecallSubTitle", m.titlecallSubTitle);
    r.Ref("titlecallEnd", m.titlecallEnd);
    r.Ref("titleCallOverlay", m.titleCallOverlay);
    r.Ref("startChapter", m.startChapter);
    r("CreditPanelPref", m.CreditPanelPref);
    r.Ref("creditParent", m.creditParent);
    r.Ref("LogoImage", m.LogoImage);
    r.Ref("LogoImage_mini", m.LogoImage_mini);
    r.Ref("dateText", m.dateText);
}

} // namespace

void RegisterEventComponents() {
    RegisterSpriteAlphaProperty();
    vz::ComponentRegistry::Register<EventManager>("EventManager",
                                                  [](EventManager& m, const vz::FieldReader& r) {
                                                      r.Ref("stagingObj", m.stagingObj);
                                                      r("animatePanelMoveTime", m.animatePanelMoveTime);
                                                      r("animatePanelWaitTime", m.animatePanelWaitTime);
                                                      r.Ref("subCamera", m.subCamera);
                                                      ReadPresentationObjects(m, r);
                                                  });
    // The manager is looked up inside the callback, not captured, because it may be created,
    // destroyed or replaced between registration and a dump.
    vz::StateDump::Register("event", [] {
        const EventManager* events = EventManager::Instance();
        // Without a live manager the section holds a JSON null.
        if (!events) {
            return nlohmann::ordered_json(nullptr);
        }
        return nlohmann::ordered_json{{"state", static_cast<int>(events->state)},
                                      {"runTileId", events->runTileId},
                                      {"runEventCount", events->runEventCount},
                                      {"touchState", static_cast<int>(events->touchState)},
                                      {"elevatorState", static_cast<int>(events->elevatorState)}};
    });
    // Kept for the whole process, so that a run through several scenes reports everything it played.
    vz::StateDump::Register("coverage", [] {
        // The sets come out as ascending arrays without duplicates: running codes 12, 0 and 12
        // gives [0, 12]. The effect codes are written as strings because JSON object keys must be
        // strings.
        return nlohmann::ordered_json{
            {"commands", EventCoverage::Commands()},
            {"sceneEffects",
             {{"3", EventCoverage::SceneEffects(3)}, {"21", EventCoverage::SceneEffects(21)}}}};
    });
}
