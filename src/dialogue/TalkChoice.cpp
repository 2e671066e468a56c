// The choice half of TalkManager: two to four answer buttons above the box that shows the question.
// They are buttons like the backlog's, so taps, arrow keys, Tab and Enter reach them the same way.
#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "dialogue/TalkManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"

namespace {

// Sizes are in the units of canvas->size(), which the layout below compares them with.
constexpr float ANSWER_HEIGHT = 64;
constexpr float ANSWER_GAP = 12;
constexpr float ANSWER_MAX_WIDTH = 640;
constexpr float SCREEN_MARGIN = 24;
constexpr float ABOVE_BOX = 48; // clears the name plate, which rides on the box's top edge

void SetActiveOf(const vz::WeakRef<vz::GameObject>& object, bool active) {
    if (vz::GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

// Answers are found by child name, "Answer0" to "Answer3"; a panel may lack some, and the callers
// skip a null.
vz::GameObject* AnswerObject(vz::GameObject& panel, int i) {
    return panel.FindChild("Answer" + std::to_string(i));
}

vz::Text* AnswerText(vz::GameObject& answer) {
    vz::GameObject* t = answer.FindChild("Text");
    return t ? t->GetComponent<vz::Text>() : nullptr;
}

// An inactive object counts as absent, so a hidden box or backlog button does not move the
// answers.
vz::RectTransform* RectOf(const vz::WeakRef<vz::GameObject>& o) {
    vz::GameObject* g = o.Get();
    return g && g->activeInHierarchy() ? g->GetComponent<vz::RectTransform>() : nullptr;
}

} // namespace

std::string TalkManager::PlayerLabel() {
    return DataManager::LoadDataOnDLC.Language == "CH" ? "你" : "あなた";
}

// Called from Start. Each handler keeps its slot number, not an answer, so the same bindings serve
// every later choice.
void TalkManager::BindChoiceButtons() {
    vz::GameObject* panel = choicePanel.Get();
    if (panel == nullptr) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        vz::GameObject* answer = AnswerObject(*panel, i);
        if (auto* button = answer ? answer->GetComponent<vz::Button>() : nullptr) {
            button->AddListener([this, i] { PushChoice(i); });
        }
    }
}

// Takes one to four answers. With more, or without a panel, onChosen(0) runs inside this call and
// no backlog entry is made; an empty list runs nothing.
void TalkManager::ShowChoices(const std::vector<std::string>& answers, std::function<void(int)> onChosen) {
    vz::GameObject* panel = choicePanel.Get();
    if (panel == nullptr || answers.empty() || answers.size() > 4) {
        vz::Log::Warn("the talk window has no place for {} answer(s); the first is taken", answers.size());
        if (onChosen && !answers.empty()) {
            onChosen(0);
        }
        return;
    }
    choiceAnswers_ = answers;
    onChosen_ = std::move(onChosen);
    SetActiveOf(textWindowCanvas, true);
    panel->SetActive(true);
    for (int i = 0; i < 4; ++i) {
        vz::GameObject* answer = AnswerObject(*panel, i);
        if (answer == nullptr) {
            continue;
        }
        const bool used = i < static_cast<int>(answers.size());
        answer->SetActive(used);
        if (vz::Text* text = used ? AnswerText(*answer) : nullptr) {
            text->SetText(answers[static_cast<size_t>(i)]);
            text->font = IsChinese() ? ChineseFont() : font0;
        }
    }
    // Clearing the recorded size makes Update try again if the layout below returns early for lack
    // of a canvas.
    choiceLaidOutFor_ = {};
    LayoutChoices();
}

void TalkManager::LayoutChoices() {
    vz::GameObject* panel = choicePanel.Get();
    auto* rt = panel ? panel->GetComponent<vz::RectTransform>() : nullptr;
    const vz::Canvas* canvas = panel ? vz::Canvas::RootOf(*panel) : nullptr;
    if (!rt || !canvas) {
        return;
    }
    const vz::Vec2 screen = canvas->size();
    const int n = static_cast<int>(choiceAnswers_.size());
    const float width = std::min(ANSWER_MAX_WIDTH, screen.x - 2 * SCREEN_MARGIN);
    // Three answers take 3 * 64 + 2 * 12 = 216.
    const float height = n * ANSWER_HEIGHT + (n - 1) * ANSWER_GAP;
    // Above the box in use; a box that fills the screen (the monologue) keeps them near the bottom.
    float bottom = SCREEN_MARGIN;
    if (const vz::RectTransform* box = RectOf(currentPanel)) {
        const vz::Rect r = box->worldRect();
        // On a screen 720 high the limit is 432: a box whose top is at 300 puts the answers at 300
        // + 48 = 348, while one reaching 700 leaves them at 24.
        if (r.y + r.height < screen.y * 0.6f) {
            bottom = r.y + r.height + ABOVE_BOX;
        }
    }
    // Clear of the backlog button where the column would cover it (narrow screens).
    if (const vz::RectTransform* log = RectOf(ViewBackLogButton)) {
        const vz::Rect b = log->worldRect();
        const float left = (screen.x - width) / 2;
        // Overlap is tested across the width and against the column's top; a button in the way can
        // only lift the column, to 12 above the button's upper edge.
        if (b.x < left + width && b.x + b.width > left && b.y < bottom + height) {
            bottom = std::max(bottom, b.y + b.height + ANSWER_GAP);
        }
    }
    // The lower margin wins over the upper one: four answers are 292 high, so on a screen 300 high
    // the cap is -16 and the result is 24.
    bottom = std::max(SCREEN_MARGIN, std::min(bottom, screen.y - SCREEN_MARGIN - height));
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetAnchoredPosition({0, bottom});
    rt->SetSizeDelta({width, height});
    for (int i = 0; i < n; ++i) {
        vz::GameObject* answer = AnswerObject(*panel, i);
        auto* a = answer ? answer->GetComponent<vz::RectTransform>() : nullptr;
        if (a == nullptr) {
            continue;
        }
        // Anchored to the panel's full top edge, so a width delta of 0 means the panel's own
        // width; answer 2 hangs at -2 * 76 = -152.
        a->SetAnchors({0, 1}, {1, 1});
        a->SetPivot({0.5f, 1});
        a->SetAnchoredPosition({0, -static_cast<float>(i) * (ANSWER_HEIGHT + ANSWER_GAP)});
        a->SetSizeDelta({0, ANSWER_HEIGHT});
    }
    choiceLaidOutFor_ = screen;
}

void TalkManager::Update() {
    if (!ChoiceOpen()) {
        return;
    }
    const vz::GameObject* panel = choicePanel.Get();
    const vz::Canvas* canvas = panel ? vz::Canvas::RootOf(*panel) : nullptr;
    if (canvas && canvas->size() != choiceLaidOutFor_) {
        LayoutChoices();
    }
}

void TalkManager::PushChoice(int i) {
    if (i < 0 || i >= static_cast<int>(choiceAnswers_.size())) {
        return;
    }
    // Answer and callback are taken out first because ResetTalkPanel clears both through
    // HideChoices. The callback runs last, so a talk or choice it opens is not closed by that
    // reset, and a second push before then finds no answers and is ignored.
    const std::string answer = choiceAnswers_[static_cast<size_t>(i)];
    auto chosen = std::move(onChosen_);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->ButtonSE(0);
    }
    InsertTextToBackLog(PlayerLabel(), answer);
    ResetTalkPanel(); // hides the answers and closes the window; the next talk opens it again
    if (chosen) {
        chosen(i);
    }
}

// Drops the callback without calling it, so a choice replaced by StartTalk or cut short by
// ResetTalkPanel reports no answer.
void TalkManager::HideChoices() {
    choiceAnswers_.clear();
    onChosen_ = {};
    if (vz::GameObject* panel = choicePanel.Get(); panel && panel->activeSelf()) {
        panel->SetActive(false);
    }
}
