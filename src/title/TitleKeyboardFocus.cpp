/*
 * Lets keys and gamepad work the title's buttons, with a frame round the focused one. Update reads
 * the input and lets whatever lies on top take it first; what remains moves the focus, presses the
 * button or goes back. FocusRoot picks the panel in charge, Candidates lists its usable buttons,
 * Nearest or Step chooses among them, and Focus stores the choice for PlaceFrame to draw. The
 * stored button counts for input just while shown_ is true. Going back runs through StartManager's
 * own calls, so its state machine still decides what is accepted.
 */
#include "title/TitleKeyboardFocus.h"

#include "dialogue/CreditPanel.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "settings/GameConfigController.h"
#include "shell/PlayerControls.h"
#include "title/StartManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The middle in world coordinates, with y growing upwards as the sorting and Move assume. A button
// without a RectTransform counts as lying at (0, 0).
vz::Vec2 Centre(const vz::Button& button) {
    const auto* rect = button.gameObject().GetComponent<vz::RectTransform>();
    if (rect == nullptr) {
        return {};
    }
    const vz::Rect r = rect->worldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Asks the whole hierarchy, so an object under a hidden parent is not active; neither is an unset
// or destroyed one.
bool Active(const vz::WeakRef<vz::GameObject>& o) {
    const vz::GameObject* object = o.Get();
    return object && object->activeInHierarchy();
}

// The credits panel shown over the title (a sibling of the menus), if any.
CreditPanel* OpenCredits(const StartManager& title) {
    const vz::GameObject* menus = title.MainUI.Get();
    const vz::GameObject* parent = menus ? menus->parent() : nullptr;
    if (parent == nullptr) {
        return nullptr;
    }
    for (vz::GameObject* child : parent->children()) {
        if (auto* panel = child->GetComponent<CreditPanel>(); panel && child->activeInHierarchy()) {
            return panel;
        }
    }
    return nullptr;
}

// The title's canvases sort below this; anything drawn above it comes from outside the title (the
// play-time kit's dialogs) and takes the keys as it takes the pointer.
constexpr int TITLE_CANVASES_BELOW = 100;

// A single ray at the middle of the screen stands for the whole of it: a dialog from outside
// counts if it has something to hit there and its root canvas sorts at 100 or above.
bool CoveredFromOutside() {
    const vz::Vec2 centre{vz::UiSystem::ScreenWidth() / 2.0f, vz::UiSystem::ScreenHeight() / 2.0f};
    const vz::Graphic* hit = vz::UiSystem::Raycast(centre);
    const vz::Canvas* canvas = hit ? vz::Canvas::RootOf(hit->gameObject()) : nullptr;
    return canvas && canvas->sortingOrder >= TITLE_CANVASES_BELOW;
}

// A dialog's backdrop that closes it on a tap is no choice to focus (a frame round the whole screen
// shows nothing); Escape does what its tap does.
bool IsBackdrop(const vz::Button& button) {
    const auto* rect = button.gameObject().GetComponent<vz::RectTransform>();
    if (rect == nullptr) {
        return false;
    }
    const vz::Rect r = rect->worldRect();
    // Both sides must reach 95 percent: on a 1920 by 1080 screen that is 1824 and 1026. A bar
    // across the full width but less high can still be focused.
    return r.width >= 0.95f * static_cast<float>(vz::UiSystem::ScreenWidth()) &&
           r.height >= 0.95f * static_cast<float>(vz::UiSystem::ScreenHeight());
}

// The keys and the gamepad's buttons that act alike (the main scene's key table pairs them the same).
constexpr std::initializer_list<const char*> CONFIRM = {"Return", "Space", "Keypad Enter", vz::PadKey::A};
constexpr std::initializer_list<const char*> BACK = {"Escape", vz::PadKey::B};
constexpr std::initializer_list<const char*> UP = {"Up", vz::PadKey::UP, vz::PadKey::STICK_UP};
constexpr std::initializer_list<const char*> DOWN = {"Down", vz::PadKey::DOWN, vz::PadKey::STICK_DOWN};
constexpr std::initializer_list<const char*> LEFT = {"Left", vz::PadKey::LEFT, vz::PadKey::STICK_LEFT};
constexpr std::initializer_list<const char*> RIGHT = {"Right", vz::PadKey::RIGHT, vz::PadKey::STICK_RIGHT};

bool AnyKeyDown(std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [](const char* n) { return vz::Input::GetKeyDown(n); });
}

} // namespace

// Asks from the topmost layer down, in the same order as HandleEscape, so that focus and Escape
// concern the same panel; change both together. The dialog has to come before the switch because
// UiStatus is Close while it stands, which would give the menus behind it.
vz::GameObject* TitleKeyboardFocus::FocusRoot() const {
    StartManager* title = StartManager::Instance();
    if (title == nullptr) {
        return nullptr;
    }
    if (CreditPanel* credits = OpenCredits(*title)) {
        return &credits->gameObject();
    }
    if (Active(title->ReviewMenu)) {
        return title->ReviewMenu.Get();
    }
    if (Active(title->CadpaPanel)) {
        return title->CadpaPanel.Get();
    }
    using S = StartManager::eUiStatus;
    switch (title->UiStatus) {
    case S::Close:
        return title->MainUI.Get();
    case S::OpenLoadPanel:
        return loadPanel.Get();
    case S::OpenMenuPanel:
        return menuPanel.Get();
    case S::OpenSideStoryPanel:
        return title->SideStoryPanel.Get();
    case S::OpenEncyclopedia:
        return encyclopediaPanel.Get();
    case S::OpenSoundMode:
        return musicPanel.Get();
    case S::Running:
        // No root while a panel moves: Candidates is then empty, and the arrows, Tab and confirm
        // find nothing to act on.
        break;
    }
    return nullptr;
}

std::vector<vz::Button*> TitleKeyboardFocus::Candidates() const {
    std::vector<vz::Button*> out;
    vz::GameObject* root = FocusRoot();
    if (root == nullptr || !root->activeInHierarchy()) {
        return out;
    }
    for (vz::Button* b : root->GetComponentsInChildren<vz::Button>()) {
        // A button without a click handler is left out, since confirming it would do nothing.
        if (b->enabled() && b->IsInteractable() && !b->onClick.empty() && !IsBackdrop(*b)) {
            out.push_back(b);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](vz::Button* a, vz::Button* b) {
        const vz::Vec2 ca = Centre(*a);
        const vz::Vec2 cb = Centre(*b);
        // Buttons whose centres differ by at most 4 in height count as one row and go from left to
        // right; otherwise the higher one comes first. Heights of 300 and 297 share a row, 300 and
        // 290 do not. Tab follows this order, and its first entry is where a new focus starts.
        if (std::abs(ca.y - cb.y) > 4) {
            return ca.y > cb.y;
        }
        return ca.x < cb.x;
    });
    return out;
}

// Without a starting button the first candidate is the answer, whatever the direction. Otherwise
// null means that nothing lies that way.
vz::Button* TitleKeyboardFocus::Nearest(const std::vector<vz::Button*>& candidates, vz::Button* from,
                                        vz::Vec2 dir) {
    if (from == nullptr) {
        return candidates.empty() ? nullptr : candidates.front();
    }
    const vz::Vec2 c = Centre(*from);
    vz::Button* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (vz::Button* b : candidates) {
        if (b == from) {
            continue;
        }
        const vz::Vec2 p = Centre(*b);
        // dir is a unit vector along one axis, so along is the distance in the pressed direction
        // and across the distance sideways.
        const float along = (p.x - c.x) * dir.x + (p.y - c.y) * dir.y;
        const float across = std::abs((p.x - c.x) * dir.y - (p.y - c.y) * dir.x);
        // Drops what lies behind or level with the start, so that Right cannot land on a button
        // straight above.
        if (along <= 1) {
            continue;
        }
        // Sideways distance counts double, to favour what lies straight ahead. Going right, a
        // button 100 ahead costs 100, while one 60 ahead and 30 to the side costs 60 + 60 = 120
        // and loses. On a tie the earlier candidate stays.
        const float cost = along + 2 * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = b;
        }
    }
    return best;
}

// A chain of guards, each of which may use up the frame's keys and return, so their order decides
// who gets a key. A new guard belongs above whatever it is meant to shield.
void TitleKeyboardFocus::Update() {
    StartManager* title = StartManager::Instance();
    if (title == nullptr) {
        return;
    }
    if (vz::Input::touching()) {
        shown_ = false; // the mouse took over
    }
    // The player's settings panel has its own keys (focus, Enter, Escape closes it), also in the frame
    // its Escape closed it.
    const PlayerControls* player = PlayerControls::Instance();
    const bool playerPanel = player && player->PanelShown();
    const bool playerPanelWasShown = playerPanelShown_;
    playerPanelShown_ = playerPanel;
    if (playerPanel || playerPanelWasShown) {
        shown_ = false;
        PlaceFrame();
        return;
    }
    // An Escape while the dialog is coming in would be lost to its opening: it closes the dialog as
    // soon as it stands.
    if (title->ReviewPanelOpening()) {
        // Just the back keys are remembered; other keys pressed while the dialog comes in are
        // dropped.
        escapeKept_ = escapeKept_ || AnyKeyDown(BACK);
        return;
    }
    if (escapeKept_) {
        // Cleared before the test, so a kept press is spent once even if the dialog has gone
        // meanwhile. If it stands, ViewReviewPanelCoroutine has already left Running, and the
        // dismissal is accepted.
        escapeKept_ = false;
        if (Active(title->ReviewMenu)) {
            HandleEscape();
            PlaceFrame();
            return;
        }
    }
    const bool confirm = AnyKeyDown(CONFIRM);
    // Every key handled further down must be part of this, because a frame without one returns
    // early. It also limits the ray of CoveredFromOutside to frames with a key press.
    const bool anyKey = confirm || AnyKeyDown(BACK) || AnyKeyDown({"Tab"}) || AnyKeyDown(UP) ||
                        AnyKeyDown(DOWN) || AnyKeyDown(LEFT) || AnyKeyDown(RIGHT);
    if (anyKey && CoveredFromOutside()) {
        shown_ = false;
        PlaceFrame();
        return;
    }
    if (!anyKey) {
        // FocusRoot is null during a panel's animation, so the frame goes as soon as the panel
        // starts to move, not when it has arrived.
        if (shown_ && FocusRoot() != focusRoot_.Get()) {
            shown_ = false; // a dialog or panel came over the focused button
        }
        PlaceFrame(); // follows a button that moves or goes
        return;
    }
    // The settings screen over the title has its own controls; Escape closes it.
    if (GameConfigController* settings = GameConfigController::Instance(); settings && settings->isEntered) {
        if (AnyKeyDown(BACK)) {
            settings->OnBtnClose();
        }
        shown_ = false;
        PlaceFrame();
        return;
    }
    // The background put over the menus: any key brings the menus back.
    if (vz::Canvas* back = title->BackImageCanvas.Get(); back && back->sortingOrder > 0) {
        // The key is spent on this and does not also press or move anything.
        title->HideAndViewUibutton(1);
        return;
    }
    const std::vector<vz::Button*> candidates = Candidates();
    vz::Button* current = focused_.Get();
    // The stored button may have been disabled or belong to a panel that is no longer in charge;
    // forgetting it keeps confirm from pressing it unseen.
    if (current && std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
        current = nullptr;
        focused_ = {};
    }
    if (AnyKeyDown(BACK)) {
        HandleEscape();
    } else if (confirm) {
        // Confirm presses just what the frame shows. With no frame, the first press brings it up
        // on the first candidate and the second one presses.
        if (current && shown_) {
            current->Press();
        } else {
            Focus(Nearest(candidates, nullptr, {}));
        }
    } else if (vz::Input::GetKeyDown("Tab")) {
        Step((vz::Input::KeyDownModifiers("Tab") & vz::KEY_MOD_SHIFT) != 0 ? -1 : 1);
    } else if (AnyKeyDown(UP)) {
        Move({0, 1});
    } else if (AnyKeyDown(DOWN)) {
        Move({0, -1});
    } else if (AnyKeyDown(LEFT)) {
        Move({-1, 0});
    } else if (AnyKeyDown(RIGHT)) {
        Move({1, 0});
    }
    // Runs after the input, so a new focus is drawn in the same frame, and a button that its own
    // press has hidden loses the frame at once.
    PlaceFrame();
}

// Closes one layer per press, the topmost first. It uses the StartManager without a test, so
// callers must know that there is one, as Update does.
bool TitleKeyboardFocus::HandleEscape() {
    StartManager* title = StartManager::Instance();
    if (CreditPanel* credits = OpenCredits(*title)) {
        // Goes through the panel's own button, so that closing by key takes the same way as a
        // click.
        if (auto* close = credits->gameObject().GetComponentInChildren<vz::Button>()) {
            close->Press();
        }
        return true;
    }
    if (Active(title->ReviewMenu)) {
        title->PushReviewPanelBackground();
        return true;
    }
    if (Active(title->CadpaPanel)) {
        title->oncloseCadpa();
        return true;
    }
    if (title->UiStatus == StartManager::eUiStatus::Close) {
        title->AskQuit();
    } else {
        // During an animation UiStatus is Running and the press ends up here, where PushClosePanel
        // drops it.
        title->PushClosePanel();
    }
    return true;
}

// With the frame hidden there is no starting point, so any arrow goes to the first candidate.
void TitleKeyboardFocus::Move(vz::Vec2 dir) {
    const std::vector<vz::Button*> candidates = Candidates();
    vz::Button* current = shown_ ? focused_.Get() : nullptr;
    vz::Button* next = Nearest(candidates, current, dir);
    // At the edge, where nothing lies ahead, the focus stays; focusing the same button again also
    // scrolls it back into view.
    Focus(next ? next : current);
}

void TitleKeyboardFocus::Step(int by) {
    const std::vector<vz::Button*> candidates = Candidates();
    if (candidates.empty()) {
        return;
    }
    auto it = std::find(candidates.begin(), candidates.end(), focused_.Get());
    // With no visible focus the index starts one step outside the list: forwards from -1 to 0, the
    // first button; backwards from 0 to -1, which wraps to the last.
    int index =
        it == candidates.end() || !shown_ ? (by > 0 ? -1 : 0) : static_cast<int>(it - candidates.begin());
    const int n = static_cast<int>(candidates.size());
    // In C++ the remainder of a negative number is negative, hence the added n: with 5 buttons,
    // index -1 gives (-1 + 5) % 5 = 4.
    index = ((index + by) % n + n) % n;
    Focus(candidates[static_cast<size_t>(index)]);
}

void TitleKeyboardFocus::Focus(vz::Button* button) {
    if (button == nullptr) {
        return;
    }
    focused_ = vz::WeakRef<vz::Button>(button);
    // Remembers which panel was in charge when the button was chosen; Update compares it with the
    // current one to notice that another has taken over.
    focusRoot_ = vz::WeakRef<vz::GameObject>(FocusRoot());
    shown_ = true;
    ScrollIntoView(*button);
}

// Moves the content by the smallest shift that brings the button's edge inside the view,
// separately for each axis the list scrolls in. Buttons outside a ScrollRect are left alone.
void TitleKeyboardFocus::ScrollIntoView(vz::Button& button) {
    auto* scroll = button.gameObject().GetComponentInParent<vz::ScrollRect>();
    auto* rect = button.gameObject().GetComponent<vz::RectTransform>();
    if (scroll == nullptr || rect == nullptr) {
        return;
    }
    vz::RectTransform* view = scroll->viewport.Get();
    if (view == nullptr) {
        view = scroll->gameObject().GetComponent<vz::RectTransform>();
    }
    if (view == nullptr) {
        return;
    }
    const vz::Rect v = view->worldRect();
    const vz::Rect r = rect->worldRect();
    vz::Vec2 shift{};
    if (scroll->horizontal) {
        if (r.x < v.x) {
            shift.x = v.x - r.x;
        } else if (r.x + r.width > v.x + v.width) {
            // A view from 0 to 400 and a button from 380 to 460 give 400 - 460 = -60, so the
            // content moves left until the right edges meet.
            shift.x = (v.x + v.width) - (r.x + r.width);
        }
    }
    if (scroll->vertical) {
        if (r.y < v.y) {
            shift.y = v.y - r.y;
        } else if (r.y + r.height > v.y + v.height) {
            shift.y = (v.y + v.height) - (r.y + r.height);
        }
    }
    if (shift.x != 0 || shift.y != 0) {
        // Ends any scrolling still under way, which would otherwise carry the content on from the
        // position set next.
        scroll->StopMovement();
        scroll->SetContentPosition(scroll->contentPosition() + shift);
    }
}

// Works from the button's present place each time, so the frame follows scrolling and animation.
// It hides when the focus is hidden or its button is gone, inactive or disabled.
void TitleKeyboardFocus::PlaceFrame() {
    vz::RectTransform* f = frame.Get();
    if (f == nullptr) {
        return;
    }
    vz::Button* target = shown_ ? focused_.Get() : nullptr;
    auto* rect = target ? target->gameObject().GetComponent<vz::RectTransform>() : nullptr;
    vz::RectTransform* parent = f->parentRect();
    if (rect == nullptr || parent == nullptr || !target->gameObject().activeInHierarchy() ||
        !target->IsInteractable()) {
        if (f->gameObject().activeSelf()) {
            f->gameObject().SetActive(false);
        }
        return;
    }
    const vz::Rect r = rect->worldRect();
    const vz::Rect p = parent->worldRect();
    // With anchors and pivot at the lower left corner, the position is a plain offset from the
    // parent's corner. With the parent at (0, 0) and a margin of 4, a 120 by 40 button at (300,
    // 200) puts the frame at (296, 196), sized 128 by 48.
    f->SetAnchors({0, 0}, {0, 0});
    f->SetPivot({0, 0});
    f->SetAnchoredPosition({r.x - p.x - margin, r.y - p.y - margin});
    f->SetSizeDelta({r.width + 2 * margin, r.height + 2 * margin});
    if (!f->gameObject().activeSelf()) {
        f->gameObject().SetActive(true);
    }
    vz::GameObject* canvasRoot = f->gameObject().parent();
    // The list holds at least the frame itself, so back() is valid here; the comparison avoids
    // reordering the children when the frame is already last.
    if (canvasRoot && canvasRoot->children().back() != &f->gameObject()) {
        f->gameObject().SetAsLastSibling(); // over a credits panel opened later
    }
}
