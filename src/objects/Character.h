#pragma once
// A character that walks to and fro between its first cell and a second one, by itself.
#include "engine/core/Lifetime.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "map/Point2.h"

class MapObject;

class Character : public vz::Component {
public:
    static constexpr float MOVE_SPEED = 0.4f;
    static constexpr float MOVE_INTERVAL = 0.5f;
    static constexpr float RETRY_SECONDS = 3.0f;

    vz::WeakRef<MapObject> mapObject;
    Point2 originalPosition;
    Point2 gPoint;

    /// Starts the wandering between the current cell and (moceX, moveY) when aiType is above 0.
    void InitializeObj(int aiType, int moceX, int moveY);
    void moveAiSetting();
    /// Waits, then walks to the other end of the way.
    vz::Task AutoMove(float waitTime);
};
