#include "dialogue/TalkManager.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "dialogue/TalkText.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "state/DataManager.h"
#include "state/LanguageFont.h"

namespace {
// An empty or dead reference is ignored, so a scene may leave panels unset.
void SetActive(const vz::WeakRef<vz::GameObject>& object, bool active) {
    if (vz::GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

vz::Text* TextChildOf(const vz::WeakRef<vz::GameObject>& object) {
    vz::GameObject* o = object.Get();
    vz::GameObject* child = o ? o->FindChild("Text") : nullptr;
    return child ? child->GetComponent<vz::Text>() : nullptr;
}
} // namespace

void TalkManager::Awake() {
    if (instance_ != nullptr && instance_ != this) {
        vz::Log::Warn("a second TalkManager on {}; the newer one is used", gameObject().Path());
    }
    instance_ = this;
}

void TalkManager::OnDestroy() {
    // When a newer manager has taken over, the older one's destruction must leave the pointer
    // alone.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

const std::string& TalkManager::ChineseFont() const {
    return fontCH.empty() ? LanguageFont::ChineseFace() : fontCH;
}

bool TalkManager::IsChinese() {
    return DataManager::LoadDataOnDLC.Language == "CH";
}

void TalkManager::StartTalk(const TalkRequest& talk, std::function<void()> onFinished) {
    const bool hold = talk.holdLastPage;
    StartTalk(talk.pages, talk.name, talk.bracket1, talk.bracket2, talk.panelType, talk.fontType,
              talk.talkSpeed, talk.notRemove, talk.callSEonNextTocuh, std::move(onFinished));
    // Read when the last page is complete, never within the call above.
    holdLastPage_ = hold && !talk.pages.empty();
}

void TalkManager::StartTalk(const std::vector<std::string>& originScenarios, const std::string& _nameText,
                            const std::string& _bracket1, const std::string& _bracket2, int panelType,
                            int fontType, float talkSpeed, bool notRemove, bool _callSEonNextTocuh,
                            std::function<void()> onFinished) {
    if (originScenarios.empty()) {
        // Nothing to show; the event goes on rather than waiting for a window that never opens.
        vz::Log::Warn("a talk of \"{}\" without pages; the event continues", _nameText);
        if (onFinished) {
            onFinished();
        }
        return;
    }
    if (reveal_.IsRunning() || BalloonCallBackMethod) {
        vz::Log::Debug("a new talk replaces the one on screen");
    }
    StopReveal();
    BalloonCallBackMethod = {};
    HideChoices();
    holdLastPage_ = false;
    onFinished_ = std::move(onFinished);

    bracket1 = _bracket1;
    bracket2 = _bracket2;
    state = eStatus::Stream;
    if (!(talkSpeed > 0) || !std::isfinite(talkSpeed)) {
        state = eStatus::PreDone;
    } else {
        intervalForCharacterDisplay = talkSpeed;
    }
    fillText = false;
    notRemovePanel = notRemove;

    if (!ChoosePanels(panelType) && !currentPanel) {
        // A first talk with an unknown panel still needs a window to be read in.
        vz::Log::Warn("talk panel {} is not one of 0 to 4 and no talk came before; the normal panel is used",
                      panelType);
        ChoosePanels(1);
    }
    SetActive(textWindowCanvas, true);
    SetActive(currentPanel, true);
    if (panelType != 3) {
        // A page nobody speaks (the player's own thought) shows no empty name plate.
        SetActive(currentNamePanel, !_nameText.empty());
        SetActive(ViewBackLogButton, true);
    }

    subtitleText = TextChildOf(currentPanel);
    if (vz::Text* text = subtitleText.Get()) {
        const std::string* fonts[] = {&font0, &font1, &font2, &font3};
        if (IsChinese()) {
            text->font = ChineseFont();
        } else if (fontType >= 0 && fontType < 4 && !fonts[fontType]->empty()) {
            text->font = *fonts[fontType];
        }
    } else {
        vz::Log::Warn("talk panel {} has no child \"Text\"; the talk runs without showing its pages",
                      panelType);
    }
    callSEonNextTocuh = _callSEonNextTocuh;

    if (panelType != 3) {
        if (vz::Text* name = TextChildOf(currentNamePanel)) {
            name->SetText(_nameText);
            if (IsChinese()) {
                name->font = ChineseFont();
            }
        }
    }

    scenarios = originScenarios;
    currentLine = -1;
    SetNextLine();
    // Recorded before the reveal starts: a page that completes at once may continue the event into
    // the next talk, whose entry must come after this one.
    InsertTextToBackLog(panelType == 3 ? std::string() : _nameText, bracket1 + scenarios[0] + bracket2);
    reveal_ = StartCoroutine(ProgressiveViewSentence(), "ProgressiveViewSentence");
}

// Sets the panel and its name plate together, so the two always match. An unknown number returns
// before anything changes, which leaves the previous talk's panels in use.
bool TalkManager::ChoosePanels(int panelType) {
    switch (panelType) {
    case 0:
        currentPanel = bigPanel;
        currentNamePanel = namePanel;
        break;
    case 1:
        currentPanel = normalPanel;
        currentNamePanel = namePanel;
        break;
    case 2:
        currentPanel = smallPanel;
        currentNamePanel = namePanel;
        break;
    case 3:
        currentPanel = monologuePanel;
        // A monologue has no speaker, and the empty reference makes the later calls on the name
        // plate do nothing.
        currentNamePanel = {};
        fillText = true;
        break;
    case 4:
        currentPanel = subPanel;
        currentNamePanel = subNamePanel;
        break;
    default:
        return false;
    }
    currentPanelType_ = panelType;
    // Panels 0 to 2 share one name plate, so it has to be moved each time; panel 4 has its own.
    if (panelType <= 2) {
        PinNamePlate();
    }
    return true;
}

void TalkManager::PinNamePlate() {
    // The three bottom boxes differ in size; the plate sits on the top-left corner of the one in use.
    auto* panel = currentPanel.Get() ? currentPanel.Get()->GetComponent<vz::RectTransform>() : nullptr;
    auto* plate =
        currentNamePanel.Get() ? currentNamePanel.Get()->GetComponent<vz::RectTransform>() : nullptr;
    if (!panel || !plate) {
        return;
    }
    // Over the left edge of the box's text, anchored as that edge is, so that the plate follows a box
    // and a text that stretch with the screen.
    vz::GameObject* textObject = currentPanel.Get()->FindChild("Text");
    auto* text = textObject ? textObject->GetComponent<vz::RectTransform>() : nullptr;
    const float a = text ? text->anchorMin().x : 0.0f;
    const vz::Vec2 size = panel->sizeDelta();
    const vz::Vec2 at = panel->anchoredPosition();
    const float left = at.x - size.x * panel->pivot().x;
    const float right = left + size.x;
    const float top = at.y + size.y * (1 - panel->pivot().y);
    const float inset = a > 0 ? -NAME_PLATE_INSET : NAME_PLATE_INSET;
    const vz::Vec2 anchor{panel->anchorMin().x + a * (panel->anchorMax().x - panel->anchorMin().x),
                          panel->anchorMax().y};
    plate->SetAnchors(anchor, anchor);
    plate->SetAnchoredPosition({left * (1 - a) + right * a + inset, top - plate->sizeDelta().y / 2});
}

void TalkManager::FitPanelToPage(const std::string& page) {
    vz::GameObject* panelObject = currentPanel.Get();
    vz::Text* text = subtitleText.Get();
    auto* panel = panelObject ? panelObject->GetComponent<vz::RectTransform>() : nullptr;
    if (!panel || !text || !text->wrap || panel->anchorMin().y != panel->anchorMax().y) {
        return; // the monologue fills the screen
    }
    const float designed = designedHeights_.try_emplace(panelObject, panel->sizeDelta().y).first->second;
    vz::UiSystem::UpdateLayout(); // the widths of this screen
    const vz::Rect box = text->rectTransform()->rect();
    const float margin = panel->rect().height - box.height;
    text->SetText(page);
    const float needed = text->preferredHeight(box.width) + margin;
    const vz::Canvas* canvas = vz::Canvas::RootOf(*panelObject);
    const float most = canvas ? canvas->size().y * 0.7f : needed;
    const float height = std::max(designed, std::min(needed, most));
    if (height != panel->sizeDelta().y) {
        panel->SetSizeDelta({panel->sizeDelta().x, height});
    }
    if (currentPanelType_ <= 2) {
        PinNamePlate(); // the text's edge of this screen
    }
}

// Loads the next page, or an empty text past the end. The state is left alone, so a later page is
// revealed while it still reads Done. Resetting the count to -1 makes even zero characters count
// as progress, and the first pass replaces the old page's text.
void TalkManager::SetNextLine() {
    ++currentLine;
    currentText =
        currentLine >= 0 && currentLine < static_cast<int>(scenarios.size()) ? scenarios[currentLine] : "";
    lastUpdateCharacter = -1;
}

void TalkManager::ShowPage(const std::string& text, long visibleCharacters) {
    if (vz::Text* t = subtitleText.Get()) {
        t->SetText(text);
        t->visibleCharacters = visibleCharacters;
    }
}

vz::Task TalkManager::ProgressiveViewSentence() {
    const int length = TalkText::Utf16Length(currentText);
    if (vz::Text* t = subtitleText.Get()) {
        // A text shown in pieces breaks its lines as the whole page does.
        t->breakLike = bracket1 + currentText + bracket2;
    }
    FitPanelToPage(bracket1 + currentText + bracket2);
    timeUntilDisplay = intervalForCharacterDisplay * static_cast<float>(length) / revealSpeed;
    timeElapsed = vz::Time::time();
    while (lastUpdateCharacter < length) {
        if (state == eStatus::PreDone) {
            co_await vz::NextFrame{};
            break;
        }
        // Frame steps are not exact in binary: 60 steps of 1/60 s must count as one second.
        const double elapsed = vz::Time::time() - timeElapsed + 1e-6;
        // With no reveal time the page shows whole once a frame has passed.
        double ratio = elapsed > 1e-5 ? 1.0 : 0.0;
        if (timeUntilDisplay > 0) {
            ratio = std::clamp(elapsed / timeUntilDisplay, 0.0, 1.0);
        }
        const int n = std::min(static_cast<int>(std::floor(ratio * length)), length);
        if (n > lastUpdateCharacter) {
            const TalkText::Split split = TalkText::SplitAtUtf16(currentText, n);
            if (fillText) {
                // The whole page, closing bracket included, is laid out once with its own glyphs and
                // the rest hidden: blanks in its place would be narrower than letters and digits.
                ShowPage(bracket1 + currentText + bracket2,
                         static_cast<long>(vz::CharacterCount(bracket1 + split.shown, true)));
            } else {
                ShowPage(bracket1 + split.shown);
            }
            lastUpdateCharacter = n;
        }
        co_await vz::NextFrame{};
    }
    ShowPage(bracket1 + currentText + bracket2);
    state = eStatus::Done;

    const bool lastPage = currentLine + 1 >= static_cast<int>(scenarios.size());
    if (notRemovePanel || (lastPage && holdLastPage_)) {
        // The window stays; the event goes on at once and may start the next talk from here (or, for
        // the question of a choice, show the answers under the page).
        if (notRemovePanel) {
            state = eStatus::Idle;
            currentLine = -1;
        }
        notRemovePanel = false;
        holdLastPage_ = false;
        reveal_ = {};
        auto next = std::move(onFinished_);
        onFinished_ = {};
        if (next) {
            next();
        }
        co_return;
    }
    if (currentLine + 1 < static_cast<int>(scenarios.size())) {
        AddBalloonCallBackMethod([this] {
            SetNextLine();
            reveal_ = StartCoroutine(ProgressiveViewSentence(), "ProgressiveViewSentence");
        });
    } else {
        AddBalloonCallBackMethod([this] { FinishTalk(); });
    }
}

void TalkManager::FinishTalk() {
    // Order matters: the reset clears onFinished_, so the continuation is taken out first, and it
    // runs last because a talk it opens would be hidden by the reset.
    auto next = std::move(onFinished_);
    onFinished_ = {};
    ResetTalkPanel();
    if (next) {
        next();
    }
}

void TalkManager::NextTextForTouchPanel() {
    switch (state) {
    case eStatus::Done:
        if (BalloonCallBackMethod) {
            // The sound plays at most once per talk, on the first touch that runs an action; a
            // touch that only hurries the first page is silent.
            if (callSEonNextTocuh) {
                if (SoundManager* sound = SoundManager::Instance()) {
                    sound->ButtonSE(0);
                }
                callSEonNextTocuh = false;
            }
            // Cleared before it runs: the action may set the next one.
            auto action = std::move(BalloonCallBackMethod);
            BalloonCallBackMethod = {};
            action();
        }
        break;
    case eStatus::Stream:
        // Only the first page of a talk with a speed is in Stream, so only that page can be
        // hurried by touch.
        state = eStatus::PreDone;
        break;
    default:
        break;
    }
}

void TalkManager::HurryReveal() {
    // Tests the coroutine, not the state, so it also works on later pages, whose state reads Done.
    if (reveal_.IsRunning()) {
        state = eStatus::PreDone;
    }
}

void TalkManager::AddBalloonCallBackMethod(std::function<void()> action) {
    if (!action) {
        return;
    }
    if (!BalloonCallBackMethod) {
        BalloonCallBackMethod = std::move(action);
        return;
    }
    // The old action is moved into the new one, so both run on a single touch, in the order they
    // were added.
    BalloonCallBackMethod = [first = std::move(BalloonCallBackMethod), second = std::move(action)] {
        first();
        second();
    };
}

void TalkManager::StopReveal() {
    reveal_.Stop();
    reveal_ = {};
}

void TalkManager::ResetTalkPanel() {
    state = eStatus::Idle;
    // A talk cut short must not come back: its reveal, touch action and continuation go with it.
    StopReveal();
    BalloonCallBackMethod = {};
    onFinished_ = {};
    notRemovePanel = false;
    holdLastPage_ = false;
    HideChoices();
    SetActive(textWindowCanvas, false);
    for (const auto* panel : {&bigPanel, &normalPanel, &smallPanel, &monologuePanel, &subPanel, &namePanel,
                              &subNamePanel, &ViewBackLogButton}) {
        SetActive(*panel, false);
    }
    currentLine = -1;
}

std::string TalkManager::FillCurrentTextForSpace(const std::string& val) {
    return TalkText::FillForSpace(val);
}
