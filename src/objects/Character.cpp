/*
 * Keeps a character walking between two cells through a loop of AutoMove, which starts a path
 * walk, and a callback on the MapObject, which starts the next AutoMove.
 */
#include "objects/Character.h"

#include "engine/scene/GameObject.h"
#include "objects/MapObject.h"

void Character::InitializeObj(int aiType, int moceX, int moveY) {
    mapObject = gameObject().GetComponent<MapObject>();
    if (aiType <= 0 || !mapObject) {
        return;
    }
    // The MapObject must already stand on its first cell, which becomes one end of the way.
    originalPosition = mapObject->currentGridPosition;
    gPoint = {moceX, moveY};
    moveAiSetting();
}

void Character::moveAiSetting() {
    MapObject* object = mapObject.Get();
    if (!object) {
        return;
    }
    object->moveSpeed = MOVE_SPEED;
    object->moveInterval = MOVE_INTERVAL;
    vz::WeakRef<Character> self(this);
    object->moveCallBack.Add([self](bool arrived) {
        Character* c = self.Get();
        if (!c || !c->mapObject || c->mapObject->canMove == MapObject::eMove::denyMove) {
            return; // an event holds it: the wandering ends until the map is built again
        }
        // After an arrival it turns round without a wait; after a failed walk it tries again in 3
        // seconds.
        c->StartCoroutine(c->AutoMove(arrived ? 0.0f : RETRY_SECONDS), "AutoMove");
    });
    StartCoroutine(AutoMove(0), "AutoMove");
}

vz::Task Character::AutoMove(float waitTime) {
    co_await vz::WaitForSeconds{waitTime};
    if (MapObject* object = mapObject.Get()) {
        // From any cell but gPoint, even one halfway, the goal is gPoint.
        const Point2 goal = object->currentGridPosition == gPoint ? originalPosition : gPoint;
        object->MoveUsingAStar(goal, 0, false);
    }
}
