#pragma once
// Position tweens of objects. One position tween per object: a new one replaces the running one,
// whose completion then never comes. They stop silently when the object dies.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/TweenManager.h"

namespace vz {

class GameObject;

namespace Tweens {

/// Moves the object's world position to `to` over `seconds`, linearly.
TweenHandle Move(GameObject& object, Vec3 to, double seconds, std::function<void()> onComplete = {},
                 bool realtime = false);
/// Moves the object's local position to `to` over `seconds`, linearly.
TweenHandle MoveLocal(GameObject& object, Vec3 to, double seconds, std::function<void()> onComplete = {},
                      bool realtime = false);
/// A value tween that stops when `owner` dies.
TweenHandle Value(GameObject& owner, double from, double to, double seconds,
                  std::function<void(double)> onUpdate, std::function<void()> onComplete = {},
                  bool realtime = false);
/// Stops the object's position tween without completing it.
void KillMove(GameObject& object);

} // namespace Tweens
} // namespace vz
