/*
 * Builds the credits panel from a template and then sets it up in one of two ways: NormalViewing
 * for scrolling by hand, or StartRoll for a roll that moves by itself. Both adjust rows under the
 * content object, hiding some and padding others in proportion to the screen. The roll goes on to
 * measure the laid-out content, tweens its position and, after a last wait, calls the stored
 * callback. A missing row is logged and skipped, so an incomplete template still gives a working
 * panel.
 */
#include "dialogue/CreditPanel.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "state/LanguageFont.h"

namespace {
constexpr const char* CONTENT = "Viewport/Content";

// Paddings are whole units, truncated toward zero.
float Whole(float v) {
    return std::trunc(v);
}

void ClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->ButtonSE(1);
    }
}
} // namespace

CreditPanel* CreditPanel::Create(const std::string& prefabPath, vz::GameObject* parent) {
    vz::GameObject* root = vz::Resources::Instantiate(prefabPath, parent);
    if (root == nullptr) {
        return nullptr;
    }
    auto* panel = root->GetComponent<CreditPanel>();
    if (panel == nullptr) {
        vz::Log::Error("{}: the credits template has no CreditPanel", prefabPath);
        // The instance already hangs under the parent, so it is removed before null is returned.
        vz::GameObject::Destroy(root);
        return nullptr;
    }
    if (auto* button = root->GetComponentInChildren<vz::Button>(true)) {
        // The handler holds the panel weakly, so a click arriving after the object is gone plays
        // the sound and does nothing more.
        vz::WeakRef<vz::GameObject> self(root);
        button->AddListener([self] {
            ClickSound();
            if (vz::GameObject* o = self.Get()) {
                vz::GameObject::Destroy(o);
            }
        });
    }
    return panel;
}

vz::GameObject* CreditPanel::Content(const char* childPath) const {
    vz::GameObject* o = gameObject().FindChild(std::string(CONTENT) + "/" + childPath);
    if (o == nullptr) {
        vz::Log::Warn("{}: no row \"{}/{}\"", gameObject().Path(), CONTENT, childPath);
    }
    return o;
}

// Marks the layout dirty before the caller has written its padding, so write the padding at once,
// ahead of the next layout pass.
vz::LayoutGroup* CreditPanel::RowLayout(const char* childPath) const {
    vz::GameObject* o = Content(childPath);
    auto* layout = o ? o->GetComponent<vz::LayoutGroup>() : nullptr;
    // A missing row was already logged by Content, so only a row without a layout is reported
    // here.
    if (o != nullptr && layout == nullptr) {
        vz::Log::Warn("{}: row \"{}\" has no layout to pad", gameObject().Path(), childPath);
    }
    if (layout != nullptr) {
        vz::UiSystem::MarkLayoutDirty();
    }
    return layout;
}

void CreditPanel::Hide(const char* childPath) const {
    if (vz::GameObject* o = Content(childPath)) {
        o->SetActive(false);
    }
}

vz::Vec2 CreditPanel::ScreenSize() const {
    // The screen in the units the panel is laid out in: pixels when its canvas is not scaled.
    if (const vz::Canvas* canvas = vz::Canvas::RootOf(gameObject())) {
        return canvas->size();
    }
    return {static_cast<float>(vz::UiSystem::ScreenWidth()),
            static_cast<float>(vz::UiSystem::ScreenHeight())};
}

void CreditPanel::NormalViewing() {
    const vz::Vec2 screen = ScreenSize();
    if (vz::GameObject* o = Content("Element1/Text")) {
        if (auto* text = o->GetComponent<vz::Text>()) {
            text->SetText("制作");
        }
    }
    // These rows stay hidden: the roll does not switch them on again, so a panel prepared here
    // would roll without them.
    for (const char* row : {"Element7", "Element8", "Element9", "Element10", "Element11"}) {
        Hide(row);
    }
    if (auto* layout = RowLayout("Element6")) {
        layout->padding.bottom = Whole(screen.y * 0.1f);
    }
    if (LanguageFont::IsChinese()) {
        if (auto* layout = RowLayout("ElementCH2")) {
            // 39% on each side leaves a narrow middle column: a width of 1920 gives 748 twice,
            // leaving 424.
            layout->padding.left = Whole(screen.x * 0.39f);
            layout->padding.right = Whole(screen.x * 0.39f);
        }
    } else {
        for (const char* row : {"ElementCH1", "ElementCH2", "ElementCH3"}) {
            Hide(row);
        }
    }
}

void CreditPanel::StartRoll(std::function<void()> nextEvent) {
    StartCoroutine(FlowCreditPanelCroutine(std::move(nextEvent)), "FlowCreditPanelCroutine");
}

vz::Task CreditPanel::FlowCreditPanelCroutine(std::function<void()> nextEvent) {
    // Kept in the member because the roll's end is handled in FinishFlowCreditPanel, outside this
    // coroutine.
    _nextEvent = std::move(nextEvent);
    const vz::Vec2 screen = ScreenSize();
    if (auto* scroll = gameObject().GetComponent<vz::ScrollRect>()) {
        // Dragging and leftover scroll speed would otherwise compete with the tween for the
        // content's position.
        scroll->vertical = false;
        scroll->StopMovement();
    }
    if (vz::GameObject* button = gameObject().FindChild("Button")) {
        button->SetActive(false);
    }
    if (auto* layout = RowLayout("Element1")) {
        // More than one screen height of space goes above the first row, 1188 units on a height of
        // 1080, so the text starts out of view and rises into it.
        layout->padding.top = Whole(screen.y * 1.1f);
    }
    if (auto* layout = RowLayout("Element11")) {
        layout->padding.top = Whole(screen.y * 0.95f);
        layout->padding.left = Whole(screen.x * 0.33f);
        layout->padding.right = Whole(screen.x * 0.33f);
        layout->padding.bottom = Whole(screen.y * 0.33f);
    }
    vz::GameObject* content = gameObject().FindChild(CONTENT);
    ContentRect = content ? content->GetComponent<vz::RectTransform>() : nullptr;
    if (LanguageFont::IsChinese()) {
        if (auto* layout = RowLayout("ElementCH2")) {
            layout->padding.left = Whole(screen.x * 0.39f);
            layout->padding.right = Whole(screen.x * 0.39f);
        }
        // Each language branch hides the other's logo, leaving one of the two in the last row.
        Hide("Element11/LogoImageSprite");
    } else {
        for (const char* row : {"ElementCH1", "ElementCH2", "ElementCH3", "Element11/LogoImageSpriteCH"}) {
            Hide(row);
        }
    }

    co_await vz::NextFrame{};
    // The new paddings must be laid out before the content's height is read.
    vz::UiSystem::UpdateLayout();
    // Fetched again through the weak reference, since the content may have been destroyed during
    // the frame's wait.
    const vz::RectTransform* rect = ContentRect.Get();
    if (rect == nullptr) {
        vz::Log::Warn("{}: no \"{}\" to roll; the roll only waits", gameObject().Path(), CONTENT);
    }
    // Content 5400 high on a screen of 1080 gives 4320, the distance at which its lower end meets
    // the screen's. Without content the target is negative, but the tween still runs its full
    // time, so the callback is reached.
    flowTarget_ = (rect ? rect->size().y : 0.0f) - ScreenSize().y;
    // Both callbacks capture this, so the tween must not outlive the panel.
    flow_ = vz::Tweens::Value(
        gameObject(), 0.0, flowTarget_, FLOW_SECONDS,
        [this](double value) { FlowCreditPanelTween(static_cast<float>(value)); },
        [this] { FinishFlowCreditPanel(); });
}

void CreditPanel::FlowCreditPanelTween(float value) {
    if (vz::RectTransform* rect = ContentRect.Get()) {
        rect->SetAnchoredPosition({0, value});
    }
}

namespace {
// Both parameters are taken by value, so the coroutine owns the callback throughout the wait.
vz::Task WaitThenCall(double seconds, std::function<void()> fn) {
    co_await vz::WaitForSeconds{seconds};
    fn();
}
} // namespace

void CreditPanel::FinishFlowCreditPanel() {
    if (!_nextEvent) {
        return;
    }
    // Taken out so that it runs once, however often the roll might end.
    auto next = std::move(_nextEvent);
    // A moved-from std::function has an unspecified state; clearing it makes the check above stop
    // a second call.
    _nextEvent = {};
    StartCoroutine(WaitThenCall(WAIT_AFTER_FLOW_SECONDS, std::move(next)), "FinishFlowCreditPanel");
}
