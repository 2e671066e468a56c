/*
 * Runs an Engine for set times and checks what tweens, tween sequences and delayed calls have
 * written and how often their callbacks came. The engine's tween manager holds the running tweens
 * and advances them with the frames, so nothing changes between a start and the next Run. Several
 * cases look at what must not happen: a callback from a tween that was replaced or killed, or one
 * whose object is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tweens.h"

using namespace vz;

namespace {
constexpr double kTick = 1.0 / 60.0;
}

TEST(Tween, ValueTweenIsLinearAndCompletesOnceAtTheEnd) {
    Engine engine;
    std::vector<double> values;
    int completed = 0;
    engine.tweens().Value(
        0, 10, 0.5, [&](double v) { values.push_back(v); }, [&] { ++completed; });
    engine.Run(0.25);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 5.0, 1e-6);
    // This goes 0.25 s past the end: the last value must be exactly the target, the completion
    // must come once and the tween must be dropped.
    engine.Run(0.5);
    EXPECT_DOUBLE_EQ(values.back(), 10.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine.tweens().Count(), 0u);
}

TEST(Tween, ANewPositionTweenReplacesTheRunningOneWhoseCompletionNeverComes) {
    Engine engine;
    GameObject* o = GameObject::Create("walker");
    int first = 0;
    int second = 0;
    Tweens::Move(*o, {10, 0, 0}, 1.0, [&] { ++first; });
    engine.Run(0.5);
    // The first move is halfway, at x = 5. If it went on beside the second, it would end at x = 10
    // and raise its own counter.
    Tweens::Move(*o, {0, 4, 0}, 0.5, [&] { ++second; });
    engine.Run(2.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(o->transform().position(), (Vec3{0, 4, 0}));
}

TEST(Tween, LocalMoveFollowsTheParentAndDiesWithItsObject) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({100, 0, 0});
    GameObject* child = GameObject::Create("child", parent);
    int completed = 0;
    Tweens::MoveLocal(*child, {0, -1.4f, -50}, 0.5, [&] { ++completed; });
    engine.Run(0.6);
    // The target is local, so the parent's x of 100 is added to get the world position.
    EXPECT_EQ(child->transform().position(), (Vec3{100, -1.4f, -50}));
    EXPECT_EQ(completed, 1);

    Tweens::Move(*child, {0, 0, 0}, 1.0, [&] { ++completed; });
    // Destroying the parent takes the child with it, so the move ends without its callback and
    // completed stays at 1.
    GameObject::Destroy(parent);
    engine.Run(2.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine.tweens().Count(), 0u);
}

TEST(Tween, RealtimeTweensIgnoreTheTimeScaleAndKillAllStopsEverything) {
    Engine engine;
    engine.clock().SetTimeScale(0);
    int done = 0;
    TweenSpec settings;
    settings.duration = 0.5;
    settings.realtime = true;
    settings.onComplete = [&] { ++done; };
    engine.tweens().Start(settings);
    // Adding 10 instead of 1 tells the callbacks apart: a total of 11 would mean that the scaled
    // tween ran too.
    engine.tweens().Value(0, 1, 0.1, {}, [&] { done += 10; });
    engine.Run(1.0);
    EXPECT_EQ(done, 1);
    engine.tweens().KillAll();
    engine.clock().SetTimeScale(1);
    engine.Run(1.0);
    EXPECT_EQ(done, 1);
}

TEST(Tween, SequenceRunsFadesPausesAndCallbacksInOrder) {
    Engine engine;
    std::vector<std::string> log;
    double alpha = 0;
    TweenSequence seq;
    seq.Append(0.5, [&](double t) { alpha = t; })
        .AppendCallback([&] { log.push_back("shown:" + std::to_string(alpha)); })
        .AppendInterval(1.0)
        .Append(0.5, [&](double t) { alpha = 1 - t; })
        .OnComplete([&] { log.push_back("done"); });
    EXPECT_DOUBLE_EQ(seq.Duration(), 2.0);
    // Build takes the sequence as an rvalue, so seq is not used again after this line.
    engine.tweens().Start(std::move(seq).Build());
    // At 1.0 s the sequence is in its pause, which lasts from 0.5 to 1.5 s; the callback between
    // fade and pause takes no time and already saw alpha at its final 1.
    engine.Run(1.0);
    EXPECT_EQ(alpha, 1.0);
    engine.Run(0.75);
    // 1.75 s is halfway through the fade out. One frame changes alpha by about 0.033, so the
    // tolerance does not hide a frame too many or too few.
    EXPECT_NEAR(alpha, 0.5, 0.02);
    engine.Run(0.5);
    EXPECT_EQ(alpha, 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"shown:1.000000", "done"}));
}

TEST(Invoke, DelayedCallsRunOnceWhenDueAndStopWithTheirOwner) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int ranA = 0;
    int ranB = 0;
    engine.invoker().Invoke(a->Life(), 0.5, [&] { ++ranA; });
    engine.invoker().Invoke(b->Life(), 0.5, [&] { ++ranB; });
    engine.Run(29 * kTick);
    EXPECT_EQ(ranA, 0);
    // b goes one frame before its call is due, while a's call comes on frame 30.
    GameObject::Destroy(b);
    engine.Run(10 * kTick);
    EXPECT_EQ(ranA, 1);
    EXPECT_EQ(ranB, 0);
}
