// The keyboard focus: arrows and Tab walk the buttons a tap could reach now (the topmost panel's, as a
// button covered by another panel does not answer a tap at its centre), Enter presses the focused one.
#include "shell/PlayerControls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dialogue/TalkManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "shell/UtilManager.h"

namespace {

vz::Vec2 Centre(const vz::Button& b) {
    const vz::Rect r = b.gameObject().GetComponent<vz::RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

bool Reachable(vz::Button& b) {
    if (!b.isActiveAndEnabled() || !b.IsInteractable() || !b.gameObject().GetComponent<vz::RectTransform>()) {
        return false;
    }
    // A panel slid off the screen (the closed menu) has no button a finger could reach.
    const vz::Vec2 c = Centre(b);
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(vz::UiSystem::ScreenWidth()) ||
        c.y > static_cast<float>(vz::UiSystem::ScreenHeight())) {
        return false;
    }
    const vz::Graphic* hit = vz::UiSystem::Raycast(c);
    for (const vz::GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent()) {
        if (o == &b.gameObject()) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<vz::Button*> PlayerControls::ReachableButtons() const {
    std::vector<vz::Button*> buttons;
    // A choice is answered in the talk window: the keys walk its buttons only.
    const TalkManager* talk = TalkManager::Instance();
    const vz::GameObject* only =
        talk && talk->ChoiceOpen() && talk->textWindowCanvas.Get() ? talk->textWindowCanvas.Get() : nullptr;
    for (vz::Canvas* canvas : vz::Canvas::All()) {
        if (!canvas->isActiveAndEnabled() || (only && &canvas->gameObject() != only)) {
            continue;
        }
        for (vz::Button* b : canvas->gameObject().GetComponentsInChildren<vz::Button>()) {
            if (Reachable(*b)) {
                buttons.push_back(b);
            }
        }
    }
    // Reading order: rows from the top, then left to right.
    std::sort(buttons.begin(), buttons.end(), [](const vz::Button* a, const vz::Button* b) {
        const vz::Vec2 p = Centre(*a);
        const vz::Vec2 q = Centre(*b);
        if (std::abs(p.y - q.y) > 4) {
            return p.y > q.y;
        }
        return p.x < q.x;
    });
    buttons.erase(std::unique(buttons.begin(), buttons.end()), buttons.end());
    return buttons;
}

void PlayerControls::MoveFocus(PlayerAction direction) {
    const std::vector<vz::Button*> buttons = ReachableButtons();
    if (buttons.empty()) {
        focused_ = nullptr;
        ShowFocus();
        return;
    }
    vz::Button* current = focused_.Get();
    auto at = std::find(buttons.begin(), buttons.end(), current);
    if (at == buttons.end()) {
        // The first key only shows where the focus is: on the panel's first choice rather than on the
        // menu button or a close button, unless those are all there is.
        const UtilManager* u = UtilManager::Instance();
        const vz::Button* menu = u ? u->menuButton.Get() : nullptr;
        auto first = std::find_if(buttons.begin(), buttons.end(), [menu](const vz::Button* b) {
            return b != menu && b->gameObject().name() != "CloseButton";
        });
        focused_ = first != buttons.end() ? *first : buttons.front();
        ShowFocus();
        return;
    }
    const auto index = static_cast<size_t>(at - buttons.begin());
    if (direction == PlayerAction::FocusNext || direction == PlayerAction::FocusPrevious) {
        const size_t n = buttons.size();
        focused_ = buttons[direction == PlayerAction::FocusNext ? (index + 1) % n : (index + n - 1) % n];
        ShowFocus();
        return;
    }
    // The nearest button on the side of the arrow, nearer along the arrow than across it.
    const vz::Vec2 from = Centre(*current);
    const vz::Vec2 dir = direction == PlayerAction::FocusUp     ? vz::Vec2{0, 1}
                         : direction == PlayerAction::FocusDown ? vz::Vec2{0, -1}
                         : direction == PlayerAction::FocusLeft ? vz::Vec2{-1, 0}
                                                                : vz::Vec2{1, 0};
    // Buttons within about 60° of the arrow come first; only without one does a wider angle count.
    vz::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (vz::Button* b : buttons) {
        const vz::Vec2 to = Centre(*b);
        const float along = (to.x - from.x) * dir.x + (to.y - from.y) * dir.y;
        const float across = std::abs((to.x - from.x) * dir.y - (to.y - from.y) * dir.x);
        if (b == current || along <= 1) {
            continue;
        }
        const float outside = across > 2 * along ? 1e6f : 0.0f;
        const float score = outside + along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) {
        focused_ = best;
    }
    ShowFocus();
}

void PlayerControls::PressFocused() {
    vz::Button* b = focused_.Get();
    if (b == nullptr && Situation() == PlayerSituation::ChoiceOpen) {
        // Enter on an answer nobody pointed at yet shows the focus first: an answer is never taken blind.
        MoveFocus(PlayerAction::FocusNext);
        return;
    }
    if (b && Reachable(*b)) {
        b->Press();
    }
}

void PlayerControls::ShowFocus() {
    vz::GameObject* frame = focusFrame.Get();
    if (frame == nullptr) {
        return;
    }
    vz::Button* b = focused_.Get();
    if (b == nullptr || !Reachable(*b)) {
        if (frame->activeSelf()) {
            frame->SetActive(false);
        }
        return;
    }
    auto* rt = frame->GetComponent<vz::RectTransform>();
    vz::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (canvas == nullptr) {
        return;
    }
    const float scale = canvas->scaleFactor();
    const vz::Rect r = b->gameObject().GetComponent<vz::RectTransform>()->screenRect();
    constexpr float kMargin = 6; // canvas units around the button
    const vz::Vec2 position{r.x / scale - kMargin, r.y / scale - kMargin};
    const vz::Vec2 size{r.width / scale + 2 * kMargin, r.height / scale + 2 * kMargin};
    // Followed every frame (panels slide); touched only when it moved, so a still frame is not redrawn.
    if (rt->anchoredPosition() != position || rt->sizeDelta() != size) {
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
    }
    if (!frame->activeSelf()) {
        frame->SetActive(true);
    }
}
