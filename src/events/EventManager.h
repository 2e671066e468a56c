#pragma once
// Runs the scripted events of the main scene: each event is a fixed array of nodes, and every node,
// when its work is done, asks for the next one. Also the map-level operations events share with the
// map: section advance, map moves behind the curtain, map reset, elevator state and the resume fade-in.
#include "engine/core/Lifetime.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "events/EventNode.h"
#include "map/IMapEventHost.h"
#include "objects/CallbackList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class MapObject;

namespace vz {
class Animator;
class Camera;
class GameObject;
class Text;
} // namespace vz

class EventManager : public vz::Component, public IMapEventHost {
public:
    enum class eStatus { Idle = 0, Event = 1 };
    enum class eTouchStatus { None = 0, Idle = 1 };
    enum class eElevatorStatus { _1_4_ = 0, _1_4_5 = 1, _1_4_B1 = 2, _1_4_6_BI = 3, _1_4_5_6_BI = 4 };

    static constexpr int ELEVATOR_STATE_COUNT = 5;
    static constexpr double MAP_MOVE_CLOSE_SECONDS = 0.5;
    static constexpr double MAP_MOVE_OPEN_SECONDS = 0.75;
    static constexpr double RESUME_FADE_SECONDS = 1.5;
    static constexpr int AUTO_SAVE_SLOT = 7;

    /// A node array; shared so that a node may drop its own event while it runs.
    using NodeArray = std::shared_ptr<std::vector<EventNode>>;

    std::map<int, NodeArray> eventDic;
    int runTileId = 0;
    int runEventCount = 0;
    eStatus state = eStatus::Idle;
    eTouchStatus touchState = eTouchStatus::None;
    bool LoadGameFadeTime = false;
    eElevatorStatus elevatorState = eElevatorStatus::_1_4_;
    CallbackList<> exitEventCallback;

    // Scene configuration.
    vz::WeakRef<vz::Animator> stagingObj;
    float animatePanelMoveTime = 1.5f;
    float animatePanelWaitTime = 2.5f;
    vz::WeakRef<vz::Camera> subCamera;

    // Presentation objects of the scene effects and title calls.
    vz::WeakRef<vz::Animator> effectObj; // holds the child "fragranceImage"
    vz::WeakRef<vz::Animator> flashTextObj;
    vz::WeakRef<vz::Animator> timeleapEffectObj;
    vz::WeakRef<vz::GameObject> effectObjImage;
    std::string kyomeiEffectObj; // prefab path
    vz::WeakRef<vz::Animator> SolidPlayerScreen;
    std::vector<std::string> WallImage; // prefab paths
    vz::WeakRef<vz::Animator> titleCallAnim;
    vz::WeakRef<vz::Text> titlecallChapter;
    vz::WeakRef<vz::Text> titlecallSubTitle;
    vz::WeakRef<vz::GameObject> titlecallEnd;
    vz::WeakRef<vz::GameObject> titleCallOverlay;
    vz::WeakRef<vz::Text> startChapter;
    std::string CreditPanelPref; // prefab path
    vz::WeakRef<vz::GameObject> creditParent;
    vz::WeakRef<vz::Animator> LogoImage;
    vz::WeakRef<vz::Animator> LogoImage_mini;
    vz::WeakRef<vz::Animator> dateText;

    static EventManager* Instance() { return instance_; }
    void Awake() override;
    void OnDestroy() override;

    // Node arrays.
    void InitializeEventManager() override;
    void CreateEventNodeClass(int tileId, int eventCount);
    void DeleteEventNodeClass(int tileId);
    /// Stores the node of slot `order` of event `tileId`; false when there is no such slot.
    bool SetEventNode(int tileId, int order, std::function<void()> action);

    // Running.
    void ExecuteNewEventNode(int tileId) override;
    /// Runs the next node of the running event, or ends it. Instant nodes run in a loop, not by recursion.
    void AdditionalRunEventNode();
    /// Continues the event, then does `work` once the nodes that follow at once have run: a command that
    /// continues before its own work lets the later nodes go first, as a call chain would.
    void ContinueThen(std::function<void()> work);
    /// As ContinueThen, with a task of this object as the work that comes after.
    void ContinueThenStart(std::function<vz::Task()> task, std::string name);
    void DoExitEventCallback();
    void SetExitEventCallback(std::function<void()> callback) override;
    /// Adds to the end-of-event action; the id removes it again.
    int AddExitEventCallback(std::function<void()> callback);
    void RemoveExitEventCallback(int id) { exitEventCallback.Remove(id); }
    /// Continues the event after `seconds` of game time (the delayed call of waits and failed walks).
    void InvokeAdditionalRunEventNode(double seconds);

    // Map-level operations.
    void ProceedSection(int section, int tileId);
    void SetElevatorState(int i);
    void MapMove(int tileId) override;
    void MapMoveSpecial(int tileId) override;
    void DestroyMapObj();
    void ResetMap(int mapId, int x, int y, int rotate);
    vz::Task OnGameStartFadein();
    vz::Task DelayMethod(float waitTime, std::function<void()> action);
    void DebugRotateButton(int i);

    // Presentation tasks (the commands of codes 3, 4, 16 and 21).
    vz::Task SceneEffectEvent(int i, int SPmode);
    vz::Task MapMoveAndSceneEffectEvent(int tileId, int i, int mapId, int x, int y, int r, int section);
    vz::Task SceneEffect2Event(int i);
    vz::Task TitleCallEvent(int i, std::string text);
    vz::Task PlayCurtainEffect(int i);
    vz::Task FadeSolidScreenAway();
    vz::Task HideTextAfter(vz::WeakRef<vz::Text> text, double seconds);

    // The map's side of the engine.
    void UpdateDBEvent() override;
    bool RouteTouchToEvent() override;

    /// Whether the node about to run in the running event was built from command `code`.
    bool NextNodeIs(int code) const;
    /// The running event's key and the node about to run, for log lines.
    std::string Where() const;
    /// Object `objId` of the map (1000: the player), or null with a log line naming the command.
    MapObject* FindEventObject(int objId, const char* command) const;

private:
    void RunChain(size_t tailMark);
    void RunCurrentNode();
    void SetEntranceMarkersIdle(bool idle);
    vz::Task MapMoveTask(int tileId);

    /// False (with one log line) when `tileId` already started in this frame in this section and is
    /// started again from within a running chain: an event that restarts itself without the story
    /// moving on would never let the frame end.
    bool MayStartThisFrame(int tileId);

    bool advancing_ = false;
    uint64_t startsFrame_ = UINT64_MAX;
    std::set<std::pair<int, int>> startedThisFrame_; // (event key, section)
    std::set<std::pair<int, int>> stoppedLoops_;     // reported once each
    bool continueRequested_ = false;
    uint64_t eventStarts_ = 0;
    std::vector<std::function<void()>> tails_;

    inline static EventManager* instance_ = nullptr;
};
