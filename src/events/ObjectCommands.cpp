/*
 * Turns commands that create, remove and animate map objects into event nodes. Fields are read
 * when the command is added and kept in the node; the player, the map and the object are looked up
 * when it runs. The map records an object twice, as an id in a grid cell and as an entry in
 * objDic, so creating and deleting change both. No node waits: each continues the event at once,
 * even when its object, player or template is missing.
 */
#include "events/ObjectCommands.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "events/CommandText.h"
#include "events/EventManager.h"
#include "map/DestroyTag.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "objects/Player.h"

#include <vector>

namespace {

constexpr const char* NOT_A_CHARACTER = "nonChr";
// The game's one invisible still object lives with the beds; code 13 places it on its cell all the same.
constexpr const char* NOT_A_CHARACTER_TEMPLATE = "Pregabs_bed/nonChr";
constexpr size_t BED_FIELD_COUNT = 11;

// What code 13 parsed, copied into its node so that nothing of the command text is read at run
// time.
struct NewObject {
    int obj = 0;
    Point2 cell;
    std::string file;
    int nameId = 0;
    std::string name;
    int facing = 0;
    int aiType = 0;
    int moveX = 0;
    int moveY = 0;
    bool bed = false;
};

// Each early return only logs; the node that called this continues the event all the same.
void CreateObject(EventManager& events, const NewObject& n) {
    MapManager* map = MapManager::Instance();
    if (!map) {
        vz::Log::Error("{}: create: no map to create object {} on", events.Where(), n.obj);
        return;
    }
    // The bed test comes first, so a bed whose file is nonChr still takes the bed folder. "chair"
    // without the bed field gives "Prefabs/chair", with it "Pregabs_bed/chair".
    const std::string path = n.bed                       ? "Pregabs_bed/" + n.file
                             : n.file == NOT_A_CHARACTER ? std::string(NOT_A_CHARACTER_TEMPLATE)
                                                         : "Prefabs/" + n.file;
    vz::GameObject* object = vz::Resources::Instantiate(path);
    if (!object) {
        vz::Log::Error("{}: create: template \"{}\" of object {} could not be created", events.Where(), path,
                       n.obj);
        return;
    }
    auto* mapObject = object->GetComponent<MapObject>();
    if (!mapObject) {
        vz::Log::Error("{}: create: template \"{}\" has no MapObject", events.Where(), path);
        // The copy already exists in the scene, and nothing here would refer to it after this
        // return.
        vz::GameObject::Destroy(object);
        return;
    }
    // The cell names the object only once the object exists: a failed creation leaves the grid alone.
    map->LayerSetOnMapManager(n.cell, n.obj, 0);
    object->SetTag(DESTROY_TAG); // removed with the map, as the map's own objects are
    // Beds are recorded on their cell like the rest, but their transform goes to the origin rather
    // than to the cell's standing position.
    object->transform().SetLocalPosition(n.bed ? vz::Vec3{0, 0, 0} : MapManager::StandPosition(n.cell));
    object->transform().SetLocalRotation(0);
    const bool character = !n.bed && n.file != NOT_A_CHARACTER;
    // Three kinds result: 0 for a character, 3 for a bed, 1 for nonChr without the bed field.
    const int objType = character ? 0 : n.bed ? 3 : 1;
    mapObject->InitializeObj(n.obj, n.cell, character, n.name, objType, n.nameId, 0, n.facing, n.aiType,
                             n.moveX, n.moveY);
    // An object already under this id stays where it is; the table now names the new one.
    map->objDic.erase(n.obj);
    map->objDic[n.obj] = mapObject;
}

} // namespace

// code 5
void AddChangePlayerImageEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const int image = CommandText::ToInt(cmd);
    events.SetEventNode(key, order, [&events, image] {
        ++events.runEventCount;
        if (Player* player = Player::Instance()) {
            player->ChangeImage(image);
        } else {
            vz::Log::Warn("{}: change player image: there is no player", events.Where());
        }
        events.AdditionalRunEventNode();
    });
}

// code 10
void AddBalloonAnimEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const std::vector<std::string> fields = CommandText::Split(cmd);
    const int obj = CommandText::IntField(fields, 0);
    const int balloon = CommandText::IntField(fields, 1);
    const float seconds = CommandText::FloatField(fields, 2);
    events.SetEventNode(key, order, [&events, obj, balloon, seconds] {
        ++events.runEventCount;
        if (MapObject* object = events.FindEventObject(obj, "balloon")) {
            // The coroutine is started on the event manager, not on the object it animates.
            events.StartCoroutine(object->BalloonAnimation(balloon, seconds), "BalloonAnimation");
        }
        events.AdditionalRunEventNode();
    });
}

// code 11
void AddDeleteChrEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const int obj = CommandText::ToInt(CommandText::Field(CommandText::Split(cmd), 0));
    events.SetEventNode(key, order, [&events, obj] {
        ++events.runEventCount;
        MapManager* map = MapManager::Instance();
        // object is non-null only when map is too, so the branch below can use map without testing
        // it again.
        MapObject* object = map ? MapObject::From(map->FindObject(obj)) : nullptr;
        if (object) {
            // The cell is read from the object, so it is cleared before the object is destroyed.
            // The id leaves objDic as well, or the table would keep pointing to a destroyed
            // object.
            map->LayerSetOnMapManager(object->currentGridPosition, 0, 0);
            vz::GameObject::Destroy(&object->gameObject());
            map->objDic.erase(obj);
        } else {
            vz::Log::Warn("{}: delete: object {} is not on the map; the event goes on", events.Where(), obj);
        }
        events.AdditionalRunEventNode();
    });
}

// code 13
void AddCreateNewChrEvent(EventManager& events, int key, int order, const std::string& cmd) {
    using namespace CommandText;
    const std::vector<std::string> fields = Split(cmd);
    NewObject n;
    n.obj = IntField(fields, 0);
    n.cell = {IntField(fields, 1), IntField(fields, 2)};
    n.file = Field(fields, 3);
    n.nameId = IntField(fields, 4);
    n.name = Field(fields, 5);
    n.facing = IntField(fields, 6);
    n.aiType = IntField(fields, 7);
    n.moveX = IntField(fields, 8);
    n.moveY = IntField(fields, 9);
    // Ten fields describe the object; an eleventh of any content makes it a bed.
    n.bed = fields.size() >= BED_FIELD_COUNT;
    events.SetEventNode(key, order, [&events, n] {
        ++events.runEventCount;
        CreateObject(events, n);
        events.AdditionalRunEventNode();
    });
}

// code 27
void AddMotionAnimEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const std::vector<std::string> fields = CommandText::Split(cmd);
    const int obj = CommandText::IntField(fields, 0);
    const int motion = CommandText::IntField(fields, 1);
    events.SetEventNode(key, order, [&events, obj, motion] {
        ++events.runEventCount;
        if (MapObject* object = events.FindEventObject(obj, "motion")) {
            object->motionAnimation(motion);
        }
        events.AdditionalRunEventNode();
    });
}
