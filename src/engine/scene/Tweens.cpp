/*
 * Turns move and value requests into TweenSpecs and hands them to the current engine's tween
 * manager. Move and MoveLocal share one builder and differ in the space they read and write. Each
 * spec carries the object's life token, which ties its callbacks to that object. KillMove reaches
 * position tweens of both kinds through a key made from the object's address.
 */
#include "engine/scene/Tweens.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vz::Tweens {

namespace {
TweenHandle StartMove(GameObject& object, Vec3 to, double seconds, std::function<void()> onComplete,
                      bool realtime, bool local) {
    TweenSpec settings;
    settings.duration = seconds;
    settings.realtime = realtime;
    // KillMove computes the same key from the address, so the two casts must stay in step.
    settings.key = reinterpret_cast<uintptr_t>(&object);
    settings.owner = object.Life();
    settings.hasOwner = true;
    settings.onComplete = std::move(onComplete);
    // The start is taken when the tween first runs, so a move queued behind others starts from where it is.
    struct From {
        bool taken = false;
        Vec3 value;
    };
    // Shared because the lambda's captures are const, and because a copied std::function would
    // otherwise carry its own start.
    auto from = std::make_shared<From>();
    // The raw pointer is valid only while the object lives; the owner token set above is what
    // guards its use.
    GameObject* target = &object;
    settings.onUpdate = [target, to, local, from](double t) {
        Transform& tr = target->transform();
        if (!from->taken) {
            from->value = local ? tr.localPosition() : tr.position();
            from->taken = true;
        }
        const Vec3 p = Lerp(from->value, to, static_cast<float>(t));
        if (local) {
            tr.SetLocalPosition(p);
        } else {
            tr.SetPosition(p);
        }
    };
    return Engine::Current().tweens().Start(std::move(settings));
}
} // namespace

TweenHandle Move(GameObject& object, Vec3 to, double seconds, std::function<void()> onComplete,
                 bool realtime) {
    return StartMove(object, to, seconds, std::move(onComplete), realtime, false);
}

TweenHandle MoveLocal(GameObject& object, Vec3 to, double seconds, std::function<void()> onComplete,
                      bool realtime) {
    return StartMove(object, to, seconds, std::move(onComplete), realtime, true);
}

TweenHandle Value(GameObject& owner, double from, double to, double seconds,
                  std::function<void(double)> onUpdate, std::function<void()> onComplete, bool realtime) {
    TweenSpec settings;
    settings.duration = seconds;
    settings.realtime = realtime;
    settings.owner = owner.Life();
    settings.hasOwner = true;
    settings.onComplete = std::move(onComplete);
    // With from 10 and to 20, t = 0.25 passes 12.5 to the callback. An empty callback is skipped,
    // so the tween can serve as a plain timer for onComplete.
    settings.onUpdate = [from, to, f = std::move(onUpdate)](double t) {
        if (f) {
            f(from + (to - from) * t);
        }
    };
    return Engine::Current().tweens().Start(std::move(settings));
}

void KillMove(GameObject& object) {
    Engine::Current().tweens().KillKey(reinterpret_cast<uintptr_t>(&object));
}

} // namespace vz::Tweens
