#pragma once
// The title scene's controller: the start sequence, the panel state machine, new game and slot loads,
// the side-story catalogue, the sound mode, the encyclopedia, the two-button dialog and the small menu
// actions. Split over StartManager*.cpp by topic.
#include "engine/core/Lifetime.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace vz {
class Animator;
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Text;
} // namespace vz

class StartManager : public vz::Component {
public:
    enum class eUiStatus {
        Close = 0,
        OpenLoadPanel = 1,
        OpenMenuPanel = 2,
        OpenSideStoryPanel = 3,
        OpenEncyclopedia = 4,
        OpenSoundMode = 5,
        Running = 8
    };
    // Quit is this build's own question: Escape on the idle title asks before the window closes.
    enum class eRevStatus { Close = 0, GameClear = 4, Language = 5, ChackEncyclopedia = 7, Quit = 8 };

    static constexpr int SLOT_COUNT = 8;
    static constexpr int TITLE_MUSIC = 3;
    static constexpr double PANEL_SECONDS = 0.41;
    static constexpr double SIDE_STORY_OPEN_SECONDS = 2.0;
    static constexpr double SIDE_STORY_CLOSE_SECONDS = 1.7;
    static constexpr double SUB_PANEL_SECONDS = 0.35;
    static constexpr double DIALOG_SECONDS = 1.0;
    static constexpr double SCENE_FADE_SECONDS = 2.5;
    static constexpr int RETURN_LAYOUT_FRAMES = 5;
    inline static const char* MAIN_SCENE = "Main";
    inline static const char* TITLE_SCENE = "Start";

    // Scene objects.
    vz::WeakRef<vz::GameObject> MainUI;
    vz::WeakRef<vz::Canvas> BackImageCanvas;
    std::vector<vz::WeakRef<vz::Text>> SavePanelSlotTitle;
    std::vector<vz::WeakRef<vz::Text>> SavePanelSlotDate;
    std::string CreditPanelPref = "Prefabs/UI/CreditPanelPref";
    vz::WeakRef<vz::GameObject> SideStoryButton;
    vz::WeakRef<vz::GameObject> SideStoryLine;
    vz::WeakRef<vz::GameObject> GameMenuButton;
    vz::WeakRef<vz::GameObject> GameMenuLine;
    vz::WeakRef<vz::GameObject> Cadpa;
    vz::WeakRef<vz::GameObject> CadpaPanel;
    vz::WeakRef<vz::Animator> stagingObj;
    vz::WeakRef<vz::GameObject> SideStoryPanel;
    vz::WeakRef<vz::GameObject> ReviewMenu;
    vz::WeakRef<vz::Button> ConfigButton;

    // Run-time state.
    eUiStatus UiStatus = eUiStatus::Close;
    eRevStatus RevStatus = eRevStatus::Close;

    static StartManager* Instance() { return instance_; }
    void Awake() override;
    void OnDestroy() override;
    /// The start sequence.
    void Start() override;

    // Title buttons.
    void PushStartGame();
    void PushOpenLoadPanel();
    void PushLoadGame(int i);
    void PushOpenMenuPanel();
    void PushOpenSideStoryPanel();
    void PushClosePanel();
    void onclickCadpa();
    void oncloseCadpa();
    void HideAndViewUibutton(int i);
    void OpenMailer();
    void OpenUrl();
    void OpenUrl2();
    void OpenCofig();
    void QuitGame();
    void PushOpneCreditButton();

    // Side stories.
    void EnableEP();
    void PushEPSSGame(int section);
    void SideStoryPanelOnStart();

    // Sound mode, encyclopedia, the two-button dialog.
    void PushOpenSoundMode();
    void SoundModeButton(int i);
    void PushOpenEncyclopedia();
    void ClearGame();
    void ChangeLanguage();
    void AskQuit();
    void PushReviewPanelLeftButton();
    void PushReviewPanelRightButton();
    void PushReviewPanelBackground();
    /// The two-button dialog is still coming in (its buttons and background wait for it to stand).
    bool ReviewPanelOpening() const { return reviewOpening_; }
    void PushTwitterShareButton();
    void PushOtherShareButton();

    // Internal steps, public for tests.
    void UpdateSaveSlotText();
    void FitButtonLineWidhtSize();
    void UpdateReviewPanelText();
    vz::Task MoveSceneCoroutine(int section);
    vz::Task ClearGameCoroutine();
    /// The start of both scene changes: the music and the title fade out together.
    vz::Task FadeOutForSceneChange();

    /// Runs the operation `name` (a title button's binding) with `argument`; false for an unknown name.
    bool Call(const std::string& name, int argument);
    static bool IsOperation(const std::string& name);

    /// The texts of the two-button dialog for a question: question, left caption, right caption.
    struct DialogTexts {
        std::string question;
        std::string left;
        std::string right;
    };
    static DialogTexts ReviewTexts(eRevStatus status, bool chinese);

    /// The main-menu animator (null when the scene has none).
    vz::Animator* MainAnimator() const;
    bool BadgeShown() const;
    bool SideStoryButtonShown() const;
    /// The content of "Scroll View<list>/Viewport/Content" of the side-story panel (list 1 or 2).
    vz::RectTransform* ListContent(int list) const;

private:
    vz::Task PushOpenLoadPanelCoroutine();
    vz::Task PushOpenMenuPanelCoroutine();
    vz::Task PushOpenSideStoryPanelCoroutine();
    vz::Task PushClosePanelCoroutine();
    vz::Task PushOpenSoundModeCoroutine();
    vz::Task PushOpenEncyclopediaCoroutine();
    vz::Task ViewReviewPanelCoroutine();
    vz::Task SideStoryPanelOnStartCoroutine();
    vz::Task DismissReviewPanelCoroutine(eUiStatus after, bool resetQuestion);
    vz::Task ConfirmEncyclopediaCoroutine();
    bool reviewOpening_ = false;
    void PressOpen(vz::Task (StartManager::*opening)(), const char* name);
    /// The shared part of the three panel openings.
    vz::Task OpenPanel(bool loadPanel, const char* flag, double seconds, eUiStatus after);

    vz::GameObject* UnderMainUI(const std::string& path) const;
    void SetFlag(const char* name, bool value) const;
    void ShowBadge(bool shown);
    void StartReview(eRevStatus status);
    void ReloadTitle();
    static void ButtonSE(int number);
    static bool Chinese();

    inline static StartManager* instance_ = nullptr;
};
