// The presentation objects of the built main scene: every one the event commands drive is bound, and
// each animator knows the parameter names the commands set on it.
#include "MainSceneTestEnv.h"

#include "dialogue/TalkManager.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "events/EventManager.h"
#include "events/MapCommands.h"
#include "events/PresentationCommands.h"
#include "state/DBManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace mainscene;

namespace {

// An animator on an object that never woke has only the path it was given.
std::shared_ptr<const vz::AnimatorController> ControllerOf(const vz::Animator& animator) {
    // The path set on the running animator wins; the field is the fallback. The result can be null
    // for a path that does not load, so callers check it before reading the parameters.
    return vz::AnimatorController::Load(animator.controllerPath().empty() ? animator.controllerField
                                                                          : animator.controllerPath());
}

// A missing parameter is not an error to the animator: the effect would silently show nothing.
void ExpectParameters(const char* field, const vz::WeakRef<vz::Animator>& ref,
                      const std::vector<std::string>& names) {
    // An unbound reference gives null here. The ASSERT checks leave only this helper, not the
    // calling test, so one broken field is reported by name and the remaining fields are still
    // checked.
    vz::Animator* animator = ref.Get();
    ASSERT_NE(animator, nullptr) << field;
    const auto controller = ControllerOf(*animator);
    ASSERT_NE(controller, nullptr) << field << ": " << animator->controllerField;
    // Names are looked up exactly, case and underscores included. EXPECT keeps the loop going, so
    // one run lists every name the controller lacks.
    for (const std::string& name : names) {
        EXPECT_TRUE(controller->parameters.count(name)) << field << " has no parameter " << name;
    }
}

// Proves that a prefab path can be instantiated, then destroys the copy so that it does not linger
// in the scene under test.
void ExpectPrefab(const std::string& path) {
    vz::GameObject* object = vz::Resources::Instantiate(path);
    EXPECT_NE(object, nullptr) << path;
    if (object) {
        vz::GameObject::Destroy(object);
    }
}

// Walks the references the event manager holds after a new game has started. When a command begins
// to use another parameter or object, its name belongs in these lists, since a missing parameter
// raises no error at run time.
TEST_F(MainSceneTest, EveryPresentationObjectIsBoundAndAnswersTheNamesTheCommandsUse) {
    StartMain([] { CurrentState::IsNewGame = true; });
    EventManager* manager = EventManager::Instance();
    ASSERT_NE(manager, nullptr);

    ExpectParameters("stagingObj", manager->stagingObj,
                     {"FadeOut_Black", "FadeOut_Black2", "SlideOut_Black", "SlideOut_Black2", "FadeOut_White",
                      "FadeOut_White2", "SlideOut_White", "SlideOut_White2", "FadeOut_Black_Tick",
                      "Moment_Black", "FadeOut_Half", "FadeOut_Half2", "MapMove", "MapMove2",
                      "FadeOut_Black2_Tick1", "FadeOut_Black2_Tick2", "FadeOut_Black_mHalf",
                      "FadeOut_Black_mHalf2", "Moment_White"});
    ExpectParameters(
        "effectObj", manager->effectObj,
        {"fragrance", "half_black", "half_black_and_return", "half_black_add", "burning", "flashing"});
    ExpectParameters("flashTextObj", manager->flashTextObj, {"FlashText", "Return"});
    ExpectParameters("timeleapEffectObj", manager->timeleapEffectObj, {"time_leap", "time_leap2"});
    ExpectParameters("SolidPlayerScreen", manager->SolidPlayerScreen, {"Black", "White"});
    ExpectParameters("titleCallAnim", manager->titleCallAnim, {"FadeinLetter", "FadeinLetter2"});
    ExpectParameters("LogoImage", manager->LogoImage, {"rivers"});
    ExpectParameters("LogoImage_mini", manager->LogoImage_mini, {"view"});
    ExpectParameters("dateText", manager->dateText, {"DateText"});

    // Checked again although the list above covered this field: a failed ASSERT in the helper does
    // not stop this test, and the next line follows the pointer.
    ASSERT_NE(manager->effectObj.Get(), nullptr);
    EXPECT_NE(manager->effectObj.Get()->gameObject().FindChild("fragranceImage"), nullptr);
    EXPECT_NE(manager->effectObjImage.Get(), nullptr);
    EXPECT_NE(manager->titlecallChapter.Get(), nullptr);
    EXPECT_NE(manager->titlecallSubTitle.Get(), nullptr);
    EXPECT_NE(manager->titlecallEnd.Get(), nullptr);
    EXPECT_NE(manager->titleCallOverlay.Get(), nullptr);
    EXPECT_NE(manager->creditParent.Get(), nullptr);
    ASSERT_NE(manager->dateText.Get(), nullptr);
    EXPECT_NE(manager->dateText.Get()->gameObject().GetComponentInChildren<vz::Text>(true), nullptr);
    vz::Text* chapter = manager->startChapter.Get();
    ASSERT_NE(chapter, nullptr);
    EXPECT_NE(chapter->gameObject().FindChild("LineImage"), nullptr);
    // The manager holds this caption as a text, so its animator has to be fetched from the same
    // object and checked by hand instead of through the helper.
    auto* chapterAnimator = chapter->gameObject().GetComponent<vz::Animator>();
    ASSERT_NE(chapterAnimator, nullptr);
    const auto chapterController = ControllerOf(*chapterAnimator);
    ASSERT_NE(chapterController, nullptr);
    EXPECT_TRUE(chapterController->parameters.count("ViewChapter"));

    // The plain screen is a sprite the second camera draws (the code colours its sprite).
    vz::Camera* sub = manager->subCamera.Get();
    ASSERT_NE(sub, nullptr);
    vz::GameObject& solid = manager->SolidPlayerScreen.Get()->gameObject();
    EXPECT_NE(solid.GetComponent<vz::SpriteRenderer>(), nullptr);
    // A camera draws an object when its culling mask contains the bit of the object's layer; a
    // zero result would mean that the second camera skips the plain screen.
    EXPECT_NE(sub->cullingMask & vz::Layers::Mask(solid.layer()), 0u);

    ASSERT_EQ(manager->WallImage.size(), 4u);
    // The entries are prefab paths, not objects, so a wrong one would show up only when a command
    // tries to create the wall.
    for (const std::string& wall : manager->WallImage) {
        ExpectPrefab(wall);
    }
    ExpectPrefab(manager->kyomeiEffectObj);
    ExpectPrefab(manager->CreditPanelPref);
}

} // namespace

namespace {

// The story's chapter breaks show one caption at a time, the card over its band.
TEST_F(MainSceneTest, EveryChapterBreakShowsOneCaptionAndItsCardOverTheBand) {
    for (const int section : {5, 12}) {
        SCOPED_TRACE(section);
        StartMain([section] {
            DataManager::LoadData.IsInterlude = true; // the entry event runs, as after a slot load
            DataManager::LoadData.LastGameSection = section;
            DataManager::LoadData.LastMapId = 109;
            // An interlude start expects the section's event and object rows to be in the database
            // already, so they are installed for the same section number that was stored above.
            DBManager rows;
            rows.InstallSectionEventRows(section);
            rows.InstallSectionMapObjRows();
        });
        EventManager* manager = EventManager::Instance();
        ASSERT_NE(manager, nullptr);
        bool carded = false;
        // 600 frames of 1/60 s are ten seconds of play. The captions are examined after each
        // frame, because an overlap may last for just a few of them.
        for (int frame = 0; frame < 60 * 10; ++frame) {
            Run(1.0 / 60);
            // Every 30th frame is a tap each half second, 20 in all, so that dialogue waiting for
            // the player does not hold the event up before the card.
            if (frame % 30 == 0 && TalkManager::Instance()) {
                TalkManager::Instance()->NextTextForTouchPanel(); // a player reading on
            }
            const auto shown = [](vz::GameObject* o) { return o && o->activeInHierarchy(); };
            const bool banner = manager->startChapter.Get() && shown(&manager->startChapter->gameObject());
            const bool card =
                manager->titlecallChapter.Get() && shown(&manager->titlecallChapter->gameObject());
            // The time in the message is derived from the frame: a failure at frame 90 reads as
            // 1.5 s.
            ASSERT_FALSE(banner && card) << "two chapter captions at " << frame / 60.0 << " s";
            if (card) {
                carded = true;
                ASSERT_TRUE(shown(manager->titleCallOverlay.Get())) << "a card without its band";
            }
        }
        // Without this, a run in which no card appears would pass, because the band is checked
        // only while a card is shown.
        EXPECT_TRUE(carded);
        // Empties the world so that the next section does not find objects of this one.
        engine.world().Clear();
    }
}

// Texts the design gives in one form for both languages read in the player's own: the empty slots and
// the epilogue's card heading.
TEST_F(MainSceneTest, EmptySlotsAndTheEpilogueHeadingReadInTheChosenLanguage) {
    for (const auto& [language, empty, heading] :
         {std::tuple{"JP", "データなし", "後日談"}, std::tuple{"CH", "无内容", "后记"}}) {
        SCOPED_TRACE(language);
        // The init capture gives the lambda its own string; C++17 does not let a lambda capture a
        // structured binding by name.
        StartMain([language = std::string(language)] { DataManager::LoadDataOnDLC.Language = language; });
        EXPECT_EQ(SlotLabel(3, "Title"), empty);
        // The expected heading is not part of this argument: with 9 before the colon it is
        // supplied by the program, in the chosen language.
        RunTitleCall("9:<size=40>灯台</size>");
        Run(0.5);
        EventManager* manager = EventManager::Instance();
        ASSERT_NE(manager->titlecallChapter.Get(), nullptr);
        EXPECT_EQ(manager->titlecallChapter->text(), heading);
        engine.world().Clear();
    }
    // The language is static data that outlives the fixture, so it is put back for the tests that
    // follow.
    DataManager::LoadDataOnDLC.Language = "JP";
}

TEST_F(MainSceneTest, MapTitleAndSlotCaptionsUseTheFaceOfTheLanguage) {
    for (const auto& [language, face] :
         {std::pair{"JP", "Noto Sans CJK JP"}, std::pair{"CH", "Noto Sans CJK SC"}}) {
        SCOPED_TRACE(language);
        StartMain([language = std::string(language)] { DataManager::LoadDataOnDLC.Language = language; });
        DataManager::LoadDataOnDLC.Language = language; // as chosen, whatever the device says
        vz::GameObject* title = vz::GameObject::Find("MapTitleCanvas/MapTitle");
        // A title that was not found enters the list as null, so the check in the loop reports it
        // instead of the lookup crashing. One slot title and one slot date stand for the slot
        // captions.
        for (vz::Text* text : {title ? title->GetComponent<vz::Text>() : nullptr,
                               util->SavePanelSlotTitle[0].Get(), util->SavePanelSlotDate[7].Get()}) {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->FamilyName(), face) << text->gameObject().name();
        }
        engine.world().Clear();
    }
    DataManager::LoadDataOnDLC.Language = "JP";
}

} // namespace

namespace {

TEST_F(MainSceneTest, MapImageCommandShowsTheConfiguredPartsAndTakesThemAway) {
    StartMain();
    EventManager* manager = EventManager::Instance();
    ASSERT_NE(manager, nullptr);
    constexpr int SHOW = 4242;
    constexpr int REMOVE = 4243;
    // The node is created with room for three commands, which are then filled in at positions 0 to
    // 2; the count and the positions must agree.
    manager->CreateEventNodeClass(SHOW, 3);
    AddChangeMapImageSetEvent(*manager, SHOW, 0, 1);
    AddChangeMapImageSetEvent(*manager, SHOW, 1, 2);
    AddChangeMapImageSetEvent(*manager, SHOW, 2, 0); // the extra map picture: not configured
    manager->CreateEventNodeClass(REMOVE, 1);
    AddChangeMapImageSetEvent(*manager, REMOVE, 0, 10);

    // Has to exist before the event runs, or the message about the template would be missed.
    vz::Log::Capture capture;
    manager->ExecuteNewEventNode(SHOW);
    EXPECT_EQ(manager->state, EventManager::eStatus::Idle); // every value goes straight on
    const auto parts = vz::GameObject::FindGameObjectsWithTag("mapParts");
    // Three commands leave two parts: the value 0 adds none and logs a line instead.
    ASSERT_EQ(parts.size(), 2u);
    for (vz::GameObject* part : parts) {
        const auto* picture = part->GetComponent<vz::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        // The sprite name is relative to the assets folder and has no extension, so both are added
        // to find the picture on disk.
        EXPECT_TRUE(
            std::filesystem::exists(std::string(VZ_BINARY_DIR) + "/assets/" + picture->sprite() + ".png"))
            << picture->sprite();
    }
    EXPECT_TRUE(capture.Contains({"template 36 is not configured"}));

    manager->ExecuteNewEventNode(REMOVE);
    // One frame passes before the lookup, so that the removal has taken effect.
    engine.Step(1.0 / 60);
    EXPECT_TRUE(vz::GameObject::FindGameObjectsWithTag("mapParts").empty());
}

} // namespace
