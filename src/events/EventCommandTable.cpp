/*
 * Turns one event row into a runnable node: the command code is the index of a builder, which
 * receives the row's key, order and text. Several codes share a builder and differ in fixed
 * arguments; 2, 14, 18 and 19 pass AddMoveEvent 0 to 3 with false, while 24 and 25 pass 1 and 3
 * with true. Build then goes back to the slot in eventDic, stamps the code on it and wraps its
 * work for the coverage record, so the event's array must exist before Build is called.
 */
#include "events/EventCommandTable.h"

#include "events/CameraCommands.h"
#include "events/ChoiceCommand.h"
#include "events/CommandText.h"
#include "events/EventCoverage.h"
#include "events/EventManager.h"
#include "events/MapCommands.h"
#include "events/MovementCommands.h"
#include "events/ObjectCommands.h"
#include "events/PresentationCommands.h"
#include "events/StoryCommands.h"

#include <array>

namespace {

using Builder = void (*)(EventManager&, const EventCommandRow&);
using R = EventCommandRow;
using E = EventManager;

// Reads the whole command string as one integer, for codes 1, 17, 21, 30 and 31. It runs while the
// builder's arguments are evaluated, so unreadable text throws before the builder is entered and
// the slot keeps what it held.
int IntCommand(const R& r) {
    return CommandText::ToInt(r.command);
}

// Index = command code.
constexpr std::array<Builder, EventCommandTable::CODE_COUNT> BUILDERS{{
    [](E& e, const R& r) { AddTalkEvent(e, r.key, r.order, r.command, r.mainText); },      // 0
    [](E& e, const R& r) { AddProceedEvent(e, r.key, r.order, IntCommand(r), false); },    // 1
    [](E& e, const R& r) { AddMoveEvent(e, r.key, r.order, r.command, 0, false); },        // 2
    [](E& e, const R& r) { AddSceneEffectEvent(e, r.key, r.order, r.command); },           // 3
    [](E& e, const R& r) { AddMapMoveAndSceneEffectEvent(e, r.key, r.order, r.command); }, // 4
    [](E& e, const R& r) { AddChangePlayerImageEvent(e, r.key, r.order, r.command); },     // 5
    [](E& e, const R& r) { AddMoveCameraEvent(e, r.key, r.order, r.command); },            // 6
    [](E& e, const R& r) { AddReturnCameraEvent(e, r.key, r.order, r.command); },          // 7
    [](E& e, const R& r) { AddLeaveCameraEvent(e, r.key, r.order); },                      // 8
    [](E& e, const R& r) { AddRotateEvent(e, r.key, r.order, r.command, false); },         // 9
    [](E& e, const R& r) { AddBalloonAnimEvent(e, r.key, r.order, r.command); },           // 10
    [](E& e, const R& r) { AddDeleteChrEvent(e, r.key, r.order, r.command); },             // 11
    [](E& e, const R& r) { AddWaitTimeEvent(e, r.key, r.order, r.command); },              // 12
    [](E& e, const R& r) { AddCreateNewChrEvent(e, r.key, r.order, r.command); },          // 13
    [](E& e, const R& r) { AddMoveEvent(e, r.key, r.order, r.command, 1, false); },        // 14
    [](E& e, const R& r) { AddSoundClipEvent(e, r.key, r.order, r.command); },             // 15
    [](E& e, const R& r) { AddTitleCallEvent(e, r.key, r.order, r.command); },             // 16
    [](E& e, const R& r) { AddProceedEvent(e, r.key, r.order, IntCommand(r), true); },     // 17
    [](E& e, const R& r) { AddMoveEvent(e, r.key, r.order, r.command, 2, false); },        // 18
    [](E& e, const R& r) { AddMoveEvent(e, r.key, r.order, r.command, 3, false); },        // 19
    [](E& e, const R& r) { AddImmediatelyMove(e, r.key, r.order, r.command); },            // 20
    [](E& e, const R& r) { AddSceneEffect2Event(e, r.key, r.order, IntCommand(r)); },      // 21
    [](E& e, const R& r) { AddIdleForNextTouchEvent(e, r.key, r.order, r.command); },      // 22
    [](E& e, const R& r) { AddSeriesMoveEvent(e, r.key, r.order, r.command); },            // 23
    [](E& e, const R& r) { AddMoveEvent(e, r.key, r.order, r.command, 1, true); },         // 24
    [](E& e, const R& r) { AddMoveEvent(e, r.key, r.order, r.command, 3, true); },         // 25
    [](E& e, const R& r) { AddRotateEvent(e, r.key, r.order, r.command, true); },          // 26
    [](E& e, const R& r) { AddMotionAnimEvent(e, r.key, r.order, r.command); },            // 27
    [](E& e, const R& r) { AddExtraMoveEvent(e, r.key, r.order, r.command); },             // 28
    [](E& e, const R& r) { AddLayerSetEvent(e, r.key, r.order, r.command); },              // 29
    [](E& e, const R& r) { AddChangeMapImageSetEvent(e, r.key, r.order, IntCommand(r)); }, // 30
    [](E& e, const R& r) { AddControlElevatorEvent(e, r.key, r.order, IntCommand(r)); },   // 31
    [](E& e, const R& r) { AddViewDateTextEvent(e, r.key, r.order, r.command); },          // 32
    [](E& e, const R& r) { AddChangeMapTitleTextEvent(e, r.key, r.order, r.command); },    // 33
    [](E& e, const R& r) { AddChoiceEvent(e, r.key, r.order, r.command, r.mainText); },    // 34
}};

} // namespace

namespace EventCommandTable {

// Precondition: Known(code), as the array index is not checked here. A CommandTextError from the
// builder passes straight to the caller.
void Build(EventManager& events, int code, const EventCommandRow& row) {
    BUILDERS[static_cast<size_t>(code)](events, row);
    // Wrap the stored node so that running it is recorded for the coverage dump.
    auto it = events.eventDic.find(row.key);
    // With no such slot there is nothing to stamp: order 3 in an array of three nodes returns
    // here.
    if (it == events.eventDic.end() || row.order < 0 ||
        static_cast<size_t>(row.order) >= it->second->size()) {
        return;
    }
    EventNode& node = (*it->second)[static_cast<size_t>(row.order)];
    // Set after the builder because SetEventNode replaces the whole EventNode; NextNodeIs compares
    // this value later.
    node.code = code;
    // An empty slot has to stay empty: RunCurrentNode ends the event on one, and a wrapper would
    // make it look filled.
    if (node._gameEvent) {
        // The old work is moved into the new closure, and the command text is copied since the
        // node outlives the row. Ran comes before work, so a command that throws is still
        // recorded.
        node._gameEvent = [code, command = row.command, work = std::move(node._gameEvent)] {
            EventCoverage::Ran(code, command);
            work();
        };
    }
}

} // namespace EventCommandTable
