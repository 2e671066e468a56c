/*
 * Sends pointer, wheel and key events through InputDispatcher and checks who receives them: a
 * button, a scrolling list, the key state in Input, or the game world behind the UI. A test builds
 * its UI with the fixture's helpers, queues events and dispatches them, then reads click counts,
 * tints, positions or recorded world events. Two coordinate systems meet here: events count y from
 * the top of the 720 pixel high window, while UI boxes and world positions count from the bottom,
 * so window y 700 is 20 in the world.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestKit.h"

namespace vz {
namespace {

class DispatchTest : public test::UiFixture {
protected:
    DispatchTest() {
        // Input is shared by the whole process, so what an earlier test left there is cleared
        // before the callback is set.
        Input::Reset();
        Input::SetWorldPointerCallback([this](const WorldPointerEvent& e) { world.push_back(e); });
    }
    // The callback captures this fixture. Resetting here, before the members are destroyed, keeps
    // it from writing into a world list that no longer exists.
    ~DispatchTest() override { Input::Reset(); }

    /// Queues pointer events in window pixels (origin top left) and dispatches them.
    void Send(std::initializer_list<PointerEvent> events) {
        for (const auto& e : events) {
            queue.pointers.push_back(e);
        }
        // All events of one call are handled in a single dispatch. Nothing is cleared here: the
        // tests rely on Dispatch to empty the queue, or old events would be sent again next time.
        dispatcher.Dispatch(queue, platform);
    }

    // The listener keeps a reference to clicks, so the counter must live as long as the button can
    // be clicked. The box r is relative to the parent and starts at its lower left corner.
    Button* MakeButton(GameObject* parent, const std::string& name, Rect r, int& clicks) {
        RectTransform* rt = MakeBox(parent, name, r);
        rt->gameObject().AddComponent<Image>();
        auto* b = rt->gameObject().AddComponent<Button>();
        b->AddListener([&clicks] { ++clicks; });
        return b;
    }

    InputQueue queue;
    PlatformEvents platform;
    InputDispatcher dispatcher;
    std::vector<WorldPointerEvent> world;
};

using P = PointerPhase;

// A resting mouse shows the hover state of the button under it; a press (or a finger, which only
// moves while pressed) never leaves one behind.
TEST_F(DispatchTest, AButtonUnderAMovingMouseShowsItsHoverState) {
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* b = MakeButton(canvas, "Button", {100, 600, 200, 50}, clicks); // 70 to 120 from the top
    auto* image = b->gameObject().GetComponent<Image>();
    // Send runs only the dispatcher and no engine frame, so the button's Update is called by hand
    // before the tint is read.
    const auto tintAfter = [&](std::initializer_list<PointerEvent> events) {
        Send(events);
        b->Update();
        return image->tint();
    };
    EXPECT_EQ(tintAfter({{P::Move, 150, 90}}), b->highlightedColor);
    EXPECT_EQ(tintAfter({{P::Press, 150, 90}}), b->pressedColor);
    // The press came in an earlier dispatch, so the pressed state has to last from one dispatch to
    // the next.
    EXPECT_EQ(tintAfter({{P::Move, 160, 95}}), b->pressedColor);
    // The pointer is still over the button at (160, 95), yet the hover colour returns only with
    // the next move.
    EXPECT_EQ(tintAfter({{P::Release, 160, 95}}), b->normalColor) << "a tap left a hover behind";
    EXPECT_EQ(tintAfter({{P::Move, 150, 90}}), b->highlightedColor);
    EXPECT_EQ(tintAfter({{P::Move, 600, 400}}), b->normalColor);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DispatchTest, ClickOnlyOnReleaseInsideAndUntakenTouchesReachTheWorld) {
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    int lockedClicks = 0;
    int groupClicks = 0;
    // Lower-left corner (100, 600) in UI units is y = 720 - 600 - 50 = 70 from the top of the window.
    MakeButton(canvas, "Button", {100, 600, 200, 50}, clicks);
    // Buttons that cannot be clicked still take the touch: their cases below expect no click and
    // no world event either.
    MakeButton(canvas, "Locked", {400, 600, 200, 50}, lockedClicks)->interactable = false;
    RectTransform* group = MakeBox(canvas, "Group", {700, 600, 200, 50});
    group->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    // Placed relative to the group, this button covers x 700 to 900, so the tap at (750, 90) meets
    // it.
    MakeButton(&group->gameObject(), "InGroup", {0, 0, 200, 50}, groupClicks);
    // A plain panel takes touches without doing anything: nothing behind it (the world) hears them.
    MakeBox(canvas, "Panel", {0, 0, 300, 200})->gameObject().AddComponent<Image>();

    struct Case {
        const char* name;
        std::vector<PointerEvent> events;
        int clicks;
        std::vector<WorldPointerEvent> world;
    };
    // Whoever gets the press also gets its release. Pressed on the button and let go at (640,
    // 360), the world hears nothing; pressed on the world and let go over the button at (150, 90),
    // the world gets the release at y = 720 - 90 = 630 and the button no click. A release without
    // a press goes by what lies under it.
    const std::vector<Case> cases = {
        {"press and release inside", {{P::Press, 150, 90}, {P::Release, 160, 100}}, 1, {}},
        {"slide out and back in",
         {{P::Press, 150, 90}, {P::Move, 600, 400}, {P::Move, 160, 95}, {P::Release, 160, 95}},
         1,
         {}},
        {"press inside, release outside", {{P::Press, 150, 90}, {P::Release, 640, 360}}, 0, {}},
        {"press outside, release inside",
         {{P::Press, 640, 360}, {P::Release, 150, 90}},
         0,
         {{P::Press, {640, 360}}, {P::Release, {150, 630}}}},
        {"a lone release on the world", {{P::Release, 640, 700}}, 0, {{P::Release, {640, 20}}}},
        {"a lone release on a panel", {{P::Release, 100, 600}}, 0, {}},
        {"a tap on a panel", {{P::Press, 100, 600}, {P::Release, 100, 600}}, 0, {}},
        {"disabled button", {{P::Press, 450, 90}, {P::Release, 450, 90}}, 0, {}},
        {"button in a non-interactable group", {{P::Press, 750, 90}, {P::Release, 750, 90}}, 0, {}},
    };
    for (const Case& c : cases) {
        // The cases share one set of buttons, so the counters and the world list start empty for
        // each.
        clicks = lockedClicks = groupClicks = 0;
        world.clear();
        for (const auto& e : c.events) {
            queue.pointers.push_back(e);
        }
        dispatcher.Dispatch(queue, platform);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(lockedClicks + groupClicks, 0) << c.name;
        // Ends the test on a mismatch, since the loop below indexes both lists with the same i.
        ASSERT_EQ(world.size(), c.world.size()) << c.name;
        for (size_t i = 0; i < world.size(); ++i) {
            EXPECT_EQ(world[i].phase, c.world[i].phase) << c.name;
            EXPECT_EQ(world[i].position, c.world[i].position) << c.name << ": lower-left screen pixels";
        }
    }
}

TEST_F(DispatchTest, WorldHandlerObjectHearsPressAndReleaseUntilItsOwnerDies) {
    struct Surface : Component, IPointerHandler {
        std::vector<Vec2> downs, ups;
        void OnWorldPointerDown(Vec2 p) override { downs.push_back(p); }
        void OnWorldPointerUp(Vec2 p) override { ups.push_back(p); }
    };
    GameObject* map = GameObject::Create("GetTouchPoint");
    auto* surface = map->AddComponent<Surface>();
    // Life ties the registration to the component, which lets Input notice that the handler is
    // gone.
    Input::SetWorldPointerHandler(surface, surface->Life());
    Send({{P::Press, 10, 700}, {P::Release, 12, 710}});
    EXPECT_EQ(surface->downs, (std::vector<Vec2>{{10, 20}}));
    EXPECT_EQ(surface->ups, (std::vector<Vec2>{{12, 10}}));
    // From here on surface may point to a destroyed object, so its lists are not read again; the
    // dispatch below only has to get by without calling it.
    GameObject::Destroy(map);
    Send({{P::Press, 10, 700}, {P::Release, 12, 710}}); // must not touch the dead handler
}

TEST_F(DispatchTest, DraggingAListOfButtonsScrollsItInsteadOfClicking) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* view = MakeBox(canvas, "View", {0, 320, 300, 200}); // top at y = 520, window y 200
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->movementType = MovementType::Clamped;
    // As wide as the view, hung from its top edge and 500 high. The view shows 200 of that, which
    // leaves 300 to scroll.
    RectTransform* content =
        MakeRect(&view->gameObject(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 500});
    scroll->content = content;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        // Row0 lies at the top of the content (450 to 500), Row9 at the bottom (0 to 50).
        MakeButton(&content->gameObject(), "Row" + std::to_string(i), {0, 450.0f - 50 * i, 300, 50}, clicks);
    }
    view->gameObject().AddComponent<Image>();

    // The finger goes from 250 to 190, and all 60 pixels count, including the small first move of
    // 10. The press began on a row, but the drag takes the click away from it.
    Send({{P::Press, 100, 250}, {P::Move, 100, 240}, {P::Move, 100, 190}, {P::Release, 100, 190}});
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, 60) << "the content followed the finger up";

    // Dragging 350 down from position 60 would give -290; Clamped stops at 0, where the normalized
    // position is 1.
    Send({{P::Press, 100, 250}, {P::Move, 100, 600}, {P::Release, 100, 600}});
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, 0) << "clamped at the top";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    queue.wheels.push_back({0, -2}); // two steps towards the user: further down the list
    // The wheel acts on what lies under the pointer, so the pointer is put over the list in the
    // same dispatch. Two steps move it by 80, 40 each.
    queue.pointers.push_back({P::Move, 100, 250});
    dispatcher.Dispatch(queue, platform);
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, 80);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, 300) << "the bottom of the list at the bottom of the view";
    // Raycast takes UI coordinates. With the content moved up by 300, Row9 covers y 320 to 370 at
    // the bottom of the view.
    EXPECT_EQ(UiSystem::Raycast({100, 340})->gameObject().name(), "Row9");
    // The view ends at 520. Without clipping, Row5 would answer at 530.
    EXPECT_EQ(UiSystem::Raycast({100, 530}), nullptr) << "rows scrolled above the view are clipped";

    // Elastic: pulled past the top, the list moves less than the finger and springs back when let go.
    scroll->movementType = MovementType::Elastic;
    scroll->SetContentPosition({0, 0});
    // The release is sent separately, so that the stretched position can be read while the finger
    // still holds the list.
    Send({{P::Press, 100, 250}, {P::Move, 100, 350}});
    const float pulled = scroll->contentPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);
    Send({{P::Release, 100, 350}});
    // Springing back takes time, so the engine runs for one second before the position is checked.
    engine.Run(1.0);
    EXPECT_NEAR(scroll->contentPosition().y, 0, 0.01f);
}

TEST_F(DispatchTest, KeyboardStateKnowsHeldAndJustPressedKeys) {
    queue.keys.push_back({"F12", true});
    dispatcher.Dispatch(queue, platform);
    EXPECT_TRUE(Input::GetKeyDown("F12"));
    // Key names are compared without regard to case.
    EXPECT_TRUE(Input::GetKey("f12"));
    queue.keys.push_back({"F12", true}); // a key repeat
    dispatcher.Dispatch(queue, platform);
    // A second down event for a held key is no new press: GetKeyDown turns false while GetKey
    // stays true.
    EXPECT_FALSE(Input::GetKeyDown("F12"));
    EXPECT_TRUE(Input::GetKey("F12"));
    queue.keys.push_back({"F12", false});
    dispatcher.Dispatch(queue, platform);
    EXPECT_TRUE(Input::GetKeyUp("F12"));
    EXPECT_FALSE(Input::GetKey("F12"));

    int seen = 0;
    // Packs both sizes into one number, 1920 * 10000 + 1080 = 19201080, so one comparison also
    // catches swapped arguments.
    Input::OnScreenResized([&](int w, int h) { seen = w * 10000 + h; });
    platform.resized = WindowSize{1920, 1080};
    // Quitting is only noted as a flag that Input reports; the dispatch itself returns as usual.
    platform.quit = true;
    dispatcher.Dispatch(queue, platform);
    EXPECT_EQ(seen, 19201080);
    EXPECT_EQ(Input::screenHeight(), 1080);
    EXPECT_TRUE(Input::quitRequested());
}

} // namespace
} // namespace vz
