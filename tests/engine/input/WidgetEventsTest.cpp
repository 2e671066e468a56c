/*
 * Works Toggle, Dropdown and InputField the way a player does, with taps, text and keys that pass
 * through the input queue and the dispatcher. Tap, Type and Key dispatch at once, so their effect
 * can be checked on the next line, and focus lasts between them: a tap on the field decides where
 * later text goes. Touches that no widget takes are counted as world touches. The input callbacks
 * and the text input backend are global, so the fixture clears them when a test ends.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputDispatcher.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestKit.h"

namespace vz {
namespace {

class WidgetEventsTest : public test::UiFixture {
protected:
    WidgetEventsTest() {
        Input::Reset();
        Input::SetWorldPointerCallback([this](const WorldPointerEvent&) { ++worldTouches; });
        canvas = MakeCanvas("Canvas");
    }
    ~WidgetEventsTest() override {
        // A test's backend refers to that test's locals, so it must not stay installed after the
        // test.
        TextInputFocus::SetBackend({});
        Input::Reset();
    }

    /// A tap at a UI point (canvas units = pixels here, origin lower left).
    void Tap(Vec2 p) {
        // Turns the UI's upward y into the window's downward one. Press and release go into the
        // same dispatch, which makes a complete tap.
        queue.pointers.push_back({PointerPhase::Press, p.x, 720 - p.y});
        queue.pointers.push_back({PointerPhase::Release, p.x, 720 - p.y});
        dispatcher.Dispatch(queue, platform);
    }
    // With composing set, the text is a preview from an input method; without it, the text is
    // final.
    void Type(std::string text, bool composing = false) {
        queue.texts.push_back({std::move(text), composing});
        dispatcher.Dispatch(queue, platform);
    }
    void Key(const char* name) {
        queue.keys.push_back({name, true});
        queue.keys.push_back({name, false});
        dispatcher.Dispatch(queue, platform);
    }

    Text* MakeText(GameObject* parent, const std::string& name) {
        // Stretched over the parent but 16 units narrower, so a field 400 wide has a text 384
        // wide.
        return MakeRect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0})
            ->gameObject()
            .AddComponent<Text>();
    }

    InputField* MakeField(Rect r) {
        RectTransform* rt = MakeBox(canvas, "Field", r);
        rt->gameObject().AddComponent<Image>();
        Text* text = MakeText(&rt->gameObject(), "Text");
        Text* hint = MakeText(&rt->gameObject(), "Placeholder");
        hint->SetText("名前");
        auto* field = rt->gameObject().AddComponent<InputField>();
        field->textComponent = text;
        field->placeholder = hint;
        return field;
    }

    GameObject* canvas = nullptr;
    InputQueue queue;
    PlatformEvents platform;
    InputDispatcher dispatcher;
    // Press and release count separately, so one tap on the world adds 2.
    int worldTouches = 0;
};

TEST_F(WidgetEventsTest, ToggleFlipsAndShowsItsCheckMark) {
    RectTransform* rt = MakeBox(canvas, "Toggle", {100, 100, 40, 40});
    rt->gameObject().AddComponent<Image>();
    RectTransform* mark = MakeBox(&rt->gameObject(), "Checkmark", {5, 5, 30, 30});
    auto* check = mark->gameObject().AddComponent<Image>();
    auto* toggle = rt->gameObject().AddComponent<Toggle>();
    toggle->graphic = check;
    // Sets the starting state before the handler is added, so heard holds nothing but later
    // changes.
    toggle->SetIsOn(false, false);
    std::vector<bool> heard;
    toggle->onValueChanged.push_back([&](bool on) { heard.push_back(on); });

    Tap({120, 120});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->gameObject().activeSelf());
    // The second tap switches it off again, so the call below finds the value already false and
    // heard stays at two entries.
    Tap({120, 120});
    toggle->SetIsOn(false); // no change, no handler
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mark->gameObject().activeSelf());
}

TEST_F(WidgetEventsTest, DropdownOpensSelectsAndClosesOnATapBesideIt) {
    RectTransform* rt = MakeBox(canvas, "Dropdown", {100, 500, 300, 44});
    rt->gameObject().AddComponent<Image>();
    Text* caption = MakeText(&rt->gameObject(), "Label");
    auto* dropdown = rt->gameObject().AddComponent<Dropdown>();
    dropdown->captionText = caption;
    dropdown->options = {"日本語", "简体中文", "English"};
    // The options were assigned directly, so the caption has to be brought up to date by hand; it
    // shows the first one, as the value is 0.
    dropdown->RefreshShownValue();
    std::vector<int> heard;
    dropdown->onValueChanged.push_back([&](int v) { heard.push_back(v); });
    EXPECT_EQ(caption->text(), "日本語");

    Tap({200, 520});
    ASSERT_TRUE(dropdown->IsExpanded());
    // Items are numbered from 0, so this is the third option, English.
    GameObject* item2 = dropdown->listObject()->FindChild("Content/Item 2");
    ASSERT_NE(item2, nullptr);
    // The list was only just created; its rectangles are worked out here, before one of them is
    // read.
    UiSystem::UpdateLayout();
    const Rect r = item2->GetComponent<RectTransform>()->worldRect();
    // The dropdown's lower edge is at y = 500; the extra half unit allows for rounding.
    EXPECT_LT(r.y + r.height, 500.5f) << "the list opens below the dropdown";
    Tap({r.x + r.width / 2, r.y + r.height / 2});
    engine.Step(1.0 / 60); // the closed list is freed at the end of the frame
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "English");
    EXPECT_EQ(heard, (std::vector<int>{2}));

    Tap({200, 520});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({1000, 100}); // beside the list: closes it, selects nothing and does not reach the world
    engine.Step(1.0 / 60);
    EXPECT_FALSE(dropdown->IsExpanded());
    // Still the one entry from the first choice.
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(worldTouches, 0);
}

TEST_F(WidgetEventsTest, InputFieldTakesTypedAndComposedTextWithinItsRules) {
    std::vector<std::pair<bool, Rect>> backend;
    // Records each switching on or off together with the area, so both the number of calls and
    // their order can be checked.
    TextInputFocus::SetBackend([&](bool on, const Rect& area) { backend.emplace_back(on, area); });
    InputField* field = MakeField({100, 600, 400, 50});
    Text* shown = field->textComponent.Get();
    Text* hint = field->placeholder.Get();
    std::vector<std::string> ended;
    field->onEndEdit.push_back([&](const std::string& s) { ended.push_back(s); });

    Type("ignored"); // nothing focused
    EXPECT_EQ(field->text(), "");
    Tap({300, 625});
    ASSERT_TRUE(field->isFocused());
    ASSERT_EQ(backend.size(), 1u);
    EXPECT_TRUE(backend[0].first);
    // The field's top edge is at 600 + 50 in the UI, which is 720 - 650 = 70 from the top of the
    // window.
    EXPECT_EQ(backend[0].second.y, 70) << "the IME window goes by the field (window pixels, top left)";

    Type("Li ");
    Type("wang", true);
    EXPECT_EQ(shown->text(), "Li wang") << "the composition shows at the caret";
    EXPECT_EQ(field->text(), "Li ");
    // The placeholder goes as soon as there is text to show.
    EXPECT_FALSE(hint->gameObject().activeSelf());
    // A new composition replaces the one before, and final text ends it: \"wang\" turns into \"王\"
    // as a preview, then a single \"王\" is stored.
    Type("王", true);
    Type("王");
    EXPECT_EQ(field->text(), "Li 王");
    EXPECT_EQ(field->compositionString(), "");
    // The caret moves by whole characters, not bytes: one step left goes past all of \"王\", and
    // the next character lands before it.
    Key("Left");
    Type("小");
    EXPECT_EQ(field->text(), "Li 小王");
    Key("End");
    // Deletes one whole character, although \"王\" is three bytes in UTF-8.
    Key("Backspace");
    EXPECT_EQ(field->text(), "Li 小");
    // Return ends the editing: focus goes, the handler hears the final text once and the backend
    // is switched off.
    Key("Return");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Li 小"}));
    EXPECT_FALSE(backend.back().first);

    // A limit of 0 means no limit; otherwise it counts characters, not bytes.
    struct Case {
        ContentType type;
        int limit;
        std::vector<std::string> typed;
        const char* expected;
    };
    // Filters work on single characters, and the rest of a piece is kept. \"太郎です\" is cut after
    // two characters because \"山田\" already uses half of the limit of 4. Alphanumeric drops \"-\"
    // and \"中\", which leaves 8 + 6 + 4 = 18. IntegerNumber takes a minus in front only, so
    // \"2-3\" adds 23. The standard type drops line breaks and tabs.
    const Case cases[] = {
        {ContentType::Standard, 4, {"山田", "太郎です"}, "山田太郎"},
        {ContentType::Alphanumeric, 18, {"11010519", "-", "491231", "002X", "中"}, "11010519491231002X"},
        {ContentType::Alphanumeric, 6, {"1234567890"}, "123456"},
        {ContentType::IntegerNumber, 0, {"-1", "2-3", "a"}, "-123"},
        {ContentType::Standard, 0, {"a\nb\tc"}, "abc"},
    };
    for (const Case& c : cases) {
        field->SetText("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // The field lost its focus at the end of the previous case, so each case has to tap it
        // again before typing.
        Tap({300, 625});
        for (const auto& t : c.typed) {
            Type(t);
        }
        EXPECT_EQ(field->text(), c.expected);
        Tap({1000, 100}); // a tap elsewhere ends the editing
        EXPECT_FALSE(field->isFocused());
    }
    // Each case ends with one tap beside the field, which does reach the world, unlike the tap
    // that closes an open dropdown: 5 cases give 10 touches. The taps on the field add none.
    EXPECT_EQ(worldTouches, static_cast<int>(2 * std::size(cases)));
}

} // namespace
} // namespace vz
