#include "map/MapBox.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

void MapBox::Awake() {
    instance_ = this;
}

void MapBox::OnDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

vz::GameObject* MapBox::LoadMapImage(int i) {
    if (hide_map_image) {
        return nullptr;
    }
    const int index = i - FIRST_MAP_ID;
    if (index < 0 || index >= static_cast<int>(mapImagePrefab.size()) || mapImagePrefab[index].empty()) {
        vz::Log::Error("map {}: no picture template is configured", i);
        return nullptr;
    }
    vz::GameObject* picture = vz::Resources::Instantiate(mapImagePrefab[index]);
    if (!picture) {
        return nullptr; // Instantiate has logged the template
    }
    picture->transform().SetLocalPosition({0, 0, 0});
    picture->transform().SetLocalRotation(0);
    picture->SetTag("destroy");
    return picture;
}
