/*
 * Ties the map's components to the engine by text name. For each component a callback copies
 * scene-file fields into the new object's members, so the quoted names must match the scene files.
 * The state-dump section is a callback too, reading the live manager when a dump is taken.
 */
#include "map/MapComponents.h"

#include "engine/core/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "map/MapBox.h"
#include "map/MapManager.h"
#include "state/DataManager.h"

void RegisterMapComponents() {
    vz::ComponentRegistry::Register<MapManager>("MapManager", [](MapManager& m, const vz::FieldReader& r) {
        r.Ref("CurrentMapText", m.CurrentMapText);
        r.Ref("CurrentMapTitleBand", m.CurrentMapTitleBand);
        r("blackHex", m.blackHex);
        r("whiteHex", m.whiteHex);
        r("blueHex", m.blueHex);
        r("yellowHex", m.yellowHex);
        r("entranceHex", m.entranceHex);
        r("selectHex", m.selectHex);
        r("selectHex2", m.selectHex2);
        r("selectHex3", m.selectHex3);
        r("show_grid", m.show_grid);
    });
    vz::ComponentRegistry::Register<MapBox>("MapBox", [](MapBox& b, const vz::FieldReader& r) {
        r("mapImagePrefab", b.mapImagePrefab);
        r("mapPartsImagePrefab", b.mapPartsImagePrefab);
        r("hide_map_image", b.hide_map_image);
    });
    vz::StateDump::Register("map", [] {
        // Without a manager in the scene the section is null.
        const MapManager* map = MapManager::Instance();
        if (!map) {
            return nlohmann::ordered_json(nullptr);
        }
        // The id comes from the stored position, so after a failed load it still names the
        // requested map.
        return nlohmann::ordered_json{{"id", DataManager::LoadData.LastMapId},
                                      {"title", map->layer.MapTitle()},
                                      {"width", map->layer.Width()},
                                      {"height", map->layer.Height()}};
    });
}
