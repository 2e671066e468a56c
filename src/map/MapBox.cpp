/*
 * Turns a map id into a background picture: the template path comes from the configured list or
 * from the naming convention, is checked to exist, and is then instantiated and tagged for the map
 * clean-up. Each failure returns null, and a caller can carry on without a picture.
 */
#include "map/MapBox.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "map/DestroyTag.h"

#include <fmt/format.h>

void MapBox::Awake() {
    instance_ = this;
}

void MapBox::OnDestroy() {
    // A newer MapBox may have registered itself in Awake meanwhile; its pointer must survive this
    // one's destruction.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

std::string MapBox::MapImagePath(int i) const {
    // Map 103 reads entry 2; with only two entries configured, it falls back to
    // "Prefabs/MapImage_103".
    const int index = i - FIRST_MAP_ID;
    if (index >= 0 && index < static_cast<int>(mapImagePrefab.size()) && !mapImagePrefab[index].empty()) {
        return mapImagePrefab[static_cast<size_t>(index)];
    }
    return i >= FIRST_MAP_ID ? fmt::format("Prefabs/MapImage_{}", i) : std::string();
}

vz::GameObject* MapBox::LoadMapImage(int i) {
    if (hide_map_image) {
        return nullptr;
    }
    const std::string path = MapImagePath(i);
    if (path.empty()) {
        vz::Log::Error("map {}: no picture template for a map id below {}", i, FIRST_MAP_ID);
        return nullptr;
    }
    if (!vz::Resources::Locate(path, {".json"})) {
        vz::Log::Error("map {}: no picture template \"{}\"; the map is drawn without its picture", i, path);
        return nullptr;
    }
    vz::GameObject* picture = vz::Resources::Instantiate(path);
    if (!picture) {
        return nullptr; // Instantiate has logged the template
    }
    picture->transform().SetLocalPosition({0, 0, 0});
    picture->transform().SetLocalRotation(0);
    picture->SetTag(DESTROY_TAG);
    return picture;
}
