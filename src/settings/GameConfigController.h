#pragma once
// The display settings screen: a resolution list, a full-screen switch, confirm and close. It edits a
// copy of the configuration in force; confirm stores and applies it, close discards it.
//
// To open it from a scene: GameConfigController::Open() (it instantiates "Prefabs/UI/GameConfig"
// when the scene holds none), or a GameConfigButton component on a button.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/render/Display.h"
#include "engine/scene/Component.h"
#include "settings/GameConfig.h"

namespace vz {
class Animator;
class Button;
class Dropdown;
class GameObject;
class Toggle;
} // namespace vz

/// The options of the resolution list for a largest screen size and a configuration.
struct ResolutionList {
    std::vector<std::string> labels;
    std::map<int, int> resIdDictionary; // option key (position − 1) → resolution code
    int selected = 0;                   // list position
};

class GameConfigController : public vz::Component {
public:
    static constexpr const char* PREFAB = "Prefabs/UI/GameConfig";

    vz::WeakRef<vz::Animator> RootAnimator;
    vz::WeakRef<vz::GameObject> Root;
    vz::WeakRef<vz::Dropdown> DrpResolution;
    vz::WeakRef<vz::Toggle> TglFullScreen;
    vz::WeakRef<vz::Button> BtnConfirm;
    vz::WeakRef<vz::Button> BtnClose;

    std::map<int, int> resIdDictionary;
    GameConfig mGameConfig;
    bool isEntered = false;

    /// The screen of the current scene, or null.
    static GameConfigController* Instance() { return instance_; }
    /// Opens the screen on the configuration in force, creating it from its prefab when needed;
    /// null when the prefab cannot be made.
    static GameConfigController* Open();

    void EnterUI(const GameConfig& tConfig);
    void ExitUI();
    void OnBtnConfirm();
    void OnBtnClose();
    void OnFullScreenToggleChanged(bool arg0);
    void OnResolutionChanged(int arg0);

    /// The largest of the display's modes.
    static vz::Display::Size GetScreenMaxRes();
    static ResolutionList BuildResolutionList(vz::Display::Size max, const GameConfig& config);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RefreshResolutionUI();

    inline static GameConfigController* instance_ = nullptr;
};

/// Opens the settings screen when its button is pressed.
class GameConfigButton : public vz::Component {
public:
    vz::WeakRef<vz::Button> button;
    void Start() override;
};
