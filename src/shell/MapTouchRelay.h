#pragma once
// Hands the touches that no UI element takes to the map's touch surface on the same object.
#include "engine/scene/Component.h"

class MapTouchRelay : public vz::Component {
public:
    void Awake() override;
    void OnDestroy() override;
};
