/*
 * Decides which menu the running event talks to: the one handed to SetCurrent, or a fallback
 * object that logs or ignores what it is asked. The base-class versions of
 * StartTitleCallSaveMethod and MoveScene serve a menu that does not override them.
 */
#include "events/IGameMenu.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "events/EventManager.h"

namespace {

// A scene without the in-game menu (a test or demo scene) still moves between maps; it just keeps no save.
class AbsentGameMenu final : public IGameMenu {
public:
    void SaveMethod(int slot, bool) override { vz::Log::Debug("events: no menu to save slot {}", slot); }
    void OpenSelectFloorPanel(int side) override {
        vz::Log::Warn("events: no menu to open the floor selection ({})", side);
    }
    void FollowDebugSection(int) override {}
    void FollowDebugMap(int) override {}
};

AbsentGameMenu absentMenu;
IGameMenu* currentMenu = nullptr;

} // namespace

void IGameMenu::StartTitleCallSaveMethod() {
    vz::Log::Debug("events: no menu to offer the chapter-break save; the event goes on");
    // The running event waits for this call; without it the event would stop at the chapter break.
    if (EventManager* events = EventManager::Instance()) {
        events->AdditionalRunEventNode();
    }
}

void IGameMenu::MoveScene(const std::string& scene) {
    if (vz::Engine::Exists()) {
        vz::Engine::Current().scenes().LoadSceneAsync(scene);
    }
}

IGameMenu& IGameMenu::Current() {
    return currentMenu ? *currentMenu : absentMenu;
}

void IGameMenu::SetCurrent(IGameMenu* menu) {
    currentMenu = menu;
}
