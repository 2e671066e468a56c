/*
 * Drives coroutines through an Engine at 60 frames a second and checks on which frame each one
 * goes on. Start runs a task at once up to its first wait; after that it moves on as Step and Run
 * advance the engine. The coroutines write frame numbers, words or counts into locals of the test,
 * which are compared afterwards. Besides the kinds of wait, the cases cover nested tasks and the
 * ways a task can end: by itself, by an exception, through its handle or with its owner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

using namespace vz;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// The coroutine keeps a reference to frames across its wait, so the caller's vector must live
// until the task is done or stopped.
Task Record(std::vector<uint64_t>& frames, double seconds) {
    frames.push_back(Time::frameCount());
    co_await WaitForSeconds{seconds};
    frames.push_back(Time::frameCount());
}
} // namespace

TEST(Task, RunsAtOnceUpToItsFirstWaitThenResumesOnTheFrameTheWaitEnds) {
    Engine engine;
    std::vector<uint64_t> frames;
    engine.tasks().Start(Record(frames, 0.5));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], 0u);
    // 29 frames are one short of the 0.5 s, so the task must still be waiting; the single step
    // after it is frame 30.
    engine.Run(29 * kFrame);
    EXPECT_EQ(frames.size(), 1u);
    engine.Step(kFrame);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], 30u) << "0.5 s at 60 frames a second ends on frame 30";
    EXPECT_EQ(engine.tasks().Count(), 0u);
}

TEST(Task, WaitKindsResumeInTheirPhase) {
    Engine engine;
    std::vector<std::string> log;
    bool flag = false;
    // The closure is kept in a named local because a coroutine lambda reaches its captures through
    // the closure object, which must still exist when the task resumes.
    auto task = [&]() -> Task {
        co_await NextFrame{};
        log.push_back("next:" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        log.push_back("end:" + std::to_string(Time::frameCount()));
        WaitUntil flagSet{[&] { return flag; }};
        co_await flagSet;
        log.push_back("until:" + std::to_string(Time::frameCount()));
        co_await WaitForSecondsRealtime{0.1};
        log.push_back("real:" + std::to_string(Time::frameCount()));
    };
    engine.tasks().Start(task());
    engine.Step(kFrame); // frame 1: next frame, then end of the same frame
    // Frame 2 passes with the flag still false, so the log does not grow.
    engine.Step(kFrame);
    flag = true;
    engine.Step(kFrame);            // frame 3
    engine.clock().SetTimeScale(0); // real-time waits ignore the scale
    // Six frames are 0.1 s of real time, so the wait begun on frame 3 ends on frame 9 even though
    // scaled time stands still.
    engine.Run(6 * kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"next:1", "end:1", "until:3", "real:9"}));
}

TEST(Task, ScaledWaitsStopWithTheTimeScale) {
    Engine engine;
    std::vector<uint64_t> frames;
    engine.tasks().Start(Record(frames, 0.1));
    engine.clock().SetTimeScale(0);
    engine.Run(1.0);
    EXPECT_EQ(frames.size(), 1u);
    engine.clock().SetTimeScale(1);
    // The second spent at scale 0 did not count towards the wait; these 0.1 s of running time are
    // what completes it.
    engine.Run(0.1);
    EXPECT_EQ(frames.size(), 2u);
}

TEST(Task, AwaitingAnotherTaskRunsItToItsEndFirst) {
    Engine engine;
    std::vector<std::string> log;
    // The name is taken by value so that the coroutine has its own copy after the wait, when the
    // caller's temporary may be gone.
    auto inner = [&](std::string name) -> Task {
        log.push_back(name + " start");
        co_await WaitForSeconds{0.1};
        log.push_back(name + " end");
    };
    auto outer = [&]() -> Task {
        co_await inner("a");
        co_await inner("b");
        log.push_back("outer end");
    };
    engine.tasks().Start(outer());
    // Starting the outer task also enters the first inner one within the same call, up to that
    // one's wait.
    EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
    engine.Run(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "b start", "b end", "outer end"}));
}

TEST(Task, ManyInstantAwaitsDoNotGrowTheStack) {
    Engine engine;
    int count = 0;
    auto instant = [&]() -> Task {
        ++count;
        co_return;
    };
    auto outer = [&]() -> Task {
        for (int i = 0; i < 200000; ++i) {
            co_await instant();
        }
    };
    // The inner tasks never wait, so the whole loop ends inside Start and no frame has to run
    // before the check. If each await left a call on the stack, 200000 of them would overflow it.
    engine.tasks().Start(outer());
    EXPECT_EQ(count, 200000);
}

TEST(Task, StopsWhenItsOwnerIsDestroyedEvenFromInsideItself) {
    Engine engine;
    GameObject* o = GameObject::Create("owner");
    int steps = 0;
    auto selfDestroying = [&](GameObject* self) -> Task {
        ++steps;
        co_await NextFrame{};
        ++steps;
        GameObject::Destroy(self);
        ++steps; // runs on until the next wait, as the object is only freed at the end of the frame
        co_await NextFrame{};
        ++steps;
    };
    // Started through the object rather than the engine, which ties the task to the object's life.
    o->StartCoroutine(selfDestroying(o));
    engine.Run(5 * kFrame);
    // One step at the start and two on the first frame; the wait after the destroy is never
    // resumed, so the fourth is not reached.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(engine.tasks().Count(), 0u);
    EXPECT_EQ(GameObject::Find("owner"), nullptr);
}

TEST(Task, AnExceptionEndsOnlyThatTaskAndIsLogged) {
    Engine engine;
    Log::Capture capture;
    bool otherFinished = false;
    auto failing = []() -> Task {
        co_await NextFrame{};
        throw std::runtime_error("broken data");
    };
    auto other = [&]() -> Task {
        co_await WaitForSeconds{0.1};
        otherFinished = true;
    };
    engine.tasks().Start(failing(), "FailingCoroutine");
    engine.tasks().Start(other());
    // The failure comes on the first frame and the other wait ends later, so its completion shows
    // that the exception did not stop the remaining tasks.
    engine.Run(0.2);
    EXPECT_TRUE(otherFinished);
    EXPECT_TRUE(capture.Contains({"FailingCoroutine", "broken data"}));
    EXPECT_EQ(engine.tasks().Count(), 0u);
}

TEST(Task, HandleStopsATask) {
    Engine engine;
    std::vector<uint64_t> frames;
    TaskHandle h = engine.tasks().Start(Record(frames, 0.5));
    EXPECT_TRUE(h.IsRunning());
    h.Stop();
    // Twice the length of the wait, so a task that was still alive would have added its second
    // entry.
    engine.Run(1.0);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(frames.size(), 1u);
}
