/*
 * Connects the component types to the engine by name: each reader callback copies configured
 * fields into the members of a component. Two further functions turn the live player and the map's
 * objects into JSON for the state dump. They read through the Player and MapManager singletons and
 * change nothing, so a scene lacking either still gives a valid section.
 */
#include "objects/ObjectComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "map/MapManager.h"
#include "objects/Character.h"
#include "objects/GetTouchPoint.h"
#include "objects/MapDemoDirector.h"
#include "objects/MapObject.h"
#include "objects/Player.h"

namespace {

// Event has its own name; a value outside the enum is reported as "Idle".
const char* StateName(MapObject::eStatus s) {
    switch (s) {
    case MapObject::eStatus::Walk:
        return "Walk";
    case MapObject::eStatus::Event:
        return "Event";
    default:
        return "Idle";
    }
}

nlohmann::ordered_json PlayerSection() {
    const MapObject* p = MapObject::PlayerMapObject();
    // Without a player the section is JSON null rather than an object with made-up values.
    if (!p) {
        return nullptr;
    }
    // The JSON library turns a list of name and value pairs into an object, and ordered_json keeps
    // the names in the order written. canMove is compared, not cast, because allowMove has the
    // value 0 and would come out as false.
    return {{"x", p->currentGridPosition.x},
            {"y", p->currentGridPosition.y},
            {"rotate", p->rotate},
            {"state", StateName(p->state)},
            {"canMove", p->canMove == MapObject::eMove::allowMove}};
}

nlohmann::ordered_json ObjectsSection() {
    auto list = nlohmann::ordered_json::array();
    if (const MapManager* map = MapManager::Instance()) {
        for (const auto& [id, ref] : map->objDic) {
            // From gives null both for a reference whose object is gone and for a map piece of
            // another type, so such entries are left out. Without a map the list stays empty.
            if (const MapObject* o = MapObject::From(ref.Get())) {
                list.push_back({{"objId", o->objId},
                                {"x", o->currentGridPosition.x},
                                {"y", o->currentGridPosition.y},
                                {"rotate", o->rotate},
                                {"hasEvent", o->hasEvent}});
            }
        }
    }
    return list;
}

} // namespace

void RegisterObjectComponents() {
    // Only template settings are read here. Id, cell, facing and event mark are set by
    // InitializeObj, and for a player ChangeImage later overwrites the four pictures and possibly
    // objSize.
    vz::ComponentRegistry::Register<MapObject>("MapObject", [](MapObject& o, const vz::FieldReader& r) {
        r("objSize", o.objSize);
        r("isCharacter", o.isCharacter);
        r.Ref("BalloonAnim", o.BalloonAnim);
        r("LBSprite", o.LBSprite);
        r("LUSprite", o.LUSprite);
        r("RBSprite", o.RBSprite);
        r("RUSprite", o.RUSprite);
        r("moveSpeed", o.moveSpeed);
        r("moveInterval", o.moveInterval);
    });
    // No fields to read: MapObject::InitializeObj passes the component its values when aiType is
    // above 0.
    vz::ComponentRegistry::Register<Character>("Character");
    vz::ComponentRegistry::Register<Player>("Player", [](Player& p, const vz::FieldReader& r) {
        r("eJoyStickMoveState", p.eJoyStickMoveState);
        r("charaImages", p.charaImages);
    });
    vz::ComponentRegistry::Register<GetTouchPoint>(
        "GetTouchPoint",
        [](GetTouchPoint& t, const vz::FieldReader& r) { r("readPointerQueue", t.readPointerQueue); });
    vz::ComponentRegistry::Register<MapDemoDirector>("MapDemoDirector",
                                                     [](MapDemoDirector& d, const vz::FieldReader& r) {
                                                         r("mapId", d.mapId);
                                                         r("playerX", d.playerX);
                                                         r("playerY", d.playerY);
                                                         r("playerRotate", d.playerRotate);
                                                         r("playerShape", d.playerShape);
                                                         // Optional: when the field is absent, the member
                                                         // keeps the value it had.
                                                         if (r.Has("objects")) {
                                                             d.objects = r.Raw("objects");
                                                         }
                                                         if (r.Has("entrances")) {
                                                             d.entrances = r.Raw("entrances");
                                                         }
                                                     });
    // The functions are handed over without being called, so player and objects are looked up when
    // a section is produced, not at registration.
    vz::StateDump::Register("player", PlayerSection);
    vz::StateDump::Register("objects", ObjectsSection);
}
