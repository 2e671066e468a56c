/*
 * Builds the nodes that advance the story or hold the event. A proceed node ends the running event
 * through RunProceed and does not call AdditionalRunEventNode. The two waiting nodes keep the
 * event open: one resumes it by a timed call, the other by a touch once touchState is Idle. Both
 * waits are skipped while LoadData.IsInterlude is set.
 */
#include "events/StoryCommands.h"

#include "events/CommandText.h"
#include "events/EventLoader.h"
#include "events/EventManager.h"
#include "state/DataManager.h"

namespace {

vz::Task IdleForNextTouch(EventManager* events, float seconds) {
    co_await vz::WaitForSeconds{seconds};
    events->touchState = EventManager::eTouchStatus::Idle;
}

} // namespace

// code 1, code 17
void AddProceedEvent(EventManager& events, int key, int order, int section, bool SPmode) {
    events.SetEventNode(key, order, [&events, section, SPmode] {
        ++events.runEventCount;
        RunProceed(events, section, SPmode);
    });
}

void RunProceed(EventManager& events, int section, bool SPmode) {
    events.ProceedSection(section, events.runTileId);
    // The section changes first so that the reload works from the new one. When ProceedSection
    // falls back to the old section, the steps from here on still run.
    EventLoader::UpdateDBEvent(events);
    events.DoExitEventCallback();
    if (SPmode) {
        events.ExecuteNewEventNode(-DataManager::LoadData.LastMapId);
    }
}

// code 12
void AddWaitTimeEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const float seconds = CommandText::ToFloat(cmd);
    events.SetEventNode(key, order, [&events, seconds] {
        ++events.runEventCount;
        if (DataManager::LoadData.IsInterlude) {
            events.AdditionalRunEventNode();
            return;
        }
        events.InvokeAdditionalRunEventNode(seconds);
    });
}

// code 22
void AddIdleForNextTouchEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const float seconds = CommandText::ToFloat(cmd);
    events.SetEventNode(key, order, [&events, seconds] {
        ++events.runEventCount;
        if (DataManager::LoadData.IsInterlude) {
            events.AdditionalRunEventNode();
            return;
        }
        events.StartCoroutine(IdleForNextTouch(&events, seconds), "IdleForNextTouchEvent");
    });
}
