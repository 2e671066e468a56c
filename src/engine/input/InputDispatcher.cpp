/*
 * Turns one frame's queued raw input into keyboard state, text for the focused field, and pointer
 * calls on UI components or the world. Dispatch applies a resize and a quit first, then keys,
 * text, pointers and wheels, so pointer positions are flipped with the new screen height. Press
 * picks the press and drag targets once; Move and Release keep to them even when the pointer has
 * left them. Results for game code go into the shared InputState, while the gesture lives in the
 * dispatcher's members.
 */
#include "engine/input/InputDispatcher.h"

#include <cmath>

#include "engine/input/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextInputFocus.h"
#include "engine/ui/UiSystem.h"

namespace vz {

namespace {
// The first component from `start` up to its canvas root that is an I.
template <typename I> Component* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) {
                return c.get();
            }
        }
    }
    return nullptr;
}

// The nearest object with either interface wins: a child that only takes clicks keeps the press
// from a parent that takes downs.
Component* FindPressTarget(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (c->isActiveAndEnabled() && (dynamic_cast<IPointerDownHandler*>(c.get()) ||
                                            dynamic_cast<IPointerClickHandler*>(c.get()))) {
                return c.get();
            }
        }
    }
    return nullptr;
}

// Walks up from the hit, so a release over a button's label, a child object, still counts as over
// the button.
bool IsUnder(const Graphic* hit, const Component* target) {
    if (!hit || !target) {
        return false;
    }
    for (const GameObject* o = &hit->gameObject(); o; o = o->parent()) {
        if (o == &target->gameObject()) {
            return true;
        }
    }
    return false;
}

// Left and right keys fold into one bit. The names must be spelled as InputState::Normalize leaves
// them, since held stores them that way.
unsigned HeldModifiers(const std::unordered_set<std::string>& held) {
    const auto any = [&held](const char* a, const char* b) { return held.contains(a) || held.contains(b); };
    return (any("left shift", "right shift") ? KEY_MOD_SHIFT : 0u) |
           (any("left ctrl", "right ctrl") ? KEY_MOD_CTRL : 0u) |
           (any("left alt", "right alt") ? KEY_MOD_ALT : 0u);
}

// With a screen 1080 high, y = 100 from the top becomes 980 from the bottom.
Vec2 FromTopLeft(float x, float y) {
    return {x, static_cast<float>(UiSystem::ScreenHeight()) - y};
}
} // namespace

void InputDispatcher::Dispatch(InputQueue& queue, PlatformEvents& platform) {
    auto& state = InputState::Get();
    state.keys.down.clear();
    state.keys.up.clear();
    state.keys.downModifiers.clear();

    if (platform.resized) {
        UiSystem::SetScreenSize(platform.resized->width, platform.resized->height);
        // A copy, so that a listener may register another one without upsetting this loop.
        auto listeners = state.resizeListeners;
        for (auto& fn : listeners) {
            fn(platform.resized->width, platform.resized->height);
        }
    }
    if (platform.quit) {
        auto guard = state.quitGuard; // it may replace itself
        if (!guard || !guard()) {
            state.quit = true;
        }
    }

    for (const KeyEvent& k : queue.keys) {
        const std::string name = InputState::Normalize(k.name);
        if (k.down) {
            // insert reports false for a key already held, so a repeat makes no second down.
            if (state.keys.held.insert(name).second) {
                state.keys.down.insert(name);
                // A chord read at its own moment: Alt let go later in the same frame still counts.
                state.keys.downModifiers[name] = k.modifiers | HeldModifiers(state.keys.held);
            }
            if (ITextInputReceiver* r = TextInputFocus::Current()) {
                r->OnKey(k.name); // key repeats reach the field too
            }
        } else if (state.keys.held.erase(name) > 0) {
            // Reached only for a key that was held; one pressed and released within a frame is in
            // both down and up.
            state.keys.up.insert(name);
        }
    }
    for (const TextEvent& t : queue.texts) {
        if (ITextInputReceiver* r = TextInputFocus::Current()) {
            t.composing ? r->OnComposition(t.text) : r->OnTextInput(t.text);
        }
    }
    while (!queue.pointers.empty()) {
        const PointerEvent p = queue.pointers.front();
        queue.pointers.pop_front();
        const Vec2 position = FromTopLeft(p.x, p.y);
        state.pointer = position;
        switch (p.phase) {
        case PointerPhase::Press:
            Press(position);
            break;
        case PointerPhase::Move:
            Move(position);
            break;
        case PointerPhase::Release:
            Release(position);
            break;
        }
    }
    for (const WheelEvent& w : queue.wheels) {
        Wheel(w);
    }
    // Read after all pointers: a press and its release within one frame leave this false.
    state.touching = pressed_;
    queue.keys.clear();
    queue.texts.clear();
    queue.wheels.clear();
    platform.Clear();
}

void InputDispatcher::Press(Vec2 position) {
    if (pressed_) {
        Release(data_.position); // a press without its release (a lost event) ends the old one first
    }
    pressed_ = true;
    dragging_ = false;
    UiSystem::SetHovered(nullptr);
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = position;

    Graphic* hit = UiSystem::Raycast(position);
    pressOnUi_ = hit != nullptr;
    Component* target = hit ? FindPressTarget(&hit->gameObject()) : nullptr;
    pressTarget_ = target;
    // Looked up apart from the press target: a button inside a draggable list takes the press
    // while the list takes the drag.
    dragTarget_ = hit ? FindHandler<IDragHandler>(&hit->gameObject()) : nullptr;

    // A press anywhere but on the focused field ends its editing.
    if (ITextInputReceiver* focused = TextInputFocus::Current()) {
        if (dynamic_cast<ITextInputReceiver*>(target) != focused) {
            TextInputFocus::Set(nullptr);
        }
    }
    if (!pressOnUi_) {
        InputState::SendToWorld({PointerPhase::Press, position});
        return;
    }
    // Comes after the focus check above, so focus set by this handler is not cleared again by the
    // same press.
    if (auto* down = dynamic_cast<IPointerDownHandler*>(target)) {
        down->OnPointerDown(data_);
    }
}

void InputDispatcher::Move(Vec2 position) {
    data_.delta = position - data_.position;
    data_.position = position;
    // A pointer moving with nothing pressed is a mouse: what it rests over shows its hover state.
    UiSystem::SetHovered(pressed_ ? nullptr : UiSystem::Raycast(position));
    // A press that began on the world stays there: its moves reach no UI element, and the world is
    // sent only press and release.
    if (!pressed_ || !pressOnUi_) {
        return;
    }
    Component* drag = dragTarget_.Get();
    if (!drag) {
        return;
    }
    if (!dragging_) {
        // Measured straight from the press point, not along the path: with the default threshold
        // of 10, an offset of (6, 7) is about 9.2 and stays a press, while (6, 8) is exactly 10
        // and starts the drag.
        const Vec2 d = position - data_.pressPosition;
        if (std::hypot(d.x, d.y) < dragThreshold) {
            return;
        }
        dragging_ = true;
        data_.dragging = true;
        // The drag takes the pointer over: the pressed element lets go and will not click.
        if (auto* down = dynamic_cast<IPointerDownHandler*>(pressTarget_.Get())) {
            down->OnPointerUp(data_);
        }
        pressTarget_ = nullptr;
        dynamic_cast<IDragHandler*>(drag)->OnBeginDrag(data_);
    }
    dynamic_cast<IDragHandler*>(drag)->OnDrag(data_);
}

void InputDispatcher::Release(Vec2 position) {
    data_.delta = position - data_.position;
    data_.position = position;
    if (!pressed_) {
        // A release without a press seen here: it belongs to whatever lies under it.
        if (!UiSystem::Raycast(position)) {
            InputState::SendToWorld({PointerPhase::Release, position});
        }
        return;
    }
    // Cleared before the handlers below run, so PressIsOnUi is already false inside them.
    pressed_ = false;
    if (!pressOnUi_) {
        InputState::SendToWorld({PointerPhase::Release, position});
        return;
    }
    if (dragging_) {
        dragging_ = false;
        if (auto* drag = dynamic_cast<IDragHandler*>(dragTarget_.Get())) {
            drag->OnEndDrag(data_);
        }
        return;
    }
    Component* target = pressTarget_.Get();
    pressTarget_ = nullptr;
    if (auto* down = dynamic_cast<IPointerDownHandler*>(target)) {
        // The up is sent wherever the pointer is released; the click below needs the release to
        // lie over the target.
        down->OnPointerUp(data_);
    }
    if (auto* click = dynamic_cast<IPointerClickHandler*>(target)) {
        if (IsUnder(UiSystem::Raycast(position), target)) {
            click->OnPointerClick(data_);
        }
    }
}

void InputDispatcher::Wheel(const WheelEvent& wheel) {
    // Wheels are handled after the frame's pointers, so this is where the pointer ended up, not
    // where it was at the wheel step.
    Graphic* hit = UiSystem::Raycast(data_.position);
    if (!hit) {
        return;
    }
    if (auto* scroll = dynamic_cast<IScrollHandler*>(FindHandler<IScrollHandler>(&hit->gameObject()))) {
        PointerEventData e = data_;
        // Set on a copy, so the scroll does not linger in data_ for later pointer events.
        e.scrollDelta = {wheel.x, wheel.y};
        scroll->OnScroll(e);
    }
}

} // namespace vz
