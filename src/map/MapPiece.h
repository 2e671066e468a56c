#pragma once
// What the map knows of an object standing on one of its cells: the map creates it from its object
// row, runs its event and saves where it stands. The objects module's MapObject implements it.
#include "db/IMapObjectSource.h"
#include "engine/scene/Component.h"
#include "map/Point2.h"

#include <string>

class MapPiece : public vz::Component {
public:
    /// Takes the values of its object row; aiType, moveX and moveY are -1 for a thing (no character).
    virtual void InitializeObj(int originObjId, Point2 originPosition, bool originIsCharacter,
                               const std::string& chrName, int _objType, int _objNameId, int _delSection,
                               int _rotate, int aiType, int moveX, int moveY) = 0;
    /// Before its event runs.
    virtual void PreEvent() = 0;
    /// After its event has ended: a character may walk again.
    virtual void AllowMoveAfterEvent() = 0;
    /// Where it stands now and what a save keeps of it.
    virtual MapObjectRecord Record() const = 0;
};
