// The title-call command: chapter title cards, the chapter-break save offer and the end of the story
// with the credits roll and the return to the title.
#include "dialogue/CreditPanel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "events/EventManager.h"
#include "events/IGameMenu.h"
#include "events/PresentationObjects.h"
#include "map/MapManager.h"
#include "state/CurrentState.h"
#include "state/DBManager.h"
#include "state/DataManager.h"
#include "state/LanguageTexts.h"
#include "state/ReloadMenuFlag.h"

#include <algorithm>
#include <fmt/format.h>
#include <memory>

namespace {

constexpr const char* TITLE_SCENE = "Start";
constexpr double CARD_SECONDS = 3.0;
constexpr int CHAPTER_FONT_SIZE = 80;

std::string ChapterText() {
    return fmt::format("第 {} 章", DataManager::LoadData.LastGameChapter);
}

void SetText(const vz::WeakRef<vz::Text>& text, const std::string& value) {
    if (vz::Text* t = text.Get()) {
        t->SetText(value);
    }
}

// The canvas width the caption's line is measured against (canvas units, as the text's width).
float CanvasWidth(const vz::GameObject& object) {
    const vz::Canvas* canvas = vz::Canvas::RootOf(object);
    const float width = canvas ? canvas->size().x : 0;
    // A missing canvas or a width of 0 falls back to 1280, so FitChapterLine never divides by
    // zero.
    return width > 0 ? width : 1280.0f;
}

// Stretches the line image to the caption's text. The right anchor is 0.07 plus the text's share
// of the canvas width: a text 320 wide on a canvas of 1280 gives 0.07 + 0.25 = 0.32. A caption
// without a "LineImage" child is left alone.
void FitChapterLine(vz::Text& caption) {
    auto* line = caption.gameObject().FindChild("LineImage");
    auto* rect = line ? line->GetComponent<vz::RectTransform>() : nullptr;
    if (!rect) {
        return;
    }
    const int authored = caption.fontSize;
    // The scaled size serves only the measurement: with a font scale of 1.25, size 80 is measured
    // as 100. The authored size is put back afterwards, so a second call starts from the same
    // value and does not scale twice.
    if (authored == CHAPTER_FONT_SIZE) {
        caption.fontSize = static_cast<int>(CHAPTER_FONT_SIZE * CurrentState::fontScale);
    }
    const float width = caption.preferredWidth();
    caption.fontSize = authored;
    rect->SetAnchorMax({0.07f + width / CanvasWidth(caption.gameObject()), rect->anchorMax().y});
}

void LeaveForTitle() {
    IGameMenu::Current().MoveScene(TITLE_SCENE);
}

} // namespace

// Cases that break reach AdditionalRunEventNode after the switch; a case that ends with co_return
// has left the continuation to something else or leaves the scene. A new case must do one or the
// other, or the event stalls. The text is taken by value because it is used after the coroutine
// may have been suspended.
vz::Task EventManager::TitleCallEvent(int i, std::string text) {
    namespace P = Presentation;
    SaveData& save = DataManager::LoadData;
    const float fontScale = CurrentState::fontScale;
    switch (i) {
    case 0:
        // While the interlude flag is set, the save offer is passed over and the event continues
        // at once.
        if (save.IsInterlude) {
            break;
        }
        if (vz::Animator* logo = LogoImage_mini.Get()) {
            if (auto* rect = logo->gameObject().GetComponent<vz::RectTransform>()) {
                // A taller screen lowers the logo's top anchor: ratio 9 gives 0.25, 10.5 gives
                // 0.225, and 12 or more gives 0.20, since the extra height is capped at 3.
                const float extra = std::min(CurrentState::screenRatio - 9.0f, 3.0f);
                rect->SetAnchorMax({rect->anchorMax().x, 0.25f - 0.05f * extra / 3.0f});
            }
            logo->SetBool("view", true);
        }
        IGameMenu::Current().StartTitleCallSaveMethod(); // continues the event when answered
        co_return;
    case 1:
        P::SetShownOf(titlecallChapter, true);
        P::SetShownOf(titlecallSubTitle, true);
        P::SetShown(titlecallEnd, true);
        SetText(titlecallChapter, ChapterText());
        SetText(titlecallSubTitle, P::ScaleSizeTags(text, fontScale));
        break;
    case 2:
    case 9:
        // Both modes show the same card; only 2 is recorded and carries the chapter number, while
        // 9 uses the epilogue heading.
        if (i == 2) {
            vz::Analytics::Record("TitleCall", {{"Chapter", save.LastGameChapter}});
        }
        P::SetShownOf(titlecallChapter, true);
        P::SetShownOf(titlecallSubTitle, true);
        SetText(titlecallChapter, i == 2 ? ChapterText() : std::string(LanguageTexts::EpilogueHeading()));
        SetText(titlecallSubTitle, P::ScaleSizeTags(text, fontScale));
        P::SetShown(titleCallOverlay, true);
        P::Trigger(titleCallAnim, "FadeinLetter");
        co_await vz::WaitForSeconds{CARD_SECONDS};
        // Shown only after the card's time has passed, unlike mode 1, which shows it together with
        // the texts.
        P::SetShown(titlecallEnd, true);
        break;
    case 3:
        // This mode ends an interlude: it clears the flag and continues without the closing
        // animation, so later waits and save offers work normally again.
        if (save.IsInterlude) {
            save.IsInterlude = false;
            break;
        }
        co_await vz::WaitForSeconds{1.0};
        P::Trigger(titleCallAnim, "FadeinLetter2");
        co_await vz::WaitForSeconds{1.0};
        // The parts are hidden one second after the trigger, which leaves the closing animation
        // time to be seen.
        P::SetShownOf(titlecallChapter, false);
        P::SetShownOf(titlecallSubTitle, false);
        P::SetShown(titlecallEnd, false);
        P::SetShown(titleCallOverlay, false);
        break;
    case 4: {
        vz::Text* caption = startChapter.Get();
        if (caption) {
            caption->gameObject().SetActive(true);
            caption->SetText(ChapterText());
            FitChapterLine(*caption);
            if (auto* animator = caption->gameObject().GetComponent<vz::Animator>()) {
                animator->SetTrigger("ViewChapter");
            }
        }
        // The caption may be destroyed during the six seconds, so the task holds a weak reference.
        // It may also be null here, and HideTextAfter then changes nothing.
        vz::WeakRef<vz::Text> shown(caption);
        ContinueThenStart([this, shown] { return HideTextAfter(shown, 6.0); }, "HideTextAfter");
        co_return;
    }
    case 6: {
        DBManager().WriteGameState(0, 1);
        co_await vz::WaitForSeconds{0.5};
        vz::GameObject* parent = creditParent.Get();
        CreditPanel* panel = CreditPanel::Create(CreditPanelPref, parent);
        // Without a panel there is no roll to wait for, so the break lets the event continue at
        // once.
        if (!panel) {
            vz::Log::Error("title call 6: no credits panel \"{}\"; the story ends without the roll",
                           CreditPanelPref);
            break;
        }
        vz::WeakRef<CreditPanel> rolling(panel);
        vz::WeakRef<EventManager> self(this);
        // Shared because both the panel's callback and this coroutine use the flag, and either may
        // be gone before the other. A local captured by reference would die with the coroutine
        // frame.
        auto rolled = std::make_shared<bool>(false);
        panel->StartRoll([rolling, self, rolled] {
            *rolled = true;
            if (CreditPanel* p = rolling.Get()) {
                if (auto* group = p->gameObject().GetComponent<vz::CanvasGroup>()) {
                    group->blocksRaycasts = false;
                }
            }
            if (EventManager* events = self.Get()) {
                events->touchState = eTouchStatus::Idle; // the next touch continues the event
            }
        });
        P::Trigger(stagingObj, "FadeOut_Black2");
        co_await vz::WaitForSeconds{CARD_SECONDS};
        vz::Animator* curtain = stagingObj.Get();
        CreditPanel* p = rolling.Get();
        // The panel was created under creditParent and is looked up again after the wait, as it
        // may have been closed meanwhile. It then moves beside the curtain, at the curtain's own
        // sibling index.
        if (curtain && p && curtain->gameObject().parent()) {
            p->gameObject().SetParent(curtain->gameObject().parent(), false);
            p->gameObject().SetSiblingIndex(curtain->gameObject().GetSiblingIndex());
        }
        // Closed by its button before the roll ended: the next touch still has to end the story.
        // A named awaiter: GCC 12 destroys the captures of a temporary one twice.
        vz::WaitUntil rollOver{[rolling, rolled] { return *rolled || !rolling.Get(); }};
        co_await rollOver;
        // A finished roll has already set Idle in its callback; this covers the panel that
        // vanished before that callback ran.
        if (!*rolled) {
            touchState = eTouchStatus::Idle;
        }
        co_return; // the touch after the roll continues the event
    }
    case 7:
        vz::Analytics::Record("ReturnTitle", {{"EPNo", CurrentState::SSChapter}});
        // Mode 11 sets this flag to true, and only mode 7 records the return. In both, the flags
        // are set before LeaveForTitle, because the scene may change at once when there is no
        // menu.
        CurrentState::ContinueMusic = false;
        isReloadMenu = true;
        LeaveForTitle();
        co_return;
    case 8:
        if (!save.IsInterlude) {
            // std::stoi throws on text without a leading number or out of range. The chapter then
            // keeps its value, and the save below is still made.
            try {
                save.LastGameChapter = std::stoi(text);
            } catch (const std::exception&) {
                vz::Log::Warn("title call 8: \"{}\" is not a chapter number; the chapter stays {}", text,
                              save.LastGameChapter);
            }
            // Saved after the chapter is set, so the automatic slot already holds the new number.
            IGameMenu::Current().SaveMethod(AUTO_SAVE_SLOT, true);
        }
        break;
    case 10:
    case 12:
        P::SetShownOf(titlecallChapter, false);
        P::SetShownOf(titlecallSubTitle, true);
        if (vz::Text* subtitle = titlecallSubTitle.Get(); subtitle && i == 12) {
            subtitle->alignment = vz::TextAnchor::MiddleCenter;
        }
        // The mode's factor multiplies the font scale: at scale 1, mode 10 turns a size tag of 30
        // into 25 (25.5 truncated), and mode 12 turns 50 into 55.
        SetText(titlecallSubTitle, P::ScaleSizeTags(text, fontScale * (i == 10 ? 0.85f : 1.1f)));
        P::SetShown(titleCallOverlay, true);
        P::Trigger(titleCallAnim, "FadeinLetter");
        co_await vz::WaitForSeconds{CARD_SECONDS};
        break;
    case 11:
        CurrentState::ContinueMusic = true;
        isReloadMenu = true;
        LeaveForTitle();
        co_return;
    default: // 5 and numbers nobody defined go straight on
        break;
    }
    AdditionalRunEventNode();
}

vz::Task EventManager::HideTextAfter(vz::WeakRef<vz::Text> text, double seconds) {
    co_await vz::WaitForSeconds{seconds};
    Presentation::SetShownOf(text, false);
}
