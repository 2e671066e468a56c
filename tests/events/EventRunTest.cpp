// Starting, advancing and ending events, and the story advance that ends one.
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "events/EventTestWorld.h"

using eventtest::EventRow;
using eventtest::FlowRow;

namespace {

// As in the other event suites, code 31 with a number marks progress: the elevator state shows the
// last such node that ran.
class EventRunTest : public eventtest::EventTestWorld {};

TEST_F(EventRunTest, InstantEventEndsInTheStartCallAndRunsItsExitCallbackOnce) {
    // An unknown code takes no slot: the second slot stays empty and ends the event cleanly.
    BuildMap(EventRow(-109, 109, 0, 99, "") + EventRow(-109, 109, 1, 31, "2"));
    // Two rows make two slots, although only one of them yields a node.
    ASSERT_EQ(events->eventDic.at(-109)->size(), 2u);
    int exits = 0;
    events->SetExitEventCallback([&] { ++exits; });

    events->ExecuteNewEventNode(-109);

    EXPECT_FALSE(Running());
    EXPECT_EQ(Elevator(), 2);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(DataManager::LoadData.LastGridPositionX, 3); // the position was recorded
    // The event can run again, but its exit callback was used up by the first end and has to be
    // set anew.
    events->ExecuteNewEventNode(-109);
    EXPECT_EQ(exits, 1);

    const auto dump = vz::StateDump::Collect()["event"];
    EXPECT_EQ(dump["state"], 0);
    EXPECT_EQ(dump["runTileId"], -109);
    EXPECT_EQ(dump["runEventCount"], 1);
    EXPECT_EQ(dump["elevatorState"], 2);
}

// The callback starts a new event while the first is still ending. If the end reset the state
// after calling back, it would wipe out the new event, and Running() would be false right after
// the call.
TEST_F(EventRunTest, EventStartedByTheExitCallbackKeepsRunning) {
    BuildMap(EventRow(-109, 109, 0, 31, "1") + EventRow(1001, 0, 0, 12, "1") + ObjRow(1001, 109, 1, 1, 0, 1));
    events->SetExitEventCallback([this] { events->ExecuteNewEventNode(1001); });

    events->ExecuteNewEventNode(-109);

    EXPECT_TRUE(Running()); // the follow-up event waits its second with walking locked
    EXPECT_EQ(events->runTileId, 1001);
    Run(1.1);
    EXPECT_FALSE(Running());
}

// The unknown key arrives while another event is waiting, so the test also shows that the key and
// the position of the running event are kept.
TEST_F(EventRunTest, UnknownKeyChangesNothing) {
    BuildMap(EventRow(-109, 109, 0, 12, "5"));
    events->ExecuteNewEventNode(-109); // waits 5 s
    ASSERT_TRUE(Running());

    events->ExecuteNewEventNode(4242);

    EXPECT_TRUE(Running());
    EXPECT_EQ(events->runTileId, -109);
    EXPECT_EQ(events->runEventCount, 1);
}

// Both codes move the story to section 1, which replaces the three rows of this event with one
// while it is running. With code 1 the event just ends and the elevator stays at 1. With code 17
// the new row runs as well and sets 3. The 4 from the last old row must not appear in either case.
TEST_F(EventRunTest, ProceedEndsTheEventAndCode17StartsTheNewEntryEvent) {
    struct Case {
        int code;
        int elevatorAfter;
    };
    for (const Case c : {Case{1, 1}, Case{17, 3}}) {
        SCOPED_TRACE(c.code);
        // Section 1 brings a new entry event for map 109.
        WriteOrigin(FlowRow(1, -109, 109, 0, 31, "3"));
        BuildMap(EventRow(-109, 109, 0, 31, "1") + EventRow(-109, 109, 1, c.code, "1") +
                 EventRow(-109, 109, 2, 31, "4"));
        int exits = 0;
        events->SetExitEventCallback([&] { ++exits; });

        events->ExecuteNewEventNode(-109);

        EXPECT_FALSE(Running());
        // One exit even with code 17, where the new entry event runs and ends too.
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(Elevator(), c.elevatorAfter); // the node after the proceed never ran
        EXPECT_EQ(DataManager::LoadData.LastGameSection, 1);
        EXPECT_EQ(CountRows("CurrentEvent", "eventId == -109"), 1); // the old rows replaced by the new one
        EXPECT_EQ(events->eventDic.at(-109)->size(), 1u);           // and reloaded
        // The next case must start from section 0 and the initial elevator state again, or its
        // results could come from this one.
        DataManager::LoadData.LastGameSection = 0;
        events->elevatorState = EventManager::eElevatorStatus::_1_4_;
    }
}

// The event has three slots, but filling stops at the unreadable "soon" in the second. Running it
// sets the elevator to 2 and ends at the empty slot, so the readable third row with 4 is never
// reached.
TEST_F(EventRunTest, BadCommandTextStopsThatEventsLoadingOnly) {
    vz::Log::Capture log;
    BuildMap(maptest::MapTestWorld::ObjRow(1001, 109, 1, 1, 0, 1) + EventRow(-109, 109, 0, 31, "2") +
             EventRow(-109, 109, 1, 12, "soon") + EventRow(-109, 109, 2, 31, "4") +
             EventRow(1001, 0, 0, 31, "3"));

    EXPECT_TRUE(log.Contains({"event -109", "order 1", "\"soon\""}));
    ASSERT_TRUE(events->eventDic.contains(1001)); // the other events still load
    const auto& nodes = *events->eventDic.at(-109);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_TRUE(nodes[0]._gameEvent);
    EXPECT_FALSE(nodes[1]._gameEvent);

    events->ExecuteNewEventNode(-109);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Elevator(), 2);
}

// Each of the three commands names an object that is not on the map. They go on within the start
// call, even the move of code 2, which otherwise waits.
TEST_F(EventRunTest, CommandsNamingAMissingObjectGoOn) {
    vz::Log::Capture log;
    BuildMap(EventRow(-109, 109, 0, 9, "1999:2") + EventRow(-109, 109, 1, 2, "1998:1:1:0.1") +
             EventRow(-109, 109, 2, 28, "1997:0.5:0:1") + EventRow(-109, 109, 3, 31, "3"));

    events->ExecuteNewEventNode(-109);

    EXPECT_FALSE(Running());
    EXPECT_EQ(Elevator(), 3);
    EXPECT_TRUE(log.Contains({"object 1999"}));
    EXPECT_TRUE(log.Contains({"object 1998"}));
}

// The event has a timed wait of 2 s, then a wait of 1 s that ends in a touch. During an interlude
// both are passed over inside the start call.
TEST_F(EventRunTest, WaitsSkipDuringAnInterludeAndOtherwiseWait) {
    BuildMap(EventRow(-109, 109, 0, 12, "2") + EventRow(-109, 109, 1, 22, "1") +
             EventRow(-109, 109, 2, 31, "3"));

    DataManager::LoadData.IsInterlude = true;
    events->ExecuteNewEventNode(-109);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Elevator(), 3);

    DataManager::LoadData.IsInterlude = false;
    // Clears the 3 left by the first run, so the last elevator check can only be met by the
    // second.
    events->elevatorState = EventManager::eElevatorStatus::_1_4_;
    events->ExecuteNewEventNode(-109);
    Run(1.95);
    EXPECT_EQ(events->runEventCount, 1); // still in the timed wait
    // The total is now 3.05 s, just past 2 + 1, so the second wait has run out and the event is
    // held only by the missing touch.
    Run(1.1);
    EXPECT_EQ(events->runEventCount, 2);
    EXPECT_EQ(events->touchState, EventManager::eTouchStatus::Idle);
    EXPECT_TRUE(Running());

    // True means the event took the touch. It resumes within this call and runs through to its
    // end.
    EXPECT_TRUE(events->RouteTouchToEvent()); // the touch the wait asked for
    EXPECT_EQ(events->touchState, EventManager::eTouchStatus::None);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Elevator(), 3);
    EXPECT_FALSE(events->RouteTouchToEvent()); // free walking again
}

} // namespace

namespace {

// Each node asks for the next one from inside its own call. If that request ran the next node
// directly, 200000 calls would be nested, so the manager has to return to a loop between nodes.
TEST(EventChainTest, LongRunsOfInstantNodesKeepAFlatStack) {
    vz::test::TempDir dir; // the end of the event writes the preference records here
    vz::Paths::SetDataDir(dir.path());
    // Declared after the folder and so destroyed before it, which keeps the folder in place while
    // the engine shuts down.
    vz::Engine engine;
    vz::GameObject* holder = vz::GameObject::Create("EventSystem");
    auto* events = holder->AddComponent<EventManager>();
    constexpr int COUNT = 200000; // far deeper than a stack would hold as nested calls
    events->CreateEventNodeClass(7, COUNT);
    int ran = 0;
    for (int i = 0; i < COUNT; ++i) {
        events->SetEventNode(7, i, [events, &ran] {
            // The node moves the count on itself before it asks for the next one.
            ++events->runEventCount;
            ++ran;
            events->AdditionalRunEventNode();
        });
    }
    events->ExecuteNewEventNode(7);
    EXPECT_EQ(ran, COUNT);
    EXPECT_EQ(events->state, EventManager::eStatus::Idle);
    vz::GameObject::Destroy(holder);
}

} // namespace
