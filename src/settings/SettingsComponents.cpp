/*
 * Connects the settings module to the rest of the game. RegisterSettingsComponents installs the
 * component types with readers for their scene fields, two state-dump sections, a boot loader and
 * the full-screen key action; it neither reads the configuration nor touches the window itself.
 * That happens when the boot loader runs, which also creates the manager. SaveDisplayConfigOnQuit
 * belongs at the other end of the run.
 */
#include "settings/SettingsComponents.h"

#include "dialogue/TalkManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/StateDump.h"
#include "engine/render/Display.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "settings/GameConfigController.h"
#include "settings/GameConfigMgr.h"
#include "settings/LocalizeTextCom.h"
#include "shell/DesktopKeys.h"
#include "shell/GameKernel.h"
#include "state/DataManager.h"
#include "state/LanguageFont.h"

namespace {

nlohmann::ordered_json DisplaySection() {
    nlohmann::ordered_json j;
    // Exists is asked first because Instance would create the manager, and a dump should not
    // change what it reports on. Without a manager the defaults are shown.
    const GameConfig config = GameConfigMgr::Exists() ? GameConfigMgr::Instance().gameConfig : GameConfig{};
    j["GameConfig"] = {{"FullScreenResolution", config.FullScreenResolution},
                       {"WindowScreenResolution", config.WindowScreenResolution},
                       {"FullScreen", config.FullScreen}};
    // These come from the window itself, so they can differ from the configuration above, for
    // example when −1 is stored and names no size.
    const vz::Display::Size window = vz::Display::WindowSize();
    j["width"] = window.width;
    j["height"] = window.height;
    j["fullScreen"] = vz::Display::IsFullScreen();
    return j;
}

nlohmann::ordered_json LanguageSection() {
    // The language's font is the fallback; when the talk box has its subtitle text, the font that
    // widget really uses is reported instead.
    std::string face = LanguageFont::ForCurrentLanguage();
    if (const TalkManager* talk = TalkManager::Instance()) {
        if (const vz::Text* text = talk->subtitleText.Get()) {
            face = text->FamilyName();
        }
    }
    return {{"Language", DataManager::LoadDataOnDLC.Language}, {"talkFont", face}};
}

} // namespace

void RegisterSettingsComponents() {
    using vz::ComponentRegistry;
    using vz::FieldReader;
    // No field reader: the manager takes its values from the configuration file and not from a
    // scene.
    ComponentRegistry::Register<GameConfigMgr>("GameConfigMgr");
    ComponentRegistry::Register<GameConfigController>("GameConfigController",
                                                      [](GameConfigController& c, const FieldReader& r) {
                                                          // The quoted names are the keys looked up in the
                                                          // scene data, so renaming one means changing the
                                                          // scenes too. Ref links another object or component,
                                                          // while the plain r(...) calls further down read
                                                          // values.
                                                          r.Ref("RootAnimator", c.RootAnimator);
                                                          r.Ref("Root", c.Root);
                                                          r.Ref("DrpResolution", c.DrpResolution);
                                                          r.Ref("TglFullScreen", c.TglFullScreen);
                                                          r.Ref("BtnConfirm", c.BtnConfirm);
                                                          r.Ref("BtnClose", c.BtnClose);
                                                      });
    ComponentRegistry::Register<GameConfigButton>(
        "GameConfigButton", [](GameConfigButton& b, const FieldReader& r) { r.Ref("button", b.button); });
    ComponentRegistry::Register<LocalizeTextCom>("LocalizeTextCom",
                                                 [](LocalizeTextCom& l, const FieldReader& r) {
                                                     r("CHText", l.CHText);
                                                     r("ChangeFont", l.ChangeFont);
                                                     r("ChangeSPFont", l.ChangeSPFont);
                                                     r("ChangeFontSize", l.ChangeFontSize);
                                                     r("SPFont", l.SPFont);
                                                 });
    ComponentRegistry::Register<LocalizeImage>(
        "LocalizeImage", [](LocalizeImage& l, const FieldReader& r) { r("CHSprite", l.CHSprite); });
    ComponentRegistry::Register<FontSizeWithTextCom>("FontSizeWithTextCom",
                                                     [](FontSizeWithTextCom& f, const FieldReader& r) {
                                                         r("IsTextWindow", f.IsTextWindow);
                                                         r("IsMonologueTextWindow", f.IsMonologueTextWindow);
                                                     });

    // The functions are handed over, not their results, so a dump shows the values of its own
    // moment.
    vz::StateDump::Register("display", DisplaySection);
    vz::StateDump::Register("language", LanguageSection);

    // Keeps a repeated registration from loading the configuration twice. It also drops loaders
    // added earlier by others, so those have to be added after this call.
    GameKernel::ClearFrameworkLoaders();
    GameKernel::AddFrameworkLoader([] {
        GameConfigMgr& mgr = GameConfigMgr::Instance();
        // Loading comes first, since ApplyConfig works from gameConfig.
        mgr.LoadConfig();
        mgr.ApplyConfig();
    });
    // The manager is fetched at the key press, so no pointer to it is kept in the action table.
    DesktopKeys::SetAction(DesktopActions::TOGGLE_FULL_SCREEN,
                           [] { GameConfigMgr::Instance().ToggleFullScreen(); });
}

void SaveDisplayConfigOnQuit() {
    // Without this test, quitting before the boot loader ran would create a manager holding the
    // defaults and write them over the player's file.
    if (GameConfigMgr::Exists()) {
        GameConfigMgr::Instance().SaveConfig();
    }
}
