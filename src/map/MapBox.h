#pragma once
// The background pictures of the maps: one template per map id from 101, and extra map parts.
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace vz {
class GameObject;
}

class MapBox : public vz::Component {
public:
    static constexpr int FIRST_MAP_ID = 101;

    // Scene configuration: template resource paths; entry i - 101 is the picture of map i. A map
    // without an entry uses the template every map picture is made as, "Prefabs/MapImage_<id>", so a
    // new map is never left without its picture.
    std::vector<std::string> mapImagePrefab;
    std::vector<std::string> mapPartsImagePrefab;
    /// Developer flag: no map picture.
    bool hide_map_image = false;

    static MapBox* Instance() { return instance_; }
    void Awake() override;
    void OnDestroy() override;

    /// Creates the picture of map i at the world origin; null when hidden or when the map has none.
    vz::GameObject* LoadMapImage(int i);
    /// The template of map i's picture: its entry, or the conventional one when the entry is empty.
    std::string MapImagePath(int i) const;

private:
    inline static MapBox* instance_ = nullptr;
};
