/*
 * Turns map-changing commands into nodes that EventManager keeps under a key and an order. The
 * fields are taken in when the command is added, while the map, the MapBox and the tagged objects
 * are looked up when the node runs. Each node counts itself in runEventCount, makes its change at
 * once and then calls AdditionalRunEventNode, whether or not the change could be made.
 */
#include "events/MapCommands.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "events/CommandText.h"
#include "events/EventManager.h"
#include "map/DestroyTag.h"
#include "map/MapBox.h"
#include "map/MapManager.h"

#include <vector>

namespace {

constexpr const char* MAP_PARTS_TAG = "mapParts";
constexpr size_t EXTRA_MAP_IMAGE = 36;
constexpr int REMOVE_MAP_PARTS = 10;

// Failures are logged and end here with a plain return, so the calling node still continues the
// event.
void CreateAtOrigin(const EventManager& events, const std::vector<std::string>& templates, size_t index) {
    if (index >= templates.size() || templates[index].empty()) {
        vz::Log::Warn("{}: map image: template {} is not configured", events.Where(), index);
        return;
    }
    vz::GameObject* copy = vz::Resources::Instantiate(templates[index]);
    if (!copy) {
        vz::Log::Error("{}: map image: \"{}\" could not be created", events.Where(), templates[index]);
        return;
    }
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->SetTag(DESTROY_TAG);
}

} // namespace

// code 29
void AddLayerSetEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const std::vector<std::string> fields = CommandText::Split(cmd);
    const int posX = CommandText::IntField(fields, 0);
    const int posY = CommandText::IntField(fields, 1);
    const int setId = CommandText::IntField(fields, 2);
    // Only the number of fields counts: "3:5:2" sets the cell (3, 5) to 2, "3:5:2:0" also asks for
    // a marker there.
    const bool createEntranceTile = fields.size() >= 4;
    events.SetEventNode(key, order, [&events, posX, posY, setId, createEntranceTile] {
        ++events.runEventCount;
        if (MapManager* map = MapManager::Instance()) {
            map->LayerSetOnMapManager({posX, posY}, setId, 0);
            if (createEntranceTile) {
                if (vz::GameObject* marker = map->CreateEntranceTile(posX, posY)) {
                    marker->SetTag(DESTROY_TAG);
                }
            }
        }
        events.AdditionalRunEventNode();
    });
}

// code 30
void AddChangeMapImageSetEvent(EventManager& events, int key, int order, int n) {
    events.SetEventNode(key, order, [&events, n] {
        ++events.runEventCount;
        const MapBox* box = MapBox::Instance();
        if (n == 0 && box) {
            CreateAtOrigin(events, box->mapImagePrefab, EXTRA_MAP_IMAGE);
        } else if (n >= 1 && n <= 9 && box) {
            // The command counts parts from 1 and the list from 0: n = 1 takes entry 0 and n = 9
            // takes entry 8.
            CreateAtOrigin(events, box->mapPartsImagePrefab, static_cast<size_t>(n - 1));
        } else if (n == REMOVE_MAP_PARTS) {
            // Removal goes by tag and needs no MapBox.
            for (vz::GameObject* part : vz::GameObject::FindGameObjectsWithTag(MAP_PARTS_TAG)) {
                vz::GameObject::Destroy(part);
            }
        }
        events.AdditionalRunEventNode();
    });
}

// code 31
void AddControlElevatorEvent(EventManager& events, int key, int order, int state) {
    events.SetEventNode(key, order, [&events, state] {
        ++events.runEventCount;
        events.SetElevatorState(state);
        events.AdditionalRunEventNode();
    });
}
