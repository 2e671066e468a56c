#pragma once
// Anything that stands on a map cell: its identity and cell, its facing with picture and shadow,
// cell-by-cell walks that reserve cells in the grid, step lists, balloons and motions.
#include "engine/core/Lifetime.h"
#include "engine/core/Task.h"
#include "map/MapPiece.h"
#include "map/Point2.h"
#include "objects/CallbackList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz {
class Animator;
class GameObject;
class SpriteRenderer;
} // namespace vz

class MapObject : public MapPiece {
public:
    enum class eSize { sSize = 0, mSize = 1, LSize = 2, LLSize = 3 };
    enum class eStatus { Idle = 0, Walk = 1, Event = 2 };
    enum class eMove { allowMove = 0, denyMove = 1 };

    /// One walk along a path: the next cell to enter and what the walk ends against.
    class MoveClass {
    public:
        MoveClass(MapObject& parent, std::vector<Point2> path, int goalObjId)
            : _parent(parent), _movePointList(std::move(path)), _goalObjId(goalObjId) {}
        void SetGoalTileId(int goalObjId) { _goalObjId = goalObjId; }
        int GoalTileId() const { return _goalObjId; }
        const std::vector<Point2>& Path() const { return _movePointList; }

        MapObject& _parent;
        int _moveCount = 1;
        std::vector<Point2> _movePointList;
        int _goalObjId = 0;
    };

    static constexpr int PLAYER_ID = 1000;

    std::string objName;
    int objId = 0;
    eSize objSize = eSize::mSize;
    Point2 currentGridPosition;
    int rotate = 0;
    int objType = 0;
    int objNameId = 0;
    int delSection = 0;
    bool hasEvent = false;
    bool isCharacter = true;

    vz::WeakRef<vz::Animator> BalloonAnim; // template configuration
    std::function<void()> balloonAnimCallBack;
    vz::WeakRef<vz::Animator> PlayerAnim;
    vz::WeakRef<vz::SpriteRenderer> PlayerSprite;
    std::string LBSprite, LUSprite, RBSprite, RUSprite; // template configuration
    vz::WeakRef<vz::GameObject> shadowObj;

    CallbackList<bool> moveCallBack;
    std::function<void()> insertEvent;
    std::shared_ptr<MoveClass> moveClass;
    float moveSpeed = 0.15f;
    float moveInterval = 0.0f;
    eStatus state = eStatus::Idle;
    eMove canMove = eMove::allowMove;
    bool denyRotate = false;
    int CurrentBalloonCount = 0;

    void InitializeObj(int originObjId, Point2 originPosition, bool originIsCharacter,
                       const std::string& chrName, int _objType, int _objNameId, int _delSection, int _rotate,
                       int aiType, int moveX, int moveY) override;

    /// Moves the object to cell (posX, posY) at once, grid included; facing is kept.
    void PositionReset(int posX, int posY);
    /// Faces the neighbouring direction of `targetPoint` (x difference first); the own cell changes nothing.
    void RotationObj(Point2 targetPoint);
    /// Faces code i: its picture, and the shadow placed for the size class.
    void RotationObj2(int i);
    /// Turns relative to the facing: 1 a quarter clockwise, 2 a quarter anticlockwise, else half.
    void RelatedRotationObj(int i);
    /// The cell i cells ahead (r 0), to the right (1), left (2) or behind (other) of the object.
    Point2 RelativePoint(int r, int i) const;

    /// Walks to gPoint; a walk ending against a cell valued originGoalObjId triggers that cell.
    void MoveUsingAStar(Point2 gPoint, int originGoalObjId, bool rivers);
    /// A player's walk: during a walk the new goal waits for the current cell step, unless one waits already.
    void PreMoveUsingAStar(Point2 gPoint, int originGoalObjId);
    /// A scripted walk: its callback replaces every move callback.
    void MoveOnEvent(Point2 GoalPoint, std::function<void(bool)> originMoveCallBack, bool rivers);
    void InsertmoveCallBackToNull() { moveCallBack.Clear(); }
    /// Runs a list of timed steps ("0:delay:x:y[...]", "1:delay", "2:delay:facing", "3:delay:kind:seconds").
    vz::Task MoveOnEvent2(std::vector<std::string> listCommand);
    /// Shows balloon kind i for waitTime seconds; a newer balloon supersedes it.
    vz::Task BalloonAnimation(int i, float waitTime);
    /// Fires "jump" (0), "jump_c2" (1) or "jump_s" (2).
    void motionAnimation(int i);
    /// Before the object's event: its balloon ends; a character faces the player and stops.
    void PreEvent() override;
    void AllowMoveAfterEvent() override;
    MapObjectRecord Record() const override;
    void CallbackEvent();

    /// The flag name of balloon kind i.
    static const char* BalloonKindName(int i);
    /// Facing picture of code i.
    const std::string& SpriteForFacing(int i) const;

    /// The map object behind a piece of the map; null for null.
    static MapObject* From(MapPiece* piece) { return dynamic_cast<MapObject*>(piece); }

    /// The player's map object, when the scene has a player.
    static MapObject* PlayerMapObject();

    void OnDestroy() override;

private:
    void StepMoveClass(const std::shared_ptr<MoveClass>& move);
    void MoveObj(const std::shared_ptr<MoveClass>& move, Point2 targetPoint);
    void ExitMove(const std::shared_ptr<MoveClass>& move, int nextTileId);
    vz::Task MoveClassStepCallback(std::shared_ptr<MoveClass> move);
    void SetAnimBool(vz::WeakRef<vz::Animator>& animator, const std::string& name, bool value);
};
