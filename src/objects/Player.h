#pragma once
// The player's character (object 1000): walks where the map is tapped and changes its appearance.
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "map/Point2.h"

#include <string>
#include <vector>

class MapObject;

class Player : public vz::Component {
public:
    enum class eJoyStickMove { Idle = 0, Down = 1, Drag = 2, UR = 3, UL = 4, BR = 5, BL = 6, Up = 7 };

    static constexpr int PLAYER_ID = 1000;
    static constexpr int LAST_APPEARANCE = 22;
    /// Appearance that shows no picture and no shadow.
    static constexpr int INVISIBLE_APPEARANCE = 2;

    eJoyStickMove eJoyStickMoveState = eJoyStickMove::Idle;
    vz::WeakRef<MapObject> mapObject;
    /// Four pictures per appearance n: 4n down left, 4n + 1 up left, 4n + 2 down right, 4n + 3 up right.
    std::vector<std::string> charaImages;

    static Player* Instance() { return instance_; }
    void Awake() override;
    void OnDestroy() override;

    /// Walks towards the cell `originGPoint` away from the player's cell (or what stands on it).
    void PlayerMove(Point2 originGPoint);
    /// Appearance `imageNo` (0 to 22): pictures, placement and size class; 2 hides the player.
    void ChangeImage(int imageNo);
    /// Records the player's cell and facing in the play position.
    void UpdatePlayerPosition();

private:
    inline static Player* instance_ = nullptr;
};
