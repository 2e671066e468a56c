/*
 * Connects the main scene's controller to the event engine through a replaceable interface.
 * Callers ask IGameEvents::Current, which gives the object set by SetCurrent or else the default
 * one. The default keeps no state: each call looks up the scene's EventManager afresh, so it
 * follows scene changes, and most calls do nothing when there is none.
 */
#include "shell/GameEvents.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "events/EventLoader.h"
#include "events/EventManager.h"
#include "map/MapManager.h"
#include "state/DBManager.h"

namespace {

// The scene's EventManager; without one no event ever runs, and the section rows still go in.
class SceneEvents final : public IGameEvents {
public:
    bool IsEventRunning() const override {
        const EventManager* e = EventManager::Instance();
        return e && e->state == EventManager::eStatus::Event;
    }
    // Without a manager the state reads as 0, and setting it has no effect.
    int ElevatorState() const override {
        const EventManager* e = EventManager::Instance();
        return e ? static_cast<int>(e->elevatorState) : 0;
    }
    void SetElevatorState(int state) override {
        if (auto* e = EventManager::Instance()) {
            e->SetElevatorState(state);
        }
    }
    void InitializeEventManager() override {
        if (auto* e = EventManager::Instance()) {
            e->InitializeEventManager();
        }
    }
    void InstallSection(bool fresh) override {
        if (fresh) {
            // The tables are replaced first; the keys this returns are then deleted from the
            // manager, so that it does not keep nodes for them. Without a manager there are no
            // nodes to delete.
            const auto stale = DBManager(MapManager::Instance()).InstallFreshSection();
            if (auto* e = EventManager::Instance()) {
                for (int key : stale) {
                    e->DeleteEventNodeClass(key);
                }
            }
            return;
        }
        // With a manager the change goes through EventLoader, which is given the manager; without
        // one the rows are installed directly.
        if (auto* e = EventManager::Instance()) {
            EventLoader::ChangeCurrentTables(*e, 0);
        } else {
            DBManager(MapManager::Instance()).InstallSection(0);
        }
    }
    // Without a manager the task ends without waiting for anything, so callers can await it either
    // way.
    vz::Task OnGameStartFadein() override {
        if (auto* e = EventManager::Instance()) {
            co_await e->OnGameStartFadein();
        }
    }
    void ExecuteNewEventNode(int key) override {
        if (auto* e = EventManager::Instance()) {
            e->ExecuteNewEventNode(key);
        }
    }
    void MapMove(int entranceId) override {
        if (auto* e = EventManager::Instance()) {
            e->MapMove(entranceId);
        }
    }
    void AdditionalRunEventNode() override {
        if (auto* e = EventManager::Instance()) {
            e->AdditionalRunEventNode();
        }
    }
    void HideChapterLogo() override {
        // The small chapter logo sits among the event engine's presentation objects.
        if (auto* logo = vz::GameObject::Find("LogoImage_mini")) {
            if (auto* animator = logo->GetComponent<vz::Animator>()) {
                animator->SetBool("view", false);
            }
        }
    }
};

SceneEvents sceneEvents;
// Not owned: whoever sets it must keep the object alive until it is replaced or cleared.
IGameEvents* current = nullptr;

} // namespace

IGameEvents& IGameEvents::Current() {
    return current ? *current : sceneEvents;
}

// Null brings the default back.
void IGameEvents::SetCurrent(IGameEvents* events) {
    current = events;
}
