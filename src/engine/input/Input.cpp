/*
 * Keeps the input state in one process-wide object and answers the game's questions about it. Key
 * queries look up a normalized name in the sets for held, pressed and released keys, so they
 * ignore case. Pointer events for the game world go through SendToWorld to a handler object, a
 * callback or both.
 */
#include "engine/input/Input.h"

#include <cctype>

#include "engine/input/InputState.h"
#include "engine/ui/UiSystem.h"

namespace vz {

namespace InputState {
State& Get() {
    static State state;
    return state;
}

// The key sets must be filled with names that went through here, or the queries below will miss
// them.
std::string Normalize(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

void SendToWorld(const WorldPointerEvent& e) {
    State& s = Get();
    // The handler is a raw pointer, so the owner's life is checked before each use and a dead one
    // is dropped. A handler registered without an owner gets no such check and must be cleared
    // before it is destroyed.
    if (s.worldHandler && s.worldHasOwner && !IsAlive(s.worldOwner)) {
        s.worldHandler = nullptr;
        s.worldHasOwner = false;
    }
    // The handler hears presses and releases only; the callback after it gets every phase.
    if (IPointerHandler* h = s.worldHandler) {
        if (e.phase == PointerPhase::Press) {
            h->OnWorldPointerDown(e.position);
        } else if (e.phase == PointerPhase::Release) {
            h->OnWorldPointerUp(e.position);
        }
    }
    if (s.worldCallback) {
        auto callback = s.worldCallback; // it may replace itself
        callback(e);
    }
}
} // namespace InputState

namespace Input {

bool GetKey(std::string_view name) {
    return InputState::Get().keys.held.contains(InputState::Normalize(name));
}
bool GetKeyDown(std::string_view name) {
    return InputState::Get().keys.down.contains(InputState::Normalize(name));
}
bool GetKeyUp(std::string_view name) {
    return InputState::Get().keys.up.contains(InputState::Normalize(name));
}
unsigned KeyDownModifiers(std::string_view name) {
    const auto& mods = InputState::Get().keys.downModifiers;
    const auto it = mods.find(InputState::Normalize(name));
    return it == mods.end() ? KEY_MOD_NONE : it->second;
}

Vec2 mousePosition() {
    return InputState::Get().pointer;
}
bool touching() {
    return InputState::Get().touching;
}
int screenWidth() {
    return UiSystem::ScreenWidth();
}
int screenHeight() {
    return UiSystem::ScreenHeight();
}
// Listeners add up, while a new quit guard replaces the one before.
void OnScreenResized(std::function<void(int, int)> fn) {
    InputState::Get().resizeListeners.push_back(std::move(fn));
}
bool quitRequested() {
    return InputState::Get().quit;
}
void SetQuitGuard(std::function<bool()> guard) {
    InputState::Get().quitGuard = std::move(guard);
}

void SetWorldPointerHandler(IPointerHandler* handler, std::weak_ptr<LifeToken> owner) {
    auto& s = InputState::Get();
    s.worldHandler = handler;
    // Must be read before the owner is moved away below. An empty owner means the handler's life
    // is not tracked.
    s.worldHasOwner = !owner.expired();
    s.worldOwner = std::move(owner);
}

void SetWorldPointerCallback(std::function<void(const WorldPointerEvent&)> callback) {
    InputState::Get().worldCallback = std::move(callback);
}

void ClearWorldPointer() {
    auto& s = InputState::Get();
    s.worldHandler = nullptr;
    s.worldHasOwner = false;
    s.worldCallback = nullptr;
}

// Drops resize listeners, the quit guard and the world pointer targets along with the keys, so
// they have to be registered again.
void Reset() {
    InputState::Get() = InputState::State{};
}

} // namespace Input
} // namespace vz
