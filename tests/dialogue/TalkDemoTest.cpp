/*
 * Plays the TalkDemo scene from loading to its end by stepping frames and pressing the touch
 * panel. The director's `step` tells how far the scene has come: it passes the talks, waits for
 * the backlog to be closed, then rolls the credits and finishes.
 */
#include <gtest/gtest.h>

#include "TalkTestKit.h"
#include "dialogue/TalkDemoDirector.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

using talktest::TalkFixture;

// The developer scene plays through with touches alone: every panel, the backlog, the credits roll.
TEST_F(TalkFixture, TheTalkDemoScenePlaysToItsEnd) {
    {
        // The capture covers loading and the first frame, when scene and prefab data are read.
        vz::Log::Capture capture;
        ASSERT_TRUE(engine.scenes().LoadScene("TalkDemo"));
        engine.Step(1.0 / 60.0);
        for (const std::string& line : capture.Lines()) {
            EXPECT_EQ(line.find(".json"), std::string::npos) << "bad scene or prefab data: " << line;
        }
    }
    auto* director = vz::GameObject::Find("Director")->GetComponent<TalkDemoDirector>();
    auto* touch = vz::GameObject::Find("Backdrop/TouchPanel")->GetComponent<vz::Button>();
    TalkManager* demoTalk = TalkManager::Instance();
    ASSERT_NE(demoTalk, nullptr);

    const int talks = 8;
    // A touch on every tenth frame drives the talks. The limit of 3000 frames, 50 s of engine
    // time, turns a stuck scene into a failure instead of an endless loop.
    for (int frames = 0; director->step <= talks && frames < 3000; ++frames) {
        engine.Step(1.0 / 60.0);
        if (frames % 10 == 0) {
            touch->Press();
        }
    }
    ASSERT_EQ(director->step, talks + 1) << "stuck in the talks";
    EXPECT_EQ(demoTalk->BackLogDic.size(), static_cast<size_t>(talks));
    vz::GameObject* backlog = demoTalk->BackLogCanvas.Get();
    ASSERT_TRUE(backlog->activeSelf());
    // Gives the window a frame to bind its buttons before one is pressed.
    engine.Step(1.0 / 60.0);
    backlog->FindChild("CloseButton")->GetComponent<vz::Button>()->Press();

    engine.Run(1.0);
    EXPECT_EQ(director->step, talks + 2);
    EXPECT_NE(vz::GameObject::Find("CreditsCanvas/CreditPanel"), nullptr);
    // With the second already run, this outlasts the 60 s roll and its 3 s wait, after which the
    // panel is gone.
    engine.Run(64.0);
    EXPECT_EQ(vz::GameObject::Find("CreditsCanvas/CreditPanel"), nullptr);
    EXPECT_EQ(director->step, talks + 3);
    EXPECT_EQ(demoTalk->state, TalkManager::eStatus::Done);
}
