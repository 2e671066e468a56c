// The curtain effects of the scene-effect command and the map change hidden behind the curtain.
#include "engine/core/Log.h"
#include "events/EventManager.h"
#include "events/PresentationObjects.h"
#include "state/DataManager.h"

#include <array>

namespace {

// The parts of a step run in the order trigger, tick, wait. A step may use both of the first two:
// effect 12 fires "Moment_Black" and also sets the tick back to 0. A wait of 0 does not suspend at
// all.
struct CurtainStep {
    const char* trigger = nullptr; // null: the step sets the tick instead
    int tick = -1;                 // >= 0: "FadeOut_Black_Tick" is set to it
    double wait = 0;
};

// `count` tells how many of the two steps are played; an unused second step keeps its defaults and
// is not run.
struct CurtainEffect {
    std::array<CurtainStep, 2> steps;
    int count = 0;
};

// Seconds; the map move also uses it for its closing curtain.
constexpr double LONG_WAIT = 2.5;

// Index = effect number; the waits match the motions of the curtain's controller.
const std::array<CurtainEffect, 22> CURTAIN_EFFECTS{{
    {{{{"FadeOut_Black", -1, LONG_WAIT}}}, 1},                                // 0
    {{{{"FadeOut_Black2", -1, LONG_WAIT}}}, 1},                               // 1
    {{{{"SlideOut_Black", -1, LONG_WAIT}}}, 1},                               // 2
    {{{{"SlideOut_Black2", -1, LONG_WAIT}}}, 1},                              // 3
    {{{{"FadeOut_White", -1, LONG_WAIT}}}, 1},                                // 4
    {{{{"FadeOut_White2", -1, LONG_WAIT}}}, 1},                               // 5
    {{{{"SlideOut_White", -1, LONG_WAIT}}}, 1},                               // 6
    {{{{"SlideOut_White2", -1, LONG_WAIT}}}, 1},                              // 7
    {{{{nullptr, 1, 0.5}}}, 1},                                               // 8
    {{{{nullptr, 2, 0.5}}}, 1},                                               // 9
    {{{{nullptr, 3, 1.0}}}, 1},                                               // 10
    {{{{"FadeOut_Black", -1, LONG_WAIT}, {"FadeOut_Black2", -1, 1.5}}}, 2},   // 11
    {{{{"Moment_Black", 0, 0}}}, 1},                                          // 12
    {{{{"SlideOut_Black", -1, LONG_WAIT}, {"SlideOut_Black2", -1, 1.5}}}, 2}, // 13
    {{{{"FadeOut_Half", -1, 1.0}}}, 1},                                       // 14
    {{{{"FadeOut_Half2", -1, 1.0}}}, 1},                                      // 15
    {{{{"MapMove", -1, 1.0}}}, 1},                                            // 16
    {{{{"MapMove2", -1, 1.0}}}, 1},                                           // 17
    {{{{"FadeOut_Black2_Tick1", -1, 1.5}}}, 1},                               // 18
    {{{{"FadeOut_Black2_Tick2", -1, 1.5}}}, 1},                               // 19
    {{{{"FadeOut_Black_mHalf", -1, 0}}}, 1},                                  // 20
    {{{{"FadeOut_Black_mHalf2", -1, LONG_WAIT}}}, 1},                         // 21
}};

// Closing and opening curtain of each map-move effect 0 to 3.
const std::array<std::array<const char*, 2>, 4> MAP_MOVE_CURTAINS{{
    {"FadeOut_Black", "FadeOut_Black2"},
    {"SlideOut_Black", "SlideOut_Black2"},
    {"FadeOut_White", "FadeOut_White2"},
    {"SlideOut_White", "SlideOut_White2"},
}};
constexpr int MAP_MOVE_WITHOUT_CURTAIN = 4;

} // namespace

// Mode 0 holds the event until the effect is over, mode 1 lets it go on meanwhile. For effect 11
// that means 2.5 + 1.5 = 4 seconds of waiting in mode 0 and none in mode 1.
vz::Task EventManager::SceneEffectEvent(int i, int SPmode) {
    animatePanelMoveTime = 1.5f;
    animatePanelWaitTime = 2.5f;
    if (SPmode == 1) {
        // The nodes that follow at once go first; the effect starts when they have.
        ContinueThenStart([this, i] { return PlayCurtainEffect(i); }, "PlayCurtainEffect");
        co_return;
    }
    if (SPmode != 0) {
        // The event must not hang on a mode nobody defined; it waits for the effect as mode 0 does.
        vz::Log::Warn("{}: scene effect mode {} is not 0 or 1; the event goes on after the effect", Where(),
                      SPmode);
    }
    // PlayCurtainEffect does not continue the event itself, so this has to happen here, after its
    // last wait.
    vz::Task effect = PlayCurtainEffect(i);
    co_await effect;
    AdditionalRunEventNode();
}

// Plays the table entry for `i` and leaves continuing the event to the caller, which is what lets
// both modes share it. An unknown number returns at once, so the event still goes on.
vz::Task EventManager::PlayCurtainEffect(int i) {
    if (i >= 0 && static_cast<size_t>(i) < CURTAIN_EFFECTS.size()) {
        const CurtainEffect& effect = CURTAIN_EFFECTS[static_cast<size_t>(i)];
        // Effect 8, for example, has one step without a trigger: the tick is set to 1 and half a
        // second passes. Effect 11 closes the black curtain, waits 2.5 seconds, opens it and waits
        // another 1.5.
        for (int s = 0; s < effect.count; ++s) {
            const CurtainStep& step = effect.steps[static_cast<size_t>(s)];
            if (step.trigger) {
                Presentation::Trigger(stagingObj, step.trigger);
            }
            if (step.tick >= 0) {
                Presentation::SetInteger(stagingObj, "FadeOut_Black_Tick", step.tick);
            }
            if (step.wait > 0) {
                co_await vz::WaitForSeconds{step.wait};
            }
        }
    } else {
        vz::Log::Warn("scene effect {} is not defined; nothing is shown", i);
    }
}

// Swaps the map while the curtain is closed, then ends the event and starts the new map's entry
// event. Effect 1 triggers "SlideOut_Black", waits 2.5 seconds, changes the map, triggers
// "SlideOut_Black2" and waits 1.5. Effect 4 does the same swap with no curtain and no waits.
vz::Task EventManager::MapMoveAndSceneEffectEvent(int tileId, int i, int mapId, int x, int y, int r,
                                                  int section) {
    animatePanelMoveTime = 1.5f;
    animatePanelWaitTime = 2.5f;
    const bool curtain = i >= 0 && static_cast<size_t>(i) < MAP_MOVE_CURTAINS.size();
    if (curtain || i == MAP_MOVE_WITHOUT_CURTAIN) {
        if (curtain) {
            Presentation::Trigger(stagingObj, MAP_MOVE_CURTAINS[static_cast<size_t>(i)][0]);
            co_await vz::WaitForSeconds{LONG_WAIT};
        }
        // -1 leaves the story where it is. Otherwise the section advances before the map is reset,
        // so the reset already runs with the new story state.
        if (section != -1) {
            ProceedSection(section, tileId);
        }
        // The old map's objects have to go before ResetMap sets up the new map.
        DestroyMapObj();
        ResetMap(mapId, x, y, r);
        if (curtain) {
            Presentation::Trigger(stagingObj, MAP_MOVE_CURTAINS[static_cast<size_t>(i)][1]);
            co_await vz::WaitForSeconds{1.5};
        }
    } else {
        vz::Log::Warn("map move with effect {}: not an effect 0 to 4; the map stays", i);
    }
    // Reached for an undefined effect too, so the event ends in any case. The map id is read only
    // now, after the reset, and its negative is the key of the map's entry event.
    DoExitEventCallback();
    ExecuteNewEventNode(-DataManager::LoadData.LastMapId);
}
