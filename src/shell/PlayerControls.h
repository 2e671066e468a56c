#pragma once
// The desktop player's controls of the main scene: keys and the other mouse buttons through the one
// table of PlayerInputMap, skip (Ctrl held) and auto-forward (A) of talks with their indicator, hiding
// the talk window for a look at the scene, a keyboard focus over the open panel's buttons, and the
// help and settings panels. Everything ends in the handlers a tap reaches, with their own guards. In
// another scene (the title) it serves only the panels.
#include <string>
#include <vector>

#include "engine/audio/Speech.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "shell/PlayerInputMap.h"

namespace vz {
class Button;
class CanvasGroup;
class GameObject;
class Text;
} // namespace vz

class PlayerControls : public vz::Component {
public:
    static constexpr double SKIP_STEP_SECONDS = 0.05;
    static constexpr double AUTO_BASE_SECONDS = 1.5;
    static constexpr double AUTO_PER_CHARACTER_SECONDS = 0.03;

    // Scene configuration.
    vz::WeakRef<vz::Text> indicator;
    vz::WeakRef<vz::GameObject> focusFrame;
    vz::WeakRef<vz::GameObject> helpPanel;
    vz::WeakRef<vz::Text> helpText;
    vz::WeakRef<vz::GameObject> settingsPanel;
    vz::WeakRef<vz::Button> helpButton;     // in the in-game menu
    vz::WeakRef<vz::Button> settingsButton; // in the in-game menu

    static PlayerControls* Instance() { return instance_; }
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    PlayerSituation Situation() const;
    void Perform(PlayerAction action);
    /// A touch of the world while the window is hidden only brings it back; true when it was taken.
    bool TakeWorldTap();

    bool Skipping() const { return skipping_; }
    bool AutoForward() const { return auto_; }
    bool Hidden() const { return hidden_; }

    /// Seconds a finished page of `characters` waits before auto-forward turns it.
    static double AutoDelay(int characters, float autoSpeed);

    // The panels (PlayerPanels.cpp).
    void OpenHelp();
    void OpenSettings();
    void ClosePanels();
    bool PanelShown() const;
    void RefreshSettingsTexts();
    void ChangeSetting(const std::string& name, int direction);

    // Self-voicing (PlayerVoice.cpp).
    /// A voice for the game's language is there (false while the engine starts).
    static bool VoiceAvailable();
    void ToggleVoice();

    // The keyboard focus (PlayerFocus.cpp).
    vz::Button* Focused() const { return focused_.Get(); }
    void MoveFocus(PlayerAction direction);
    void PressFocused();

    /// One cell on the grid by the tap's rules; false when the player cannot step there now.
    bool Walk(CellStep step);
    /// Acts on the person or thing in front of the player, as a tap on them would.
    void Interact();

private:
    void HandleKeys();
    bool BacklogScrolledToEnd() const;
    void Forward();
    void AdvanceTalk();
    void OpenMenu();
    void CloseMenu();
    void SetHidden(bool hidden);
    void UpdateIndicator();
    void BindPanels();
    std::vector<vz::Button*> ReachableButtons() const;
    void ShowFocus();
    void SpeakChanges();

    bool skipping_ = false;
    std::string wholePage_; // the page shown whole, read once the talk leaves it
    int wholeLine_ = -1;
    bool skipLatched_ = false; // skip turned on by Tab, until a page never read or the talk's end
    bool auto_ = false;
    bool hidden_ = false;
    bool backlogAtEnd_ = true; // as the last frame left it, before this frame's wheel scrolled
    double lastSkip_ = -1;
    double pageDoneAt_ = -1; // game time the shown page was finished; -1 while none is
    int pageLine_ = -1;
    std::string pageText_;
    std::string indicatorShown_;
    vz::WeakRef<vz::Button> focused_;
    struct HiddenGroup {
        vz::WeakRef<vz::CanvasGroup> group;
        float alpha;
        bool blocksRaycasts;
    };
    std::vector<HiddenGroup> hiddenGroups_; // what hiding changed, to put back
    bool focusShown_ = false;
    int spokenLine_ = -1; // the page and the focus last spoken
    std::string spokenPage_;
    vz::WeakRef<vz::Button> spokenFocus_;
    vz::Speech::State voiceState_ = vz::Speech::State::Idle; // as the settings panel last showed it
    std::string walkKey_; // the walking key pressed in this scene and still held

    inline static PlayerControls* instance_ = nullptr;
};
