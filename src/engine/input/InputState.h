#pragma once
// The state behind the Input facade, written by the dispatcher once a frame.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/input/Input.h"

namespace vz::InputState {

struct Keyboard {
    std::unordered_set<std::string> held;
    std::unordered_set<std::string> down;
    std::unordered_set<std::string> up;
    std::unordered_map<std::string, unsigned> downModifiers; // of this frame's downs, as they came
};

struct State {
    Keyboard keys;
    Vec2 pointer;
    bool touching = false;
    bool quit = false;
    std::function<bool()> quitGuard;
    std::vector<std::function<void(int, int)>> resizeListeners;
    IPointerHandler* worldHandler = nullptr;
    std::weak_ptr<LifeToken> worldOwner;
    bool worldHasOwner = false;
    std::function<void(const WorldPointerEvent&)> worldCallback;
};

State& Get();
/// Key names compare without case ("escape" is "Escape").
std::string Normalize(std::string_view name);
/// Sends a world touch to the handler and the callback that are set.
void SendToWorld(const WorldPointerEvent& e);

} // namespace vz::InputState
