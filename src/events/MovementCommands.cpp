/*
 * Turns the commands that walk, place, slide and turn map objects into event nodes. Text is split
 * when the command is added; the object is looked up when the node runs, since it may have been
 * created or removed by then. A node either calls AdditionalRunEventNode itself, leaves that to
 * the walk's callback, or hands its motion to ContinueThen so that the following nodes run first.
 * Map objects needed later are held as WeakRefs, because they may be gone before the callback is
 * called.
 */
#include "events/MovementCommands.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tweens.h"
#include "events/CommandText.h"
#include "events/EventManager.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"

#include <vector>

namespace {

constexpr double FAILED_WALK_RETRY_SECONDS = 1.5;

// Modes 0 and 2: the event goes on when the walk is over, or a while later when it never started.
std::function<void(bool)> ContinueOnArrival(EventManager& events, MapObject& object, bool resetDenyRotate) {
    // The callback outlives this call, so it keeps weak references and tests both before use.
    vz::WeakRef<EventManager> manager(&events);
    vz::WeakRef<MapObject> self(&object);
    return [manager, self, resetDenyRotate](bool walked) {
        if (MapObject* o = self.Get()) {
            // Released after a failed walk too, or denyRotate would stay set.
            if (resetDenyRotate) {
                o->denyRotate = false;
            }
            o->InsertmoveCallBackToNull(); // before continuing: the next command may set its own
        }
        if (EventManager* m = manager.Get()) {
            if (walked) {
                m->AdditionalRunEventNode();
            } else {
                // A walk that never started reports false; the event then continues after 1.5
                // seconds rather than stopping here.
                m->InvokeAdditionalRunEventNode(FAILED_WALK_RETRY_SECONDS);
            }
        }
    };
}

// The animator can disappear during the wait, so the coroutine keeps its own weak reference and
// fetches it again afterwards.
vz::Task BeMoveWhile(vz::WeakRef<vz::Animator> animator, double seconds) {
    if (vz::Animator* a = animator.Get()) {
        a->SetBool("beMove", true);
    }
    co_await vz::WaitForSeconds{seconds};
    if (vz::Animator* a = animator.Get()) {
        a->SetBool("beMove", false);
    }
}

} // namespace

// code 2, code 14, code 18, code 19, code 24, code 25
void AddMoveEvent(EventManager& events, int key, int order, const std::string& cmd, int SPmode,
                  bool relative) {
    const std::vector<std::string> valBox = CommandText::Split(cmd);
    const int obj = CommandText::IntField(valBox, 0);
    const int command2 = CommandText::IntField(valBox, 1);
    const int command3 = CommandText::IntField(valBox, 2);
    const float speed = CommandText::FloatField(valBox, 3);
    // Only the presence of a fifth field counts, not its content.
    const bool rivers = valBox.size() > 4;
    events.SetEventNode(key, order, [&events, obj, command2, command3, speed, SPmode, relative, rivers] {
        ++events.runEventCount;
        MapObject* object = events.FindEventObject(obj, "move");
        if (!object) {
            events.AdditionalRunEventNode();
            return;
        }
        // Worked out when the node runs, so a relative move starts from where the object stands
        // then, not from where it stood at load.
        const Point2 target =
            relative ? object->RelativePoint(command2, command3) : Point2{command2, command3};
        object->moveSpeed = speed;
        object->canMove = MapObject::eMove::allowMove;
        // Modes 2 and 3 lock the facing now; the arrival callback unlocks it. In mode 3 the lock
        // already holds while the following nodes run.
        if (SPmode == 2 || SPmode == 3) {
            object->denyRotate = true;
        }
        if (SPmode == 0 || SPmode == 2) {
            object->MoveOnEvent(target, ContinueOnArrival(events, *object, SPmode == 2), rivers);
            return;
        }
        std::function<void(bool)> arrival;
        vz::WeakRef<MapObject> self(object);
        if (SPmode == 3) {
            arrival = [self](bool) {
                if (MapObject* o = self.Get()) {
                    o->denyRotate = false;
                    o->InsertmoveCallBackToNull();
                }
            };
        } else if (obj == MapObject::PLAYER_ID) {
            // In mode 1 only the player clears its callback on arrival; other objects are given an
            // empty function.
            arrival = [self](bool) {
                if (MapObject* o = self.Get()) {
                    o->InsertmoveCallBackToNull();
                }
            };
        }
        // The following nodes run first; the walk starts when they have.
        events.ContinueThen([self, target, arrival, rivers] {
            if (MapObject* o = self.Get()) {
                o->MoveOnEvent(target, arrival, rivers);
            }
        });
    });
}

// code 20
void AddImmediatelyMove(EventManager& events, int key, int order, const std::string& cmd) {
    const std::vector<std::string> fields = CommandText::Split(cmd);
    // 0 means no target: any field count but two or three leaves it, and the node then only
    // continues the event. "5:3" puts the player on (5, 3), "12:5:3" puts object 12 there.
    int obj = 0;
    Point2 cell;
    if (fields.size() == 2) {
        obj = MapObject::PLAYER_ID;
        cell = {CommandText::ToInt(fields[0]), CommandText::ToInt(fields[1])};
    } else if (fields.size() == 3) {
        obj = CommandText::ToInt(fields[0]);
        cell = {CommandText::ToInt(fields[1]), CommandText::ToInt(fields[2])};
    }
    events.SetEventNode(key, order, [&events, obj, cell] {
        ++events.runEventCount;
        if (obj != 0) {
            if (MapObject* object = events.FindEventObject(obj, "immediate move")) {
                object->PositionReset(cell.x, cell.y);
            }
        }
        events.AdditionalRunEventNode();
    });
}

// code 23
void AddSeriesMoveEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const std::vector<std::string> fields = CommandText::Split(cmd, '/');
    const int obj = CommandText::IntField(fields, 0);
    // Everything after the id is a step: "7/a/b" gives object 7 the list a, b.
    const std::vector<std::string> listCommand(fields.begin() + 1, fields.end());
    events.SetEventNode(key, order, [&events, obj, listCommand] {
        ++events.runEventCount;
        MapObject* object = events.FindEventObject(obj, "series move");
        // A missing object still reaches ContinueThen, so the event goes on and no step list
        // starts.
        vz::WeakRef<MapObject> self(object);
        events.ContinueThen([&events, self, listCommand] {
            if (MapObject* o = self.Get()) {
                events.StartCoroutine(o->MoveOnEvent2(listCommand), "MoveOnEvent2");
            }
        });
    });
}

// code 28
void AddExtraMoveEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const std::vector<std::string> fields = CommandText::Split(cmd);
    const int obj = CommandText::IntField(fields, 0);
    const float dx = CommandText::FloatField(fields, 1);
    const float dy = CommandText::FloatField(fields, 2);
    const float seconds = CommandText::FloatField(fields, 3);
    events.SetEventNode(key, order, [&events, obj, dx, dy, seconds] {
        ++events.runEventCount;
        MapObject* object = events.FindEventObject(obj, "extra move");
        if (!object) {
            events.AdditionalRunEventNode();
            return;
        }
        // The cell is read before the following nodes run, so a move made by one of them does not
        // shift the target. dx and dy are added after the conversion and count in coordinate
        // units, not in cells.
        const Point2 cell = object->currentGridPosition;
        const vz::Vec3 target{MapManager::ClcCoordinateX(cell.x, cell.y) + dx,
                              MapManager::ClcCoordinateY(cell.x, cell.y) + MapManager::STAND_HEIGHT + dy,
                              cell.GetZ()};
        vz::WeakRef<MapObject> self(object);
        events.ContinueThen([self, target, seconds] {
            if (MapObject* o = self.Get()) {
                o->StartCoroutine(BeMoveWhile(o->PlayerAnim, seconds), "ExtraMove");
                // beMove is held for as long as the slide lasts, since both get the same seconds.
                vz::Tweens::MoveLocal(o->gameObject(), target, seconds);
            }
        });
    });
}

// code 9, code 26
void AddRotateEvent(EventManager& events, int key, int order, const std::string& cmd, bool relative) {
    const std::vector<std::string> fields = CommandText::Split(cmd);
    const int obj = CommandText::IntField(fields, 0);
    const int facing = CommandText::IntField(fields, 1);
    events.SetEventNode(key, order, [&events, obj, facing, relative] {
        ++events.runEventCount;
        // A missing object only skips the turn; the event continues below either way.
        if (MapObject* object = events.FindEventObject(obj, relative ? "relative rotate" : "rotate")) {
            if (relative) {
                object->RelatedRotationObj(facing);
            } else {
                object->RotationObj2(facing);
            }
        }
        events.AdditionalRunEventNode();
    });
}
