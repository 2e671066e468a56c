#pragma once
// What a save needs to know of the objects of the map on screen; the map implements it.
#include <vector>

struct MapObjectRecord {
    int objId = 0;
    int posX = 0; // current grid cell, which events may have changed
    int posY = 0;
    int objType = 0;
    int objNameId = 0;
    int rotate = 0; // facing 0 to 3
    bool hasEvent = false;
    int delSection = 0;
};

class IMapObjectSource {
public:
    virtual ~IMapObjectSource() = default;
    /// The objects of the map's object table, in table order.
    virtual std::vector<MapObjectRecord> MapObjectsOnScreen() const = 0;
};
