/*
 * Turns changes of the enabled flag into OnEnable and OnDisable calls, and hands coroutines and
 * delayed calls to the current engine under this component's Life(), so that stopping or
 * cancelling reaches only its own work.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vz {

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Before Awake only the flag changes; the GameObject reads it after Awake and sends OnEnable
    // then if it is still set.
    if (awoken_ && owner_->activeInHierarchy() && !destroyed_) {
        if (enabled) {
            OnEnable();
        } else {
            OnDisable();
        }
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

TaskHandle Component::StartCoroutine(Task task, std::string name) {
    if (destroyed_) {
        return {};
    }
    return Engine::Current().tasks().Start(std::move(task), std::move(name), Life(), true);
}

void Component::StopAllCoroutines() {
    Engine::Current().tasks().StopOwnedBy(Life());
}

void Component::Invoke(double seconds, std::function<void()> fn) {
    Engine::Current().invoker().Invoke(Life(), seconds, std::move(fn));
}

void Component::CancelInvoke() {
    Engine::Current().invoker().Cancel(Life());
}

bool Component::IsInvoking() const {
    return Engine::Current().invoker().IsInvoking(Life());
}

} // namespace vz
