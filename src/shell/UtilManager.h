#pragma once
// The main scene's controller: turns the play position into a running game at start, and runs the
// in-game menu with its save and load panels, the check dialog, the chapter-break save offer, the
// floor selection and the moves to other scenes. Split over UtilManager*.cpp by topic.
#include "db/StorageFailure.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "events/IGameMenu.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vz {
class Animator;
class Button;
class GameObject;
class Text;
} // namespace vz

class UtilManager : public vz::Component, public IGameMenu {
public:
    enum class eUiStatus { Close = 0, OpenSlidePanel = 1, OpenSavePanel = 2, OpenLoadPanel = 3, Running = 4 };
    enum class eCheckStatus { Close = 0, Open = 1, Running = 2 };
    enum class eTitleCallStatus { Normal = 0, Select = 1, TitleCall = 2 };
    enum class eSelectFloorPanelStatus { Close = 0, LeftOpen = 1, RightOpen = 2 };

    static constexpr int SLOT_COUNT = 8;
    static constexpr int AUTO_SAVE_SLOT = 7;
    static constexpr double PANEL_SECONDS = 0.41;
    static constexpr double CHECK_OPEN_SECONDS = 0.21;
    static constexpr double TITLE_CALL_OFFER_SECONDS = 0.5;
    static constexpr double SCENE_FADE_SECONDS = 1.5;
    inline static const char* PLAYER_NAME = "プレイヤー";

    // Start-up configuration.
    bool debug_mode = false;
    bool refresh_DB = false;
    bool show_grid = false;
    bool hide_map_image = false;
    int debug_map_id = 101;
    int debug_map_x = 2;
    int debug_map_y = 2;
    int debug_game_section = 0;
    int debug_player_image = 0;
    int debug_music = -1;

    // Scene objects.
    std::vector<vz::WeakRef<vz::Text>> SavePanelSlotTitle;
    std::vector<vz::WeakRef<vz::Text>> SavePanelSlotDate;
    vz::WeakRef<vz::Animator> UIOpenPanel;
    vz::WeakRef<vz::GameObject> BackColorImage_UIOpenPanel;
    vz::WeakRef<vz::Animator> CheckPanel;
    vz::WeakRef<vz::Text> CheckPanelText;
    vz::WeakRef<vz::GameObject> BackColorImage_CheckPanel;
    vz::WeakRef<vz::GameObject> BackColorImage_TitleCall;
    vz::WeakRef<vz::Animator> SelectFloorPanel;
    vz::WeakRef<vz::Animator> OverallFadeOutImage;
    vz::WeakRef<vz::Animator> ShareButtonMini;

    // The buttons bound to the handlers below.
    vz::WeakRef<vz::Button> menuButton;
    vz::WeakRef<vz::Button> saveButton;
    vz::WeakRef<vz::Button> loadButton;
    /// Back to the title, after the quit question (a desktop game offers it outside the episodes too).
    vz::WeakRef<vz::Button> titleButton;
    std::vector<vz::WeakRef<vz::Button>> slotButtons;
    vz::WeakRef<vz::Button> okButton;
    vz::WeakRef<vz::Button> cancelButton;
    vz::WeakRef<vz::Button> finishTitleCallButton;
    std::vector<vz::WeakRef<vz::Button>> floorButtons;
    vz::WeakRef<vz::Button> transparentButton;
    vz::WeakRef<vz::Button> shareGameButton;

    // Run-time state.
    eUiStatus UiStatus = eUiStatus::Close;
    eCheckStatus CheckStatus = eCheckStatus::Close;
    eTitleCallStatus TitleCallStatus = eTitleCallStatus::Normal;
    eSelectFloorPanelStatus SelectFloorPanelStatus = eSelectFloorPanelStatus::Close;
    std::function<void()> PushOKButtonCallback;
    std::function<void()> PushCancelButtonCallback;
    bool quitGameAsked_ = false;

    static UtilManager* Instance() { return instance_; }
    void Awake() override;
    void OnDestroy() override;
    /// The start-up sequence; binds the buttons first.
    void Start() override;

    // Start-up.
    void StartUp();
    void UpdateSaveSlotText();
    /// The menu's save and load entries and the slot panel's headers say what they are, in the game's
    /// language.
    void ShowMenuButtonLabels();
    vz::Task TapEffect();

    // Menu and panels.
    void PushOpenUI();
    void PushOpenSavePanelUI();
    void PushOpenLoadPanelUI();
    void PushCheckUI(int i);
    void PushOKButton();

    // Saving and the chapter-break offer.
    void SaveMethod(int i, bool autoSaveIsInterlude) override;
    void StartTitleCallSaveMethod() override;
    void StartTapEffect() override { StartCoroutine(TapEffect(), "TapEffect"); }
    void MoveScene(const std::string& scene) override {
        StartCoroutine(MoveSceneCoroutine(scene), "MoveSceneCoroutine");
    }
    void FinishTitleCallSaveMethod();

    // Floor selection, scene moves, sharing.
    void OpenSelectFloorPanel(int i) override;
    void PushSelectFloorPanel(int i);
    vz::Task MoveSceneCoroutine(std::string name);

    // A debug start follows the story and the map moves.
    void FollowDebugSection(int section) override;
    void FollowDebugMap(int mapId) override;
    void PushTransparentButton();
    void PushShareGameButton();

    /// The dialog's question for a purpose in the current language.
    enum class eQuestion { Quit, Save, Load, TitleCallSave, QuitGame };
    /// The window was closed during play: asks in the check dialog; false when it cannot ask now (the
    /// dialog is up already: a second close quits).
    bool AskQuitGame();
    bool QuitGameAsked() const { return quitGameAsked_; }
    static std::string QuestionText(eQuestion question);
    /// The dialog's short text after a save (or a load) that failed, in the current language.
    static std::string FailureText(bool load, eStorageFailure failure);
    /// Save caption "第{chapter}章 {title}".
    static std::string SaveCaption(int chapter, const std::string& mapTitle);
    /// "year/month/day hour:minute" without leading zeros.
    static std::string SaveDate(int year, int month, int day, int hour, int minute);
    /// The date text of the local time now.
    static std::string SaveDateNow();
    /// Floor-panel flag of an elevator state; nullptr outside 0 to 4.
    static const char* FloorPanelFlag(int elevatorState);
    /// Entrance of floor button `button` (0 to 4) on the left or right side; 0 for another button.
    static int FloorEntrance(int button, bool leftSide);

private:
    vz::Task PushOpenUICoroutine();
    vz::Task SwitchPanelCoroutine(bool toSave);
    vz::Task PushCheckUICoroutine(int i);
    vz::Task AskQuitGameCoroutine();
    vz::Task TitleCallOfferCoroutine();
    vz::Task AcceptTitleCallCoroutine();
    vz::Task FinishTitleCallCoroutine();

    void BindButtons();
    void ApplyPlayPosition();
    void PlacePlayer();
    void FitFonts();
    void SetQuestion(eQuestion question);
    void QuitToTitle();
    void SaveIntoSlot(int i);
    void LoadSlot(int i);
    /// SaveMethod's work; the failure when the slot could not be written.
    std::optional<eStorageFailure> WriteSlot(int i, bool autoSaveIsInterlude);
    /// Keeps the check dialog open with `text` in place of the question; OK or cancel closes it.
    void ShowFailure(const std::string& text);
    void AcceptTitleCall();
    void DeclineTitleCall();
    void SetPlayerCanMove(bool allowed);
    void SetBacklogButtonShown(bool shown);
    static void ButtonSE(int number);
    static void SetBool(vz::WeakRef<vz::Animator>& animator, const char* name, bool value);
    static void SetShown(vz::WeakRef<vz::GameObject>& object, bool shown);

    inline static UtilManager* instance_ = nullptr;
};
