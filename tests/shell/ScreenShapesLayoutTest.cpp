// Every panel of the main scene and of the title on the screens players bring, from 16:9 to portrait
// phones: no shown text or button leaves the screen, no button's label reaches its edge, and the talk
// boxes hold the longest pages the story gives them.
#include "MainSceneTestEnv.h"

#include "dialogue/CreditPanel.h"
#include "dialogue/TalkManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "events/EventManager.h"
#include "events/PresentationCommands.h"
#include "settings/GameConfigController.h"
#include "shell/PlayerControls.h"
#include "state/DBManager.h"
#include "title/StartManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>

using namespace mainscene;

// A named namespace: the folder is built as one unity file.
namespace screenshapes {

// The size of a screen in pixels. Resize hands it to the camera and the UI, and Faults turns it
// into the rectangle from (0,0) that texts and buttons are held against.
struct Shape {
    int width, height;
};
// The ratios run from 2560x1080, about 2.37 to 1, down to 720x1280, about 0.56 to 1. 1080x1920 has
// the ratio of 720x1280 with 1.5 times the pixels on each side, so it tries the scaling, not a new
// shape.
constexpr Shape SHAPES[] = {{1280, 720}, {1280, 800},  {1024, 768}, {1280, 1024},
                            {900, 900},  {2560, 1080}, {720, 1280}, {1080, 1920}};

// Climbs to the root first and appends the names on the way back, so a failure message reads from
// the root down, as in "Root/Panel/Label".
std::string PathOf(const vz::GameObject& o) {
    return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

// An object counts as shown when it is active in the hierarchy and no CanvasGroup on it or above
// it has an alpha of 0.01 or less. Each group is judged by its own alpha. This leaves out panels
// that are active but faded away.
bool Visible(const vz::GameObject& o) {
    if (!o.activeInHierarchy()) {
        return false;
    }
    for (const vz::GameObject* p = &o; p; p = p->parent()) {
        const auto* group = p->GetComponent<vz::CanvasGroup>();
        if (group && group->alpha <= 0.01f) {
            return false;
        }
    }
    return true;
}

// Gives the nearest object above that has a RectMask2D, or null when nothing clips. The search
// starts at the parent, so a mask on the object itself does not count.
const vz::GameObject* ClipOf(const vz::GameObject& o) {
    for (const vz::GameObject* p = o.parent(); p; p = p->parent()) {
        if (p->GetComponent<vz::RectMask2D>()) {
            return p;
        }
    }
    return nullptr;
}

/// The part of its rectangle a text inks, in screen pixels (origin lower left).
vz::Rect InkOf(vz::Text& text) {
    vz::RectTransform* rt = text.rectTransform();
    const vz::Rect box = rt->screenRect();
    // screenRect is in pixels while the preferred sizes are in canvas units, so those are
    // multiplied by the canvas's scale factor before the two are compared.
    const float s = rt->canvas() ? rt->canvas()->scaleFactor() : 1.0f;
    // Wrapped text breaks at the width of its box, so its ink is capped there. Unwrapped text
    // keeps its full width even beyond the box, since that overflow is what the checks have to
    // see.
    const float width =
        text.wrap ? std::min(box.width, text.preferredWidth() * s) : text.preferredWidth() * s;
    // The height of a wrapped text depends on the width it breaks at, which is passed in canvas
    // units and not in pixels. Unwrapped text has no such width and passes -1.
    const float height = text.preferredHeight(text.wrap ? rt->size().x : -1) * s;
    // The alignment's number is read as row * 3 + column. A value of 5 is row 1 and column 2, so
    // fy becomes 0.5 and fx becomes 1: middle height, right side.
    const int a = static_cast<int>(text.alignment);
    const float fx = static_cast<float>(a % 3) / 2;
    const float fy = static_cast<float>(a / 3) / 2; // 0 top, 1 bottom
    // Screen y grows upwards, so the top is counted down from the box's upper edge. A box at y
    // 100, 60 high, with ink 20 high and fy 0.5 gives top 140 and a rectangle from 120 to 140. Ink
    // taller than its box makes the difference negative, and the result then spills over the box
    // as the alignment directs.
    const float top = box.y + box.height - (box.height - height) * fy;
    return {box.x + (box.width - width) * fx, top - height, width, height};
}

// A positive margin shrinks the outer rectangle and a negative one widens it. Callers pass -1 to
// forgive one pixel of rounding and 0 where the inner rectangle must really fit.
bool Inside(const vz::Rect& inner, const vz::Rect& outer, float margin) {
    return inner.x >= outer.x + margin && inner.y >= outer.y + margin &&
           inner.x + inner.width <= outer.x + outer.width - margin &&
           inner.y + inner.height <= outer.y + outer.height - margin;
}

// Wholly outside: a panel slid away, not one cut by the screen's edge.
bool Partly(const vz::Rect& r, const vz::Rect& screen) {
    // True only when the rectangles overlap and r is not whole inside, give or take a pixel. The
    // overlap tests are strict, so a rectangle that merely shares an edge with the screen counts
    // as outside and gives false.
    return r.x < screen.x + screen.width && screen.x < r.x + r.width && r.y < screen.y + screen.height &&
           screen.y < r.y + r.height && !Inside(r, screen, -1);
}

// Button pictures with an icon drawn at their left: where the icon ends, in the button's units.
const std::map<std::string, float> LEFT_ICONS{{"Title/SideStoryButton", 66}, {"Title/TrackButton", 66}};

// Unlike the overlap test in Partly, this one includes equality: two rectangles that share only an
// edge or a corner touch.
bool Touch(const vz::Rect& a, const vz::Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

std::string Describe(const vz::Rect& r) {
    return fmt::format("({:.0f},{:.0f} {:.0f}x{:.0f})", r.x, r.y, r.width, r.height);
}

/// The faults of what the canvases show now.
std::vector<std::string> Faults(const Shape& shape) {
    // The rectangles read below come from the layout, so it is brought up to date first; otherwise
    // text or panels changed since the last layout would be measured at their old places.
    vz::UiSystem::UpdateLayout();
    const vz::Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    std::vector<std::string> faults;
    for (vz::Canvas* canvas : vz::Canvas::All()) {
        // Only active root canvases are walked. A nested canvas is reached through the children of
        // its root, so taking it by itself too would report its faults twice.
        if (!canvas->isActiveAndEnabled() || vz::Canvas::RootOf(canvas->gameObject()) != canvas) {
            continue;
        }
        for (vz::Text* text : canvas->gameObject().GetComponentsInChildren<vz::Text>()) {
            // Skips what a player cannot see: hidden objects, empty texts and texts whose own
            // colour is transparent.
            if (!Visible(text->gameObject()) || text->text().empty() || text->color.a <= 0.01f) {
                continue;
            }
            const vz::Rect ink = InkOf(*text);
            const vz::GameObject* clip = ClipOf(text->gameObject());
            const vz::Rect within = clip ? clip->GetComponent<vz::RectTransform>()->screenRect() : screen;
            // A line half scrolled out of its view is normal, so clipped text is checked only
            // while it is whole in the view. Text wholly off the screen is passed over as well.
            // What gets past this line is either whole on the screen or cut by its edge.
            if ((clip && !Inside(ink, within, -1)) || !(Partly(ink, screen) || Inside(ink, screen, -1))) {
                continue; // scrolled out of its view, or on a panel slid away
            }
            if (Partly(ink, screen)) {
                faults.push_back(fmt::format("text {} \"{}\" leaves the screen: {}",
                                             PathOf(text->gameObject()), text->text().substr(0, 40),
                                             Describe(ink)));
            }
            // A button's centred label keeps clear of its edges, and of a pill's rounded ends by a third
            // of its height.
            const vz::Button* button = text->gameObject().GetComponentInParent<vz::Button>();
            const auto* face = button ? button->gameObject().GetComponent<vz::RectTransform>() : nullptr;
            if (face && text->alignment == vz::TextAnchor::MiddleCenter) {
                const vz::Rect r = face->screenRect();
                // The side margin is at least 6 canvas units, and a third of the height for a
                // button more than twice as wide as high. At scale 1 a 200x60 button gets 20
                // pixels on each side, while a 100x60 one gets 6.
                const float side =
                    std::max(6 * canvas->scaleFactor(), r.width > 2 * r.height ? r.height / 3 : 0);
                // Above and below, the label keeps 12% of the button's height free, but no less
                // than 2 pixels: 7.2 for a height of 60, and 2 instead of 1.92 for a height of 16.
                const float edge = std::max(2.0f, r.height * 0.12f);
                const vz::Rect room{r.x + side, r.y + edge, r.width - 2 * side, r.height - 2 * edge};
                // The margins are already taken off the room, so no further one is passed here.
                if (!Inside(ink, room, 0)) {
                    faults.push_back(fmt::format("text {} \"{}\" {} reaches the edge of its button {}",
                                                 PathOf(text->gameObject()), text->text().substr(0, 40),
                                                 Describe(ink), Describe(r)));
                }
            }
            const auto* picture = face ? face->gameObject().GetComponent<vz::Image>() : nullptr;
            // The icon is looked up by the name of the button's picture, not by the button's name.
            // Without a button or an Image the search result is end(), which skips the check
            // below.
            const auto icon = picture ? LEFT_ICONS.find(picture->sprite()) : LEFT_ICONS.end();
            // The icon's end is stored in canvas units and scaled to pixels: 66 at scale 1.5 lies
            // 99 pixels from the button's left edge. This holds for a label of any alignment, not
            // just a centred one.
            if (icon != LEFT_ICONS.end() &&
                ink.x < face->screenRect().x + icon->second * canvas->scaleFactor()) {
                faults.push_back(fmt::format("text {} \"{}\" lies over the icon of its button",
                                             PathOf(text->gameObject()), text->text().substr(0, 40)));
            }
        }
        for (vz::Button* button : canvas->gameObject().GetComponentsInChildren<vz::Button>()) {
            auto* rect = button->gameObject().GetComponent<vz::RectTransform>();
            // Buttons under a mask are left out because scrolling carries them in and out of their
            // view. Disabled and hidden ones are not held to the screen either.
            if (!button->interactable || !rect || !Visible(button->gameObject()) ||
                ClipOf(button->gameObject())) {
                continue;
            }
            // A panel's close button sits on the panel's frame, whatever the screen's shape.
            const vz::GameObject* frame =
                button->gameObject().parent() ? button->gameObject().parent()->FindChild("Frame") : nullptr;
            // The frame is looked for among the button's siblings, through their common parent.
            // Touching is enough, so a close button may stick out over the frame's corner.
            if (button->gameObject().name() == "CloseButton" && frame && frame->activeInHierarchy() &&
                !Touch(rect->screenRect(), frame->GetComponent<vz::RectTransform>()->screenRect())) {
                faults.push_back(
                    fmt::format("button {} lies away from its panel's frame", PathOf(button->gameObject())));
            }
            // A button wholly off the screen belongs to a panel slid away and is no fault; one cut
            // by the edge is.
            if (Partly(rect->screenRect(), screen)) {
                faults.push_back(fmt::format("button {} leaves the screen: {}", PathOf(button->gameObject()),
                                             Describe(rect->screenRect())));
            }
        }
    }
    return faults;
}

/// The longest page the story gives each talk panel, in the language's column.
std::map<int, std::string> LongestPages(bool chinese) {
    std::map<int, std::string> longest;
    for (const auto& file : std::filesystem::directory_iterator(VZ_SOURCE_DIR "/scenario/sections")) {
        std::ifstream in(file.path());
        for (std::string line; std::getline(in, line);) {
            // Each line of a section file is one JSON row. With exceptions switched off, a line
            // that does not parse gives a discarded value, which is no object and is skipped by
            // the next test.
            const nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
            if (!row.is_object() || row.value("eventType", "") != "Talk") {
                continue;
            }
            const std::string command = row.value("eventCommand", "");
            // The panel number stands between the second and third colon. In "a:b:3:c" the colons
            // are at 1, 3 and 5, so the number is the one character at 4. A missing colon carries
            // npos on to third, and the row is skipped.
            const size_t first = command.find(':');
            const size_t second = first == std::string::npos ? first : command.find(':', first + 1);
            const size_t third = second == std::string::npos ? second : command.find(':', second + 1);
            if (third == std::string::npos) {
                continue;
            }
            const int panel = std::atoi(command.substr(second + 1, third - second - 1).c_str());
            // A row without a Chinese text is measured with its mainText, so it still counts for
            // the Chinese run.
            std::string text = row.value(chinese ? "mainTextCH" : "mainText", row.value("mainText", ""));
            // Pages are separated by "//". For "ab//cde" the first page ends at 2 and the next
            // starts at 4; no separator follows, so end becomes the size, 7, and at becomes 9,
            // which stops the loop. An empty text still gives one empty page.
            for (size_t at = 0; at <= text.size();) {
                const size_t end = std::min(text.find("//", at), text.size());
                const std::string page = text.substr(at, end - at);
                // Length is counted in bytes, and the first of equally long pages is kept.
                // Indexing the map also creates the panel's entry, so a panel that has nothing but
                // empty pages is still opened by WalkMainScene.
                if (page.size() > longest[panel].size()) {
                    longest[panel] = page;
                }
                at = end + 2;
            }
        }
    }
    return longest;
}

// WalkMainScene and WalkTitle open one panel after another in their scene and let Expect measure
// each state. Both end by clearing the world, so the next walk starts without leftover canvases.
class ScreenShapesLayoutTest : public MainSceneTest {
protected:
    // The camera and the UI are each told the screen's size; setting just one would leave the two
    // with different screens.
    void Resize(const Shape& s) {
        vz::Camera::SetScreenSize(s.width, s.height);
        vz::UiSystem::SetScreenSize(s.width, s.height);
    }
    // Reports each fault as a non-fatal failure with its shape, language and state, so one run
    // lists the faults of all screens instead of stopping at the first.
    void Expect(const Shape& s, const std::string& language, const std::string& state) {
        for (const std::string& fault : Faults(s)) {
            ADD_FAILURE() << s.width << "x" << s.height << " " << language << ", " << state << ": " << fault;
        }
    }

    /// Scrolled to its end, the scroll view's lowest text is whole inside its view.
    void ExpectScrollsToItsLastLine(const Shape& s, const std::string& language, const std::string& state,
                                    const std::string& name) {
        const std::vector<vz::ScrollRect*> scrolls = FindScrolls(name);
        ASSERT_FALSE(scrolls.empty()) << name;
        vz::ScrollRect* scroll = scrolls.back();
        // Position 0 is the end of the list. Running on and laying out again lets the content
        // settle there before its rectangles are read.
        scroll->SetVerticalNormalizedPosition(0);
        Run(1.0);
        vz::UiSystem::UpdateLayout();
        vz::Text* lowest = nullptr;
        vz::Rect lowestInk{};
        for (vz::Text* text : scroll->gameObject().GetComponentsInChildren<vz::Text>()) {
            if (!Visible(text->gameObject()) || text->text().empty() || !ClipOf(text->gameObject())) {
                continue;
            }
            const vz::Rect ink = InkOf(*text);
            // Since y grows upwards, the lowest text is the one with the smallest ink.y, whatever
            // the order of the children.
            if (!lowest || ink.y < lowestInk.y) {
                lowest = text;
                lowestInk = ink;
            }
        }
        ASSERT_NE(lowest, nullptr);
        // The clip cannot be null here: the loop above passed over texts that have none.
        const vz::Rect view = ClipOf(lowest->gameObject())->GetComponent<vz::RectTransform>()->screenRect();
        EXPECT_TRUE(Inside(lowestInk, view, -1))
            << s.width << "x" << s.height << " " << language << ", " << state << ": the last line \""
            << lowest->text().substr(lowest->text().rfind('\n') + 1) << "\" " << Describe(lowestInk)
            << " is cut by its view " << Describe(view);
    }
    // Searches all canvases by exact name and skips inactive objects. The result may be empty, so
    // callers test it before they take back().
    static std::vector<vz::ScrollRect*> FindScrolls(const std::string& name) {
        std::vector<vz::ScrollRect*> found;
        for (vz::Canvas* canvas : vz::Canvas::All()) {
            for (vz::ScrollRect* r : canvas->gameObject().GetComponentsInChildren<vz::ScrollRect>()) {
                if (r->gameObject().name() == name && r->gameObject().activeInHierarchy()) {
                    found.push_back(r);
                }
            }
        }
        return found;
    }

    void WalkMainScene(const Shape& s, const std::string& language) {
        StartMainWithFakeEvents([&language] { DataManager::LoadDataOnDLC.Language = language; });
        // Each Run in this walk gives a panel time to appear before it is measured. Measured too
        // soon, a panel still transparent or off the screen would be skipped by Faults, and the
        // check would pass without having looked at it.
        Run(0.1);
        Expect(s, language, "at play");
        // The map's title reads over any wall: its band lies behind the whole title.
        vz::Text* mapTitle = TextAt("MapTitleCanvas/MapTitle");
        vz::GameObject* band = vz::GameObject::Find("MapTitleCanvas/MapTitleBand");
        ASSERT_NE(mapTitle, nullptr);
        ASSERT_TRUE(band && band->activeInHierarchy()) << "no band behind the map title";
        EXPECT_TRUE(Inside(InkOf(*mapTitle), band->GetComponent<vz::RectTransform>()->screenRect(), 0))
            << s.width << "x" << s.height << " " << language << ": the map title \"" << mapTitle->text()
            << "\" runs past its band";
        TalkManager* talk = TalkManager::Instance();
        ASSERT_NE(talk, nullptr);
        // Each panel gets a single page, the longest found for it, and the language picks the
        // column the page comes from.
        for (const auto& [panel, page] : LongestPages(language == "CH")) {
            talk->StartTalk({page}, "ミカ", "「", "」", panel, 0, 0, false, true);
            Run(0.1);
            const std::string state = fmt::format("talk in panel {}", panel);
            Expect(s, language, state);
            vz::Text* text = talk->subtitleText.Get();
            ASSERT_NE(text, nullptr);
            // The box is read from the panel the talk is using now, so this must follow StartTalk
            // and the run after it.
            const vz::Rect box = talk->currentPanel->GetComponent<vz::RectTransform>()->screenRect();
            EXPECT_TRUE(Inside(box, {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}, -1))
                << s.width << "x" << s.height << " " << language << ", " << state
                << ": the box leaves the screen";
            // Faults would pass a page that runs out of its box but stays on the screen, so the
            // ink is held against the box itself, with no slack.
            EXPECT_TRUE(Inside(InkOf(*text), box, 0)) << s.width << "x" << s.height << " " << language << ", "
                                                      << state << ": the page is cut by its box";
        }
        talk->ViewBackLog();
        Run(0.1);
        Expect(s, language, "backlog");
        talk->CloseBackLog();
        talk->ResetTalkPanel();

        util->PushOpenUI();
        Run(0.5);
        Expect(s, language, "menu");
        util->PushOpenSavePanelUI();
        Run(0.5);
        Expect(s, language, "save panel");
        // PushCheckUI and PushOpenUI are each called a second time below, before the floor panel
        // is opened, so that it is not measured with the dialog and the menu still up.
        util->PushCheckUI(0);
        Run(0.3);
        Expect(s, language, "check dialog");
        util->PushCheckUI(0);
        Run(0.5);
        util->PushOpenUI();
        Run(0.5);
        util->OpenSelectFloorPanel(4);
        Run(0.5);
        Expect(s, language, "floor panel");
        if (PlayerControls* controls = PlayerControls::Instance()) {
            controls->OpenSettings();
            Run(0.3);
            Expect(s, language, "player settings");
            controls->OpenHelp();
            Run(0.3);
            Expect(s, language, "key help");
        } else {
            // A plain failure instead of an assertion lets the walk go on to the credits when the
            // controls are missing.
            ADD_FAILURE() << "no player controls";
        }

        // The end of the story's roll: what is on screen when it stops is whole inside its frame.
        RunTitleCall("6");
        // The roll's object may carry the "(Clone)" suffix or the plain name, so the suffixed name
        // is tried first and the plain one when nothing is found.
        const auto rolling = [] {
            const std::vector<vz::ScrollRect*> found = FindScrolls("CreditPanel(Clone)");
            return found.empty() ? FindScrolls("CreditPanel") : found;
        };
        Run(4.0);
        ASSERT_FALSE(rolling().empty()) << "no credits roll";
        vz::GameObject* panel = &rolling().back()->gameObject();
        // Runs half a second past the length of the roll, so the picture measured is the one it
        // stops at.
        Run(CreditPanel::FLOW_SECONDS + 0.5);
        vz::UiSystem::UpdateLayout();
        const vz::GameObject* viewport = panel->FindChild("Viewport");
        ASSERT_NE(viewport, nullptr);
        const vz::Rect view = viewport->GetComponent<vz::RectTransform>()->screenRect();
        for (vz::Graphic* g : panel->GetComponentsInChildren<vz::Graphic>()) {
            // The panel and its viewport are graphics themselves and make up the frame, so they
            // are not measured against it.
            if (&g->gameObject() == viewport || &g->gameObject() == panel || !Visible(g->gameObject()) ||
                g->color.a <= 0.01f) {
                continue;
            }
            auto* text = dynamic_cast<vz::Text*>(g);
            if (text && text->text().empty()) {
                continue;
            }
            // A text is measured by its ink, since its rectangle may be larger than what is drawn;
            // other graphics are measured by their whole rectangle.
            const vz::Rect r =
                text ? InkOf(*text) : g->gameObject().GetComponent<vz::RectTransform>()->screenRect();
            // What has rolled wholly out of the view passes too. Only a graphic that the view's
            // edge cuts is a failure.
            EXPECT_TRUE(Inside(r, view, -1) || !Partly(r, view))
                << s.width << "x" << s.height << " " << language
                << ", end of the roll: " << PathOf(g->gameObject()) << " " << Describe(r)
                << " is cut by the frame " << Describe(view);
        }
        // Faults walks all canvases there are, so those of the main scene must be gone before the
        // title is measured.
        engine.world().Clear();
    }

    void WalkTitle(const Shape& s, const std::string& language) {
        {
            // The inner block ends the life of this DBManager before the title scene is loaded.
            DBManager db; // the story cleared: the side stories and their button are there
            db.WriteGameState(0, 1);
            db.WriteGameState(2, 1);
        }
        ASSERT_TRUE(engine.scenes().LoadScene("Start"));
        // Set between the load and the first step, so that step already runs in the wanted
        // language.
        DataManager::LoadDataOnDLC.Language = language;
        engine.Step(1.0 / 60);
        StartManager* title = StartManager::Instance();
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(CurrentState::GameClear);
        Run(0.5);
        Expect(s, language, "title");
        // Opens a panel, waits until it is in place, measures it and closes it again. The two
        // seconds after closing let it go before the next panel is opened.
        const auto open = [&](const char* state, const std::function<void()>& push, double seconds) {
            push();
            Run(seconds);
            Expect(s, language, state);
            title->PushClosePanel();
            Run(2.0);
        };
        open(
            "load panel", [title] { title->PushOpenLoadPanel(); }, 0.5);
        open(
            "side stories", [title] { title->PushOpenSideStoryPanel(); }, 2.2);
        // Sound mode and the encyclopedia are opened while the side stories are up. The close at
        // the end of open has been called in between, so the side stories are opened anew before
        // each of the two.
        title->PushOpenSideStoryPanel();
        Run(2.2);
        open(
            "sound mode", [title] { title->PushOpenSoundMode(); }, 0.5);
        title->PushOpenSideStoryPanel();
        Run(2.2);
        open(
            "encyclopedia", [title] { title->PushOpenEncyclopedia(); }, 0.5);
        // Works like open, for questions. Each is left through its background and not answered, so
        // the walk can go on with the next one.
        const auto ask = [&](const char* state, const std::function<void()>& question) {
            question();
            Run(1.1);
            Expect(s, language, state);
            title->PushReviewPanelBackground();
            Run(0.6);
        };
        title->PushOpenMenuPanel();
        Run(0.5);
        Expect(s, language, "menu panel");
        ask("language question", [title] { title->ChangeLanguage(); });
        ask("cleared-state question", [title] { title->ClearGame(); });
        GameConfigController::Open();
        Run(0.6);
        Expect(s, language, "display settings");
        if (GameConfigController* screen = GameConfigController::Instance()) {
            screen->OnBtnClose();
        }
        Run(0.6);
        title->PushClosePanel();
        Run(0.5);
        ask("quit question", [title] { title->AskQuit(); });
        title->PushOpneCreditButton();
        Run(1.0);
        Expect(s, language, "credits");
        // This leaves the list scrolled to its end; the fade below is checked in that position.
        ExpectScrollsToItsLastLine(s, language, "credits", "CreditPanel");
        // The line the list goes on with is not cut by the frame: it fades out over the view's lower edge.
        for (vz::ScrollRect* list : FindScrolls("CreditPanel")) {
            vz::GameObject* fade = list->gameObject().FindChild("Fade");
            vz::GameObject* view = list->gameObject().FindChild("Viewport");
            ASSERT_TRUE(fade && view && Visible(*fade)) << "the credits list has no fade";
            const vz::Rect f = fade->GetComponent<vz::RectTransform>()->screenRect();
            const vz::Rect v = view->GetComponent<vz::RectTransform>()->screenRect();
            const float scale = vz::Canvas::RootOf(*fade)->scaleFactor();
            // The fade must lie on the view's lower edge and be as wide as the view, to within a
            // pixel, or part of a cut line would show beside or below it.
            EXPECT_NEAR(f.y, v.y, 1);
            EXPECT_NEAR(f.width, v.width, 1);
            // The least height is 48 canvas units, so in pixels it grows with the screen: 72 at a
            // scale of 1.5.
            EXPECT_GE(f.height, 48 * scale) << "a fade lower than a line";
        }
        engine.world().Clear();
        // This flag is static and outlives the world. Left set, the next main scene would start
        // with the game cleared.
        CurrentState::GameClear = false;
    }
};

// Eight shapes in two languages make sixteen passes, each through the main scene and then the
// title. The size is set before a scene is built, and a failed assertion inside a walk ends only
// that walk.
TEST_F(ScreenShapesLayoutTest, EveryPanelStaysOnScreenAndWholeOnEveryShape) {
    for (const Shape& s : SHAPES) {
        for (const std::string language : {"JP", "CH"}) {
            Resize(s);
            WalkMainScene(s, language);
            WalkTitle(s, language);
        }
    }
    // The screen size and the language belong to the whole process, so they are put back for the
    // tests that run after this one.
    Resize({1280, 720});
    DataManager::LoadDataOnDLC.Language = "JP";
}

} // namespace screenshapes
