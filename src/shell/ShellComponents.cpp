/*
 * Makes the shell's components known to the registry by name and adds two sections to the state
 * dump. Registration pairs a type with a name and, where it has fields to fill, a reader that
 * copies them into the new component. The dump sections look up their singletons each time they
 * run, so they can be registered before those objects exist. RegisterShellComponents has to run
 * before anything asks the registry for these names.
 */
#include "shell/ShellComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/CameraFitters.h"
#include "shell/DesktopKeys.h"
#include "shell/GameKernel.h"
#include "shell/MapTouchRelay.h"
#include "shell/NonDestoryManager.h"
#include "shell/NoticeDialog.h"
#include "shell/PlayerControls.h"
#include "shell/PlayerSettings.h"
#include "shell/ScreensRecoder.h"
#include "shell/SplashScreen.h"
#include "shell/UtilManager.h"

namespace {

// Plain values go through the call operator, single references through Ref and lists of references
// through RefList. The strings are lookup names, so renaming a member in the code must leave its
// string alone unless the data changes too.
void ReadUtilManager(UtilManager& u, const vz::FieldReader& r) {
    r("debug_mode", u.debug_mode);
    r("refresh_DB", u.refresh_DB);
    r("show_grid", u.show_grid);
    r("hide_map_image", u.hide_map_image);
    r("debug_map_id", u.debug_map_id);
    r("debug_map_x", u.debug_map_x);
    r("debug_map_y", u.debug_map_y);
    r("debug_game_section", u.debug_game_section);
    r("debug_player_image", u.debug_player_image);
    r("debug_music", u.debug_music);

    // Lists keep slot titles, dates and buttons apart, so entries belonging to one slot are tied
    // together by nothing but their position.
    r.RefList("SavePanelSlotTitle", u.SavePanelSlotTitle);
    r.RefList("SavePanelSlotDate", u.SavePanelSlotDate);
    r.Ref("UIOpenPanel", u.UIOpenPanel);
    r.Ref("BackColorImage_UIOpenPanel", u.BackColorImage_UIOpenPanel);
    r.Ref("CheckPanel", u.CheckPanel);
    r.Ref("CheckPanelText", u.CheckPanelText);
    r.Ref("BackColorImage_CheckPanel", u.BackColorImage_CheckPanel);
    r.Ref("BackColorImage_TitleCall", u.BackColorImage_TitleCall);
    r.Ref("SelectFloorPanel", u.SelectFloorPanel);
    r.Ref("OverallFadeOutImage", u.OverallFadeOutImage);
    r.Ref("ShareButtonMini", u.ShareButtonMini);

    // The buttons arrive as references only; no listener is attached while reading.
    r.Ref("menuButton", u.menuButton);
    r.Ref("saveButton", u.saveButton);
    r.Ref("loadButton", u.loadButton);
    r.Ref("titleButton", u.titleButton);
    r.RefList("slotButtons", u.slotButtons);
    r.Ref("okButton", u.okButton);
    r.Ref("cancelButton", u.cancelButton);
    r.Ref("finishTitleCallButton", u.finishTitleCallButton);
    r.RefList("floorButtons", u.floorButtons);
    r.Ref("transparentButton", u.transparentButton);
    r.Ref("shareGameButton", u.shareGameButton);
}

// Becomes JSON null when no UtilManager exists, which a reader of the dump can tell from a menu
// whose states are all 0.
nlohmann::ordered_json UiSection() {
    const UtilManager* u = UtilManager::Instance();
    if (u == nullptr) {
        return nullptr;
    }
    // The states are written as bare numbers, so reordering one of those enums changes what the
    // dump says without any error here.
    return {{"UiStatus", static_cast<int>(u->UiStatus)},
            {"CheckStatus", static_cast<int>(u->CheckStatus)},
            {"TitleCallStatus", static_cast<int>(u->TitleCallStatus)},
            {"SelectFloorPanelStatus", static_cast<int>(u->SelectFloorPanelStatus)}};
}

// Gathers what PlayerControls reports about itself together with the settings in memory. Like the
// section above, it is null when the singleton is absent.
nlohmann::ordered_json ControlsSection() {
    const PlayerControls* c = PlayerControls::Instance();
    if (c == nullptr) {
        return nullptr;
    }
    const vz::Button* focused = c->Focused();
    // This may be the first use of the settings, in which case it loads them from the file.
    const PlayerSettings& s = PlayerSettings::Current();
    // An empty focus path means that no button has the focus. The settings go through their own
    // JSON text and are parsed again, so they nest as an object, not as a quoted string, and a
    // member added to ToJson shows up here unaided.
    return {{"situation", static_cast<int>(c->Situation())},
            {"skipping", c->Skipping()},
            {"auto", c->AutoForward()},
            {"hidden", c->Hidden()},
            {"focus", focused ? focused->gameObject().Path() : ""},
            {"panel", c->PanelShown()},
            {"settings", nlohmann::ordered_json::parse(s.ToJson())}};
}

} // namespace

// Types registered without a reader, such as GameKernel, take no fields from the data. A new field
// on one of the others stays at its default until its reader names it.
void RegisterShellComponents() {
    vz::ComponentRegistry::Register<UtilManager>("UtilManager", ReadUtilManager);
    vz::ComponentRegistry::Register<MapTouchRelay>("MapTouchRelay");
    vz::ComponentRegistry::Register<PlayerControls>("PlayerControls",
                                                    [](PlayerControls& c, const vz::FieldReader& r) {
                                                        // These are the references that BindPanels and the
                                                        // panel methods check for null before use, so a
                                                        // scene may leave out a panel or a button.
                                                        r.Ref("indicator", c.indicator);
                                                        r.Ref("focusFrame", c.focusFrame);
                                                        r.Ref("helpPanel", c.helpPanel);
                                                        r.Ref("helpText", c.helpText);
                                                        r.Ref("settingsPanel", c.settingsPanel);
                                                        r.Ref("helpButton", c.helpButton);
                                                        r.Ref("settingsButton", c.settingsButton);
                                                    });
    // This one does its own registration, so its name and fields are not listed here.
    NoticeDialog::Register();
    vz::ComponentRegistry::Register<GameKernel>("GameKernel");
    vz::ComponentRegistry::Register<SplashScreen>("SplashScreen",
                                                  [](SplashScreen& s, const vz::FieldReader& r) {
                                                      // The image is a reference to another object, while
                                                      // the three below are plain values and so use the
                                                      // call operator.
                                                      r.Ref("LoadingImage", s.LoadingImage);
                                                      r("splash0", s.splash0);
                                                      r("splash1", s.splash1);
                                                      r("duration", s.duration);
                                                  });
    vz::ComponentRegistry::Register<NonDestoryManager>(
        "NonDestoryManager", [](NonDestoryManager& m, const vz::FieldReader& r) { r("fontCH", m.fontCH); });
    vz::ComponentRegistry::Register<CameraAspectComponents>(
        "CameraAspectComponents", [](CameraAspectComponents& c, const vz::FieldReader& r) {
            r("_sizeH", c._sizeH);
            r("_sizeW", c._sizeW);
        });
    vz::ComponentRegistry::Register<CameraAspectComponents2>(
        "CameraAspectComponents2", [](CameraAspectComponents2& c, const vz::FieldReader& r) {
            r("MaxDesignHeight", c.MaxDesignHeight);
            r("MaxDesignWidth", c.MaxDesignWidth);
            r("DesignRatioW", c.DesignRatioW);
            r("DesignRatioH", c.DesignRatioH);
            r("DefaultOrthographicSize", c.DefaultOrthographicSize);
        });
    vz::ComponentRegistry::Register<ScreensRecoder>("ScreensRecoder",
                                                    [](ScreensRecoder& s, const vz::FieldReader& r) {
                                                        // The folder, the file stamp, the recording flag and
                                                        // the frame counter are not read. The folder
                                                        // therefore starts empty, and Awake fills in the
                                                        // default one.
                                                        r("screenCaptureKeys", s.screenCaptureKeys);
                                                        r("keyModifiers", s.keyModifiers);
                                                        r("minimumWidth", s.minimumWidth);
                                                        r("minimumHeight", s.minimumHeight);
                                                        r("endFrameno", s.endFrameno);
                                                    });
    vz::ComponentRegistry::Register<DesktopKeys>("DesktopKeys");
    // The functions themselves are passed, not their results, so each dump shows the state at that
    // moment and not the state at registration.
    vz::StateDump::Register("ui", UiSection);
    vz::StateDump::Register("controls", ControlsSection);
}
