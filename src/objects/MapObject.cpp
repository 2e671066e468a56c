/*
 * Turns, walks and animates an object on the map and keeps its cell in step with the MapManager
 * grid. A walk is a chain: MoveUsingAStar gets a path, StepMoveClass claims the next cell, MoveObj
 * glides the picture there, and MoveClassStepCallback leads to the next step until ExitMove ends
 * it. The current moveClass marks which walk is valid, so steps of a replaced one do nothing. Step
 * lists from events hang on the same chain through moveCallBack, and balloons share one pending
 * end callback, balloonAnimCallBack. InitializeObj has to run first, since it sets the id and cell
 * that the walks write into the grid.
 */
#include "objects/MapObject.h"

#include "objects/BalloonKinds.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tweens.h"
#include "map/MapManager.h"
#include "objects/Character.h"
#include "objects/Player.h"
#include "objects/StepCommand.h"

#include <array>

namespace {

// Shadow offsets by facing row (0, 1 and others, 2, 3) and size class.
constexpr std::array<std::array<vz::Vec2, 4>, 4> SHADOW_POSITIONS{{
    {{{-0.03f, -2.03f}, {-0.07f, -2.0f}, {-0.05f, -1.92f}, {-0.19f, -1.81f}}},
    {{{-0.03f, -1.96f}, {-0.08f, -1.98f}, {-0.08f, -1.93f}, {0.05f, -1.8f}}},
    {{{-0.05f, -1.97f}, {-0.08f, -2.0f}, {-0.1f, -1.9f}, {-0.18f, -1.81f}}},
    {{{-0.05f, -1.99f}, {-0.05f, -2.05f}, {-0.03f, -1.91f}, {0.07f, -1.82f}}},
}};

// Falls back to row 1 for unknown facings, just as SpriteForFacing falls back to LUSprite, so
// shadow and picture agree.
int ShadowRow(int facing) {
    switch (facing) {
    case 0:
        return 0;
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return 1;
    }
}

} // namespace

void MapObject::SetAnimBool(vz::WeakRef<vz::Animator>& animator, const std::string& name, bool value) {
    if (auto* a = animator.Get()) {
        a->SetBool(name, value);
    }
}

void MapObject::InitializeObj(int originObjId, Point2 originPosition, bool originIsCharacter,
                              const std::string& chrName, int _objType, int _objNameId, int _delSection,
                              int _rotate, int aiType, int moveX, int moveY) {
    objName = chrName;
    objId = originObjId;
    objType = _objType;
    objNameId = _objNameId;
    delSection = _delSection;
    isCharacter = originIsCharacter;
    currentGridPosition = originPosition;
    // The row packs two values into one number: 4 is added to the facing when an event waits. A 6
    // means facing 2 with an event, a 2 the same facing without one.
    if (_rotate > 3) {
        hasEvent = true;
        SetAnimBool(BalloonAnim, "haveEvent", true);
        vz::WeakRef<MapObject> self(this);
        // The event mark uses the same end callback as the balloons, so the first balloon or
        // PreEvent takes it down and clears hasEvent, which Record then reports as false.
        balloonAnimCallBack = [self] {
            if (MapObject* o = self.Get()) {
                o->SetAnimBool(o->BalloonAnim, "haveEvent", false);
                o->hasEvent = false;
            }
        };
        _rotate -= 4;
    }
    if (!isCharacter) {
        return;
    }
    if (vz::GameObject* wrap = gameObject().FindChild("ImageWrap")) {
        PlayerAnim = wrap->GetComponent<vz::Animator>();
        if (vz::GameObject* picture = wrap->FindChild("Player")) {
            PlayerSprite = picture->GetComponent<vz::SpriteRenderer>();
        }
        shadowObj = wrap->FindChild("shadow");
    } else {
        vz::Log::Warn("{}: object {} has no \"ImageWrap\"; it cannot turn or walk visibly",
                      gameObject().Path(), objId);
    }
    // Must come after the lookups above, because turning swaps the picture in PlayerSprite and
    // moves shadowObj.
    RotationObj2(_rotate);
    if (aiType > 0) {
        auto* character = gameObject().GetComponent<Character>();
        if (!character) {
            character = gameObject().AddComponent<Character>();
        }
        character->InitializeObj(aiType, moveX, moveY);
    }
    if (auto* anim = PlayerAnim.Get()) {
        anim->SetTrigger("mSize");
    }
}

// Facings are grid directions: 0 is y falling, 1 is x falling, 2 is x rising and 3 is y rising. On
// screen these point up right, up left, down right and down left.
const std::string& MapObject::SpriteForFacing(int i) const {
    switch (i) {
    case 0:
        return RUSprite;
    case 2:
        return RBSprite;
    case 3:
        return LBSprite;
    default:
        return LUSprite;
    }
}

// The facing is stored even when there is no picture or shadow to change, as RelativePoint and
// Record read it from `rotate`.
void MapObject::RotationObj2(int i) {
    rotate = i;
    if (auto* sprite = PlayerSprite.Get()) {
        sprite->SetSprite(SpriteForFacing(i));
    }
    const int size = static_cast<int>(objSize);
    // The size indexes the shadow table, so a value outside its four columns leaves the shadow
    // where it is.
    if (size >= 0 && size <= 3) {
        if (vz::GameObject* shadow = shadowObj.Get()) {
            const vz::Vec2 p = SHADOW_POSITIONS[static_cast<size_t>(ShadowRow(i))][static_cast<size_t>(size)];
            shadow->transform().SetLocalPosition({p.x, p.y, 1});
        }
    }
}

// x is compared before y, so a diagonal target turns the object along x: from (5,5) towards (6,4)
// gives facing 2, not 0. The object's own cell as target keeps the facing.
void MapObject::RotationObj(Point2 targetPoint) {
    const Point2 p = currentGridPosition;
    if (p.x < targetPoint.x) {
        RotationObj2(2);
    } else if (targetPoint.x < p.x) {
        RotationObj2(1);
    } else if (p.y < targetPoint.y) {
        RotationObj2(3);
    } else if (targetPoint.y < p.y) {
        RotationObj2(0);
    }
}

// Turns relative to the present facing: 1 is clockwise, 2 anticlockwise, and other values a half
// turn. From facing 0 these give 2, 1 and 3.
void MapObject::RelatedRotationObj(int i) {
    // Clockwise on screen: 0, 2, 3, 1.
    static constexpr int CLOCKWISE[4] = {2, 0, 3, 1};     // by current facing
    static constexpr int ANTICLOCKWISE[4] = {1, 3, 0, 2}; // by current facing
    static constexpr int HALF[4] = {3, 2, 1, 0};
    const int current = rotate >= 0 && rotate <= 2 ? rotate : 3;
    const int* table = i == 1 ? CLOCKWISE : i == 2 ? ANTICLOCKWISE : HALF;
    RotationObj2(table[current]);
}

// The cell i steps away in direction r: 0 ahead, 1 right, 2 left, otherwise behind. At (5,5) with
// facing 2, r = 1 and i = 2 give (5,7). The result is not checked against the grid's bounds.
Point2 MapObject::RelativePoint(int r, int i) const {
    const int x = currentGridPosition.x;
    const int y = currentGridPosition.y;
    // Ahead, right and left of each facing; behind is the opposite of ahead.
    Point2 ahead;
    Point2 right;
    switch (rotate) {
    case 0:
        ahead = {0, -1};
        right = {1, 0};
        break;
    case 1:
        ahead = {-1, 0};
        right = {0, -1};
        break;
    case 2:
        ahead = {1, 0};
        right = {0, 1};
        break;
    default:
        ahead = {0, 1};
        right = {-1, 0};
        break;
    }
    Point2 d = r == 0   ? ahead
               : r == 1 ? right
               : r == 2 ? Point2{-right.x, -right.y}
                        : Point2{-ahead.x, -ahead.y};
    return {x + d.x * i, y + d.y * i};
}

// Jumps to a cell without walking. The old cell is cleared before the new one is written; the
// other way round, a reset onto the same cell would erase the object from the grid.
void MapObject::PositionReset(int posX, int posY) {
    if (MapManager* map = MapManager::Instance()) {
        map->LayerSetOnMapManager(currentGridPosition, 0, 0);
        map->LayerSetOnMapManager({posX, posY}, objId, 0);
    }
    transform().SetLocalPosition(MapManager::StandPosition({posX, posY}));
    currentGridPosition = {posX, posY};
}

// Callbacks get false when no walk starts, because there is no path or moving is not allowed, and
// true from ExitMove once a started walk is over.
void MapObject::MoveUsingAStar(Point2 gPoint, int originGoalObjId, bool rivers) {
    MapManager* map = MapManager::Instance();
    std::vector<Point2> path;
    if (map) {
        path = map->ObjMove(currentGridPosition, gPoint, objId, originGoalObjId, rivers);
    }
    if (path.empty() || canMove != eMove::allowMove) {
        if (moveCallBack) {
            moveCallBack(false);
        }
        return;
    }
    SetAnimBool(PlayerAnim, "beMove", true);
    state = eStatus::Walk;
    // Replacing moveClass is what cancels an earlier walk: its pending step no longer matches and
    // returns at once.
    moveClass = std::make_shared<MoveClass>(*this, std::move(path), originGoalObjId);
    StepMoveClass(moveClass);
}

void MapObject::StepMoveClass(const std::shared_ptr<MoveClass>& move) {
    if (move != moveClass) {
        return; // a newer walk took over
    }
    const auto& path = move->_movePointList;
    // Also the place where a denyMove set during the last step takes effect, so the object stops
    // on a cell and not between two. Passing 0 means no event follows.
    if (move->_moveCount >= static_cast<int>(path.size()) || canMove == eMove::denyMove) {
        ExitMove(move, 0);
        return;
    }
    MapManager* map = MapManager::Instance();
    if (!map) {
        ExitMove(move, 0);
        return;
    }
    const Point2 target = path[static_cast<size_t>(move->_moveCount)];
    const int v = map->LayerGetOnMapManager(target);
    // The cell may have been taken since the path was found. The object faces what blocks it, and
    // ExitMove runs its event if it is the goal.
    if (v != 0 && v != objId) {
        RotationObj(target);
        ExitMove(move, v);
        return;
    }
    // Needs _moveCount to be at least 1. With path (5,5), (6,5) and count 1, (5,5) becomes 1,
    // (6,5) gets objId, and (5,5) becomes 0 after 0.1 seconds. The 1 keeps other walkers out of
    // the cell until then.
    const Point2 left = path[static_cast<size_t>(move->_moveCount - 1)];
    map->LayerSetOnMapManager(left, 1, 0);
    map->LayerSetOnMapManager(target, objId, 0);
    map->LayerSetOnMapManager(left, 0, 0.1f);
    if (!denyRotate) {
        RotationObj(target);
    }
    MoveObj(move, target);
    ++move->_moveCount;
}

// The cell changes before the picture starts to glide, so anything that asks for the position
// during the step gets the target cell.
void MapObject::MoveObj(const std::shared_ptr<MoveClass>& move, Point2 targetPoint) {
    currentGridPosition = targetPoint;
    vz::WeakRef<MapObject> self(this);
    vz::Tweens::MoveLocal(gameObject(), MapManager::StandPosition(targetPoint), moveSpeed, [self, move] {
        if (MapObject* o = self.Get()) {
            o->StartCoroutine(o->MoveClassStepCallback(move), "MoveClassStepCallback");
        }
    });
}

vz::Task MapObject::MoveClassStepCallback(std::shared_ptr<MoveClass> move) {
    if (insertEvent) {
        // Runs a copy because the stored function sets insertEvent to null, which would destroy
        // its own captures while it still needs them.
        auto retarget = insertEvent;
        retarget();
        co_return;
    }
    if (moveInterval > 0) {
        co_await vz::WaitForSeconds{moveInterval};
    } else {
        co_await vz::NextFrame{};
    }
    StepMoveClass(move);
}

// The walk is dropped and the state set to Idle before the callbacks run, so a new walk started by
// one of them is not undone here. The callbacks get true even if the walk was blocked halfway.
void MapObject::ExitMove(const std::shared_ptr<MoveClass>& move, int nextTileId) {
    const auto keep = move; // callbacks below may start a new walk and drop this one
    const int goal = keep->_goalObjId;
    if (moveClass == keep) {
        moveClass.reset();
    }
    state = eStatus::Idle;
    SetAnimBool(PlayerAnim, "beMove", false);
    if (moveCallBack) {
        moveCallBack(true);
    }
    if (nextTileId != 0 && nextTileId == goal) {
        if (MapManager* map = MapManager::Instance()) {
            map->ExecuteLayerEvent(goal);
        }
    }
}

// During a walk the new goal waits in insertEvent until the current step has ended, so the picture
// does not change course between cells. A further request while one is waiting discards it and
// starts its own walk at once.
void MapObject::PreMoveUsingAStar(Point2 gPoint, int originGoalObjId) {
    if (state != eStatus::Walk || insertEvent) {
        insertEvent = nullptr;
        MoveUsingAStar(gPoint, originGoalObjId, false);
        return;
    }
    insertEvent = [this, gPoint, originGoalObjId] {
        insertEvent = nullptr;
        MoveUsingAStar(gPoint, originGoalObjId, false);
    };
}

// Replaces all earlier callbacks. Goal id 0 means that whatever blocks the way does not have its
// event run.
void MapObject::MoveOnEvent(Point2 GoalPoint, std::function<void(bool)> originMoveCallBack, bool rivers) {
    moveCallBack.Set(std::move(originMoveCallBack));
    MoveUsingAStar(GoalPoint, 0, rivers);
}

// Runs the first step and hands the rest to moveCallBack, which calls this method again with the
// shorter list. The callback ignores its flag, so a walk that finds no path still leads on to the
// next step.
vz::Task MapObject::MoveOnEvent2(std::vector<std::string> listCommand) {
    if (listCommand.empty()) {
        co_return;
    }
    vz::WeakRef<MapObject> self(this);
    const std::string text = listCommand.front();
    std::vector<std::string> rest(listCommand.begin() + 1, listCommand.end());
    const auto step = StepCommand::Parse(text);
    // Set before the step runs, since a walk without a path calls back immediately. After the last
    // step the callback lifts the turning lock that a keepFacing walk may have left.
    if (rest.empty()) {
        moveCallBack.Set([self](bool) {
            if (MapObject* o = self.Get()) {
                o->denyRotate = false;
            }
        });
    } else {
        moveCallBack.Set([self, rest](bool) {
            if (MapObject* o = self.Get()) {
                o->StartCoroutine(o->MoveOnEvent2(rest), "MoveOnEvent2");
            }
        });
    }
    if (!step) {
        vz::Log::Error("object {}: step \"{}\" is not understood; the step list ends", objId, text);
        co_return;
    }
    if (step->kind == StepCommand::Kind::Remove && objId == PLAYER_ID) {
        vz::Log::Error("object {}: the player cannot be removed; the step list ends", objId);
        co_return;
    }
    // MoveUsingAStar refuses to walk unless moving is allowed, and PreEvent may have denied it for
    // the event that is now giving the steps.
    if (step->kind == StepCommand::Kind::Walk) {
        canMove = eMove::allowMove;
    }
    co_await vz::WaitForSeconds{step->delay};
    MapObject* o = self.Get();
    if (!o) {
        co_return; // removed while waiting
    }
    switch (step->kind) {
    case StepCommand::Kind::Walk:
        o->denyRotate = false;
        if (step->speed) {
            o->moveSpeed = *step->speed;
        }
        if (step->keepFacing) {
            o->denyRotate = true;
        }
        o->MoveUsingAStar(step->cell, 0, step->rivers);
        co_return; // the walk's callback starts the next step
    case StepCommand::Kind::Remove:
        // Frees the cell and the registry entry before the object goes, so that walkers can pass
        // and FindObject no longer finds it.
        if (MapManager* map = MapManager::Instance()) {
            map->LayerSetOnMapManager(o->currentGridPosition, 0, 0);
            map->objDic.erase(o->objId);
        }
        if (!rest.empty()) {
            vz::Log::Warn("object {}: {} steps after its removal are skipped", o->objId, rest.size());
        }
        vz::GameObject::Destroy(&o->gameObject());
        co_return; // nothing is left to continue with
    case StepCommand::Kind::Turn:
        o->RotationObj2(step->facing);
        break;
    case StepCommand::Kind::Balloon:
        // Runs beside the list: the next step does not wait for the balloon to end.
        o->StartCoroutine(o->BalloonAnimation(step->balloonKind, step->balloonSeconds), "BalloonAnimation");
        break;
    }
    // Turns and balloons have no walk to report their end, so they start the next step themselves.
    if (o->moveCallBack) {
        o->moveCallBack(true);
    }
}

// Numbers 0 to 7 select their own entry; 8, -1 or 20 all give the last one.
const char* MapObject::BalloonKindName(int i) {
    const size_t last = BALLOON_KINDS.size() - 1;
    return i >= 0 && static_cast<size_t>(i) < last ? BALLOON_KINDS[static_cast<size_t>(i)].flag
                                                   : BALLOON_KINDS[last].flag;
}

// Ends whatever balloon or event mark is showing, then shows its own. The callback is moved out
// before it is called, so it cannot run twice.
vz::Task MapObject::BalloonAnimation(int i, float waitTime) {
    vz::WeakRef<MapObject> self(this);
    const int number = ++CurrentBalloonCount;
    if (balloonAnimCallBack) {
        auto end = std::move(balloonAnimCallBack);
        balloonAnimCallBack = nullptr;
        end();
    }
    const std::string kind = BalloonKindName(i);
    if (i != 0 && i != 1) {
        SetAnimBool(BalloonAnim, "balloon", true);
    }
    SetAnimBool(BalloonAnim, kind, true);
    balloonAnimCallBack = [self, kind] {
        if (MapObject* o = self.Get()) {
            o->SetAnimBool(o->BalloonAnim, "balloon", false);
            o->SetAnimBool(o->BalloonAnim, kind, false);
        }
    };
    co_await vz::WaitForSeconds{waitTime};
    MapObject* o = self.Get();
    // The number tells whether this balloon is still the current one. If balloon 1 is followed by
    // balloon 2 before its time is up, it wakes to a count of 2 and leaves the newer one alone.
    if (o && o->balloonAnimCallBack && o->CurrentBalloonCount == number) {
        auto end = std::move(o->balloonAnimCallBack);
        o->balloonAnimCallBack = nullptr;
        o->CurrentBalloonCount = 0;
        end();
    }
}

void MapObject::motionAnimation(int i) {
    static constexpr const char* TRIGGERS[] = {"jump", "jump_c2", "jump_s"};
    if (i < 0 || i > 2) {
        return;
    }
    if (auto* anim = PlayerAnim.Get()) {
        anim->SetTrigger(TRIGGERS[i]);
    }
}

// A character turns to the player and stops: a walk under way ends at its next step, and new ones
// are refused until moving is allowed again.
void MapObject::PreEvent() {
    if (balloonAnimCallBack) {
        auto end = std::move(balloonAnimCallBack);
        balloonAnimCallBack = nullptr;
        end();
    }
    if (isCharacter) {
        if (MapObject* player = PlayerMapObject()) {
            RotationObj(player->currentGridPosition);
        }
        canMove = eMove::denyMove;
    }
}

void MapObject::AllowMoveAfterEvent() {
    if (isCharacter) {
        canMove = eMove::allowMove;
    }
}

// `rotate` goes out without the 4 that InitializeObj took off; hasEvent carries that part
// separately.
MapObjectRecord MapObject::Record() const {
    return {objId,     currentGridPosition.x, currentGridPosition.y, objType, objNameId, rotate, hasEvent,
            delSection};
}

void MapObject::CallbackEvent() {
    if (isCharacter) {
        canMove = eMove::allowMove;
    }
}

// Null while there is no player or its map object is gone, so callers have to check.
MapObject* MapObject::PlayerMapObject() {
    Player* player = Player::Instance();
    return player ? player->mapObject.Get() : nullptr;
}

void MapObject::OnDestroy() {
    moveClass.reset();
    // This function holds a plain `this`, unlike the callbacks with weak references, so it must
    // not outlive the object.
    insertEvent = nullptr;
    moveCallBack.Clear();
    balloonAnimCallBack = nullptr;
}
