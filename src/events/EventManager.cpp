/*
 * Runs one scripted event at a time as a chain over its node array. ExecuteNewEventNode picks the
 * event and sets the counter to 0; RunChain then repeats RunCurrentNode for as long as the node
 * just run has asked for the next one. A node that waits lets the loop end, and a later call
 * resumes it. Running past the last slot, an empty slot or a failed command leads to
 * DoExitEventCallback, which runs the exit callback and saves.
 */
#include "events/EventManager.h"

#include "dialogue/TalkManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "events/EventLoader.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "objects/Player.h"
#include "state/DataManager.h"

#include <exception>
#include <fmt/format.h>

namespace {

constexpr const char* ENTRANCE_MARKER_TAG = "entrance_hex";

} // namespace

void EventManager::Awake() {
    instance_ = this;
    IMapEventHost::SetCurrent(this);
}

// Clears each registration only if it still points here, so a manager that took over in the
// meantime keeps its own.
void EventManager::OnDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
    if (&IMapEventHost::Current() == this) {
        IMapEventHost::SetCurrent(nullptr);
    }
}

void EventManager::InitializeEventManager() {
    eventDic.clear();
    runTileId = 0;
    runEventCount = 0;
    exitEventCallback.Clear();
}

// Puts a new array in place instead of emptying the old one, which a running node may still hold.
void EventManager::CreateEventNodeClass(int tileId, int eventCount) {
    eventDic.erase(tileId);
    eventDic[tileId] = std::make_shared<std::vector<EventNode>>(static_cast<size_t>(std::max(eventCount, 0)));
}

void EventManager::DeleteEventNodeClass(int tileId) {
    eventDic.erase(tileId);
}

bool EventManager::SetEventNode(int tileId, int order, std::function<void()> action) {
    auto it = eventDic.find(tileId);
    if (it == eventDic.end() || order < 0 || static_cast<size_t>(order) >= it->second->size()) {
        vz::Log::Error("event {}: no slot {} to store a command in", tileId, order);
        return false;
    }
    (*it->second)[static_cast<size_t>(order)] = EventNode{std::move(action), false};
    return true;
}

void EventManager::SetEntranceMarkersIdle(bool idle) {
    for (vz::GameObject* marker : vz::GameObject::FindGameObjectsWithTag(ENTRANCE_MARKER_TAG)) {
        if (auto* animator = marker->GetComponent<vz::Animator>()) {
            animator->SetBool("idle", idle);
        }
    }
}

// Records every start, even one from outside, so that a restart later in the frame is noticed. If
// the map starts event 40 in section 7 and a node of the chain starts 40 again in that frame, the
// insert fails while advancing_ is true, and the start is refused. Had the section moved to 8, the
// pair would be new and the start allowed.
bool EventManager::MayStartThisFrame(int tileId) {
    const uint64_t frame = vz::Time::frameCount();
    if (frame != startsFrame_) {
        startsFrame_ = frame;
        startedThisFrame_.clear();
    }
    const std::pair started{tileId, DataManager::LoadData.LastGameSection};
    // Only a start from within a running chain is the event starting itself again; the map, a task or
    // a caller outside may start an event as often as it likes.
    if (startedThisFrame_.insert(started).second || !advancing_) {
        return true;
    }
    if (stoppedLoops_.insert(started).second) {
        vz::Log::Error("event {} restarted itself within one frame in section {} (a map move that does not "
                       "change the map, or back and forth without a curtain); it is stopped",
                       tileId, started.second);
    }
    return false;
}

void EventManager::ExecuteNewEventNode(int tileId) {
    if (!eventDic.contains(tileId) || !MayStartThisFrame(tileId)) {
        return;
    }
    ++eventStarts_;
    state = eStatus::Event;
    SetEntranceMarkersIdle(true);
    runTileId = tileId;
    runEventCount = 0;
    // Called from within a running node, this merely sets the request flag; the loop then finds
    // the new event at slot 0.
    AdditionalRunEventNode();
}

// The mark is the present size, so work queued earlier is left to the chain that queued it.
void EventManager::AdditionalRunEventNode() {
    RunChain(tails_.size());
}

void EventManager::ContinueThen(std::function<void()> work) {
    // Taken before the push, so a chain started here also runs this work. If nodes A and B both
    // come through here in one loop, B's work runs first, then A's.
    const size_t mark = tails_.size();
    tails_.push_back(std::move(work));
    RunChain(mark);
}

// The task is created only when its turn comes, and not at all if the manager is gone by then.
void EventManager::ContinueThenStart(std::function<vz::Task()> task, std::string name) {
    vz::WeakRef<EventManager> self(this);
    ContinueThen([self, task = std::move(task), name = std::move(name)] {
        if (EventManager* events = self.Get()) {
            events->StartCoroutine(task(), name);
        }
    });
}

void EventManager::RunChain(size_t tailMark) {
    if (advancing_) {
        // A node asked for the next one while the loop below is running it: the loop goes on.
        continueRequested_ = true;
        return;
    }
    advancing_ = true;
    do {
        continueRequested_ = false;
        RunCurrentNode();
    } while (continueRequested_);
    // Cleared before the queued work runs: a continuation from there must start a loop of its own,
    // as this one no longer reads the flag.
    advancing_ = false;
    // Work that commands left for after the nodes they let go first, the latest first.
    while (tails_.size() > tailMark) {
        // Taken off the list before it is called, because the work may push further entries.
        auto work = std::move(tails_.back());
        tails_.pop_back();
        try {
            work();
        } catch (const std::exception& e) {
            vz::Log::Error("event {}: a command failed after continuing: {}", runTileId, e.what());
        }
    }
}

void EventManager::RunCurrentNode() {
    auto it = eventDic.find(runTileId);
    if (it == eventDic.end()) {
        // The map was rebuilt under a late continuation; the event that asked is gone.
        vz::Log::Debug("event {}: continued after its nodes were discarded", runTileId);
        return;
    }
    NodeArray nodes = it->second; // keeps the array alive should the node drop its own event
    if (runEventCount < 0 || static_cast<size_t>(runEventCount) >= nodes->size()) {
        DoExitEventCallback();
        return;
    }
    EventNode& node = (*nodes)[static_cast<size_t>(runEventCount)];
    if (!node._gameEvent) {
        // A slot left by a skipped or unreadable row: the event ends here.
        vz::Log::Debug("event {}: slot {} is empty; the event ends", runTileId, runEventCount);
        DoExitEventCallback();
        return;
    }
    try {
        node.ExecuteEvent();
    } catch (const std::exception& e) {
        vz::Log::Error("{}: the command failed: {}; the event ends", Where(), e.what());
        // Drops a request the command made before it threw. This must come before the exit
        // callback, which may start another event and set the flag again for the loop to follow.
        continueRequested_ = false;
        DoExitEventCallback();
    }
}

void EventManager::DoExitEventCallback() {
    const uint64_t startsBefore = eventStarts_;
    if (exitEventCallback) {
        // Moved out and cleared before the call, so that what the callback registers for a next
        // event is not wiped with the old list.
        CallbackList<> callback = std::move(exitEventCallback);
        exitEventCallback.Clear();
        callback();
    }
    // A callback that started the next event keeps it running: walking stays locked.
    if (eventStarts_ == startsBefore) {
        SetEntranceMarkersIdle(false);
        state = eStatus::Idle;
    }
    if (MapObject* player = MapObject::PlayerMapObject()) {
        player->moveSpeed = DataManager::LoadData.PlayerWalkSpeed;
    }
    if (Player* player = Player::Instance()) {
        player->UpdatePlayerPosition();
    }
    DataManager::SaveCurrentData();
}

void EventManager::SetExitEventCallback(std::function<void()> callback) {
    exitEventCallback.Set(std::move(callback));
}

int EventManager::AddExitEventCallback(std::function<void()> callback) {
    return exitEventCallback.Add(std::move(callback));
}

void EventManager::InvokeAdditionalRunEventNode(double seconds) {
    Invoke(seconds, [this] { AdditionalRunEventNode(); });
}

void EventManager::UpdateDBEvent() {
    EventLoader::UpdateDBEvent(*this);
}

bool EventManager::RouteTouchToEvent() {
    if (state != eStatus::Event) {
        return false;
    }
    if (touchState == eTouchStatus::Idle) {
        // Reset before continuing, since a following node may set Idle again at once and a later
        // reset would undo it.
        touchState = eTouchStatus::None;
        AdditionalRunEventNode();
    } else if (TalkManager* talk = TalkManager::Instance()) {
        talk->NextTextForTouchPanel();
    }
    return true;
}

// A running node has already advanced the counter: while node 2 runs, runEventCount is 3, so this
// looks at slot 3 and Where prints 2. Past the last slot the answer is false.
bool EventManager::NextNodeIs(int code) const {
    const auto it = eventDic.find(runTileId);
    return it != eventDic.end() && runEventCount >= 0 &&
           static_cast<size_t>(runEventCount) < it->second->size() &&
           (*it->second)[static_cast<size_t>(runEventCount)].code == code;
}

std::string EventManager::Where() const {
    // The node running has already counted itself.
    return fmt::format("event {} node {}", runTileId, runEventCount - 1);
}

// The player is looked up by its own accessor and needs no MapManager; other ids do. Callers must
// handle null.
MapObject* EventManager::FindEventObject(int objId, const char* command) const {
    MapObject* object = nullptr;
    if (objId == MapObject::PLAYER_ID) {
        object = MapObject::PlayerMapObject();
    } else if (const MapManager* map = MapManager::Instance()) {
        object = MapObject::From(map->FindObject(objId));
    }
    if (!object) {
        vz::Log::Warn("{}: {}: object {} is not on the map; the event goes on", Where(), command, objId);
    }
    return object;
}
