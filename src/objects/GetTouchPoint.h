#pragma once
// The map's full-screen touch surface: a tap becomes a cell next to the player, a cursor marks it for
// a second, and the player walks there, unless a running event takes the tap.
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "map/Point2.h"

class MapObject;

class GetTouchPoint : public vz::Component {
public:
    static constexpr double CURSOR_SECONDS = 1.0;

    /// Scene configuration: take releases straight from the window's pointer queue (a scene without the
    /// UI dispatcher, such as the map demo).
    bool readPointerQueue = false;

    void Awake() override;
    void OnDestroy() override;

    /// A touch on the surface began; nothing to do.
    void OnTouchPress() {}
    /// A touch ended at `position` (pixels, origin lower left) on a screen of width × height pixels.
    void OnTouchRelease(vz::Vec2 position, int width, int height);
    /// As above on the current screen size.
    void OnTouchRelease(vz::Vec2 position);

    /// The cell offset from the player of a screen position; the camera is centred on the player's cell.
    static Point2 TapToCell(vz::Vec2 position, int width, int height);
    /// The person or event object whose picture is seen at `position` (pixels, origin lower left), on top
    /// of every other map object's picture there; null for empty floor or the player.
    static MapObject* ObjectPictureAt(vz::Vec2 position);
    /// Shows the cursor on the cell (x, y) away from the player for a second.
    vz::Task LightCousor2(int x, int y);

private:
    int inputStage_ = 0;
};
