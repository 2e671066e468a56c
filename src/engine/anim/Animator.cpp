/*
 * Plays keyframed motions on a GameObject's children, driven by a small state machine. Game code
 * writes parameters into params_, and once per frame the Animation stage calls Tick on each live,
 * enabled Animator. Tick first looks for a transition whose conditions hold, and only if none
 * fires does it advance stateTime_ and apply the current state's tracks. Enter is the single place
 * that changes state and restarts the clock, whether called from Play or from Tick.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vz {

namespace {
std::vector<Animator*>& Live() {
    static std::vector<Animator*> live;
    return live;
}
} // namespace

void Animator::Awake() {
    Live().push_back(this);
    // A controller set from code before Awake wins over the one named in the scene file.
    if (!controller_ && !controllerField.empty()) {
        SetController(controllerField);
    }
}

void Animator::OnDestroy() {
    std::erase(Live(), this);
}

void Animator::SetController(const std::string& resourcePath) {
    controllerPath_ = resourcePath;
    auto c = AnimatorController::Load(resourcePath);
    if (!c) {
        Log::Warn("{}: animator controller '{}' could not be loaded", gameObject().Path(), resourcePath);
    }
    SetController(std::move(c));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    targets_.clear();
    // The default state is not applied here: the next Tick sees entered_ as false and calls Enter,
    // unless Play does so first.
    entered_ = false;
    if (controller_) {
        for (const auto& [name, value] : controller_->defaults) {
            // try_emplace keeps a value that game code set before the controller arrived; only
            // parameters still absent take their default.
            params_.try_emplace(name, value);
        }
        state_ = controller_->defaultState;
    }
}

int& Animator::Param(const std::string& name, AnimParamType) {
    return params_[name];
}

void Animator::SetBool(const std::string& name, bool value) {
    params_[name] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second != 0;
}

void Animator::SetInteger(const std::string& name, int value) {
    params_[name] = value;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second;
}

void Animator::SetTrigger(const std::string& name) {
    params_[name] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    params_[name] = 0;
}
bool Animator::GetTrigger(const std::string& name) const {
    return GetBool(name);
}

void Animator::Play(const std::string& state) {
    if (controller_ && !controller_->states.contains(state)) {
        Log::Warn("{}: animator has no state '{}'", gameObject().Path(), state);
        return;
    }
    Enter(state);
}

// Needs controller_ to be set, which Tick checks before calling. A parameter that was never set
// counts as 0.
bool Animator::Holds(const AnimCondition& c) const {
    const int v = GetInteger(c.param);
    switch (c.op) {
    case AnimCondition::Op::Greater:
        return v > c.value;
    case AnimCondition::Op::Less:
        return v < c.value;
    case AnimCondition::Op::Equals:
        // A trigger only has to be raised, so the condition's own value is ignored for it.
        if (auto it = controller_->parameters.find(c.param);
            it != controller_->parameters.end() && it->second == AnimParamType::Trigger) {
            return v != 0;
        }
        return v == c.value;
    }
    return false;
}

void Animator::Enter(const std::string& state) {
    state_ = state;
    stateTime_ = 0;
    motionDone_ = false;
    entered_ = true;
    // Writes the first pose at once, so the old state's values are not left showing until the next
    // Tick.
    Apply(0);
}

void Animator::Apply(double t) {
    if (!controller_) {
        return;
    }
    auto it = controller_->states.find(state_);
    if (it == controller_->states.end()) {
        return;
    }
    const AnimState& st = it->second;
    double local = t;
    if (st.loop && st.duration > 0) {
        // Wraps the clock into one pass of the motion: with a duration of 2, t = 5 gives 1.
        local = std::fmod(t, st.duration);
    }
    for (const AnimTrack& track : st.tracks) {
        // Children are looked up by path once and then held weakly. A destroyed or not yet
        // existing child is searched for again on each Apply, and its track is skipped meanwhile.
        auto& ref = targets_[track.path];
        GameObject* target = ref.Get();
        if (target == nullptr) {
            target = gameObject().FindChild(track.path);
            if (target == nullptr) {
                continue;
            }
            ref = WeakRef<GameObject>(target);
        }
        if (const auto* setter = AnimatedProperty::Find(track.property)) {
            (*setter)(*target, track.Evaluate(local));
        }
    }
}

void Animator::Tick(double dt) {
    if (!controller_) {
        return;
    }
    if (!entered_) {
        Enter(state_.empty() ? controller_->defaultState : state_);
    }
    // Transitions are tried in file order and the first that qualifies wins, so at most one fires
    // per Tick.
    for (const AnimTransition& tr : controller_->transitions) {
        if (tr.from != "*" && tr.from != state_) {
            continue;
        }
        if (tr.afterMotion && !motionDone_) {
            continue;
        }
        bool usesTrigger = false;
        bool all = true;
        for (const auto& c : tr.conditions) {
            if (!Holds(c)) {
                all = false;
                break;
            }
            auto p = controller_->parameters.find(c.param);
            usesTrigger =
                usesTrigger || (p != controller_->parameters.end() && p->second == AnimParamType::Trigger);
        }
        // A condition-free "any state" transition would fire every frame.
        if (!all || (tr.from == "*" && tr.conditions.empty()) || (tr.to == state_ && !usesTrigger)) {
            continue;
        }
        // Triggers are lowered only when their transition really fires; until then they stay
        // raised and can be used in a later frame.
        for (const auto& c : tr.conditions) {
            auto p = controller_->parameters.find(c.param);
            if (p != controller_->parameters.end() && p->second == AnimParamType::Trigger) {
                params_[c.param] = 0;
            }
        }
        Enter(tr.to);
        // The new state keeps time 0 for this frame; dt is first added on the next Tick.
        return;
    }
    const AnimState& st = controller_->states.at(state_);
    if (motionDone_) {
        return;
    }
    stateTime_ += dt;
    // Clamping to the duration makes the motion end exactly on its last values even when dt
    // overshoots. From then on nothing is written, and afterMotion transitions can fire from the
    // next Tick.
    if (!st.loop && stateTime_ >= st.duration) {
        motionDone_ = true;
        Apply(st.duration);
        return;
    }
    Apply(stateTime_);
}

void Animator::Install(Engine& engine) {
    engine.AddStage(Stage::Animation, [] {
        const double dt = Time::deltaTime();
        // Iterates over a copy because a setter run by Tick may wake another Animator, and its
        // push_back would invalidate iterators into the live list.
        for (Animator* a : std::vector<Animator*>(Live())) {
            if (a->isActiveAndEnabled()) {
                a->Tick(dt);
            }
        }
    });
}

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>(
        "Animator", [](Animator& a, const FieldReader& r) { r("controller", a.controllerField); });
}

} // namespace vz
