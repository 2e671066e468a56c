#pragma once
// The talk window of the main scene: pages revealed character by character, advanced by touches, and
// the backlog of the newest talks. The event engine starts a talk with a continuation, which runs when
// the talk is done (the window closed, or at once after the first page for a talk that stays).
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialogue/TalkRequest.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/core/TaskScheduler.h"
#include "engine/scene/Component.h"

namespace vz {
class GameObject;
class Text;
} // namespace vz

class TalkManager : public vz::Component {
public:
    enum class eStatus { Idle = 0, Stream = 1, PreDone = 2, Done = 3 };
    enum class eBackLogStatus { Idle = 0, Close = 1 };

    static constexpr int BACKLOG_CAPACITY = 100;

    static TalkManager* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;
    /// Binds the backlog button and the backlog's "CloseButton".
    void Start() override;

    /// Opens the window and reveals the first page; `onFinished` continues the event. An empty page
    /// list opens nothing and continues at once.
    void StartTalk(const std::vector<std::string>& originScenarios, const std::string& _nameText,
                   const std::string& _bracket1, const std::string& _bracket2, int panelType, int fontType,
                   float talkSpeed, bool notRemove, bool _callSEonNextTocuh,
                   std::function<void()> onFinished = {});
    void StartTalk(const TalkRequest& talk, std::function<void()> onFinished = {});

    /// A touch on the map while an event runs.
    void NextTextForTouchPanel();
    void SetNextLine();
    vz::Task ProgressiveViewSentence();
    /// Places the name plate on the corner of the talk box in use.
    void PinNamePlate();
    /// Grows the box in use (never below its designed height) until the whole page fits its text,
    /// as it may not on a narrow screen.
    void FitPanelToPage(const std::string& page);
    /// The open page laid out again now (the text size changed from `fromScale`): fonts, then the box.
    void RefitOpenPage(float fromScale);
    /// An opaque black talk box with white text, or the designed look back.
    void SetHighContrast(bool on);
    static constexpr float NAME_PLATE_INSET = 24;
    /// Hides the window and forgets the talk (its reveal, pending touch action and continuation).
    void ResetTalkPanel();
    static std::string FillCurrentTextForSpace(const std::string& val);

    void InsertTextToBackLog(const std::string& chara, const std::string& text);

    // The answers of a choice (TalkChoice.cpp): buttons over the talk window, under its last page.
    /// Shows two to four answers; `onChosen` gets the index of the one the player takes.
    void ShowChoices(const std::vector<std::string>& answers, std::function<void(int)> onChosen);
    /// The button handler of answer `i`: records it in the backlog, closes the window and goes on.
    void PushChoice(int i);
    bool ChoiceOpen() const { return !choiceAnswers_.empty(); }
    const std::vector<std::string>& OpenChoice() const { return choiceAnswers_; }
    /// Places the answers above the box in use, within the screen; again when the screen changes.
    void LayoutChoices();
    /// The speaker shown for the player's own answers in the backlog.
    static std::string PlayerLabel();
    void Update() override;
    void ViewBackLog();
    void CloseBackLog();

    /// The pending touch action: combined with one already set, or cleared.
    void AddBalloonCallBackMethod(std::function<void()> action);
    void RemoveBalloonCallBackMethod() { BalloonCallBackMethod = {}; }

    // Run-time state.
    std::vector<std::string> scenarios;
    int currentLine = -1;
    std::string currentText;
    std::string bracket1;
    std::string bracket2;
    bool fillText = false;
    float intervalForCharacterDisplay = 0.05f; // scene configuration until a talk sets it
    /// The player's text speed: every reveal takes its time divided by this (1: as the talk says).
    inline static float revealSpeed = 1.0f;
    float timeUntilDisplay = 0;
    float timeElapsed = 1;
    int lastUpdateCharacter = -1;
    bool notRemovePanel = false;
    bool callSEonNextTocuh = true;
    eStatus state = eStatus::Idle;
    std::function<void()> BalloonCallBackMethod;
    std::map<int, std::array<std::string, 2>> BackLogDic;
    eBackLogStatus BackLogStatus = eBackLogStatus::Idle;

    // Scene configuration. Fonts are family names ("Noto Sans CJK JP").
    vz::WeakRef<vz::GameObject> textWindowCanvas;
    vz::WeakRef<vz::Text> subtitleText;
    std::string font0;
    std::string font1;
    std::string font2;
    std::string font3;
    std::string fontCH;
    /// The face of Chinese talk text: `fontCH` when the scene sets one, else the screen fitter's.
    const std::string& ChineseFont() const;
    vz::WeakRef<vz::GameObject> bigPanel;
    vz::WeakRef<vz::GameObject> normalPanel;
    vz::WeakRef<vz::GameObject> smallPanel;
    vz::WeakRef<vz::GameObject> monologuePanel;
    vz::WeakRef<vz::GameObject> subPanel;
    vz::WeakRef<vz::GameObject> namePanel;
    vz::WeakRef<vz::GameObject> subNamePanel;
    vz::WeakRef<vz::GameObject> ViewBackLogButton;
    vz::WeakRef<vz::GameObject> currentPanel;
    vz::WeakRef<vz::GameObject> currentNamePanel;
    vz::WeakRef<vz::GameObject> BackLogCanvas;
    std::string BackLogElementPref;          // resource path of one backlog line
    vz::WeakRef<vz::GameObject> choicePanel; // children "Answer0" to "Answer3", each a button with a "Text"

    /// A page is being revealed (its state may already read Done: later pages keep the first's).
    bool Revealing() const { return reveal_.IsRunning(); }
    /// Shows the page being revealed whole on the next frame, as a tap on a first page does; for the
    /// player's skip, which does not wait out later pages.
    void HurryReveal();

    /// The panel in use as its number 0 to 4; -1 before the first talk.
    int CurrentPanelType() const { return currentPanelType_; }

private:
    struct DesignedLook {
        std::string sprite;
        vz::Color color;
    };
    bool highContrast_ = false;
    std::map<const vz::GameObject*, DesignedLook> designedLooks_; // the boxes before high contrast
    std::map<std::string, vz::Color> textColours_;                // their texts, by path
    /// Picks the panels of `panelType`; false when the previous ones stay.
    bool ChoosePanels(int panelType);
    /// The text of the box in use, drawn up to `visibleCharacters` (negative: whole).
    void ShowPage(const std::string& text, long visibleCharacters = -1);
    void FinishTalk();
    void StopReveal();
    static bool IsChinese();

    void HideChoices();
    void BindChoiceButtons();

    std::function<void()> onFinished_;
    bool holdLastPage_ = false;
    std::vector<std::string> choiceAnswers_;
    std::function<void(int)> onChosen_;
    vz::Vec2 choiceLaidOutFor_{};
    vz::TaskHandle reveal_;
    int currentPanelType_ = -1;
    std::map<const vz::GameObject*, float> designedHeights_;

    inline static TalkManager* instance_ = nullptr;
};
