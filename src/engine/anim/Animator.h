#pragma once
// Plays an animator controller on its object: game code sets parameters, the controller's
// transitions pick the state, and the state's motion changes properties of the object's children.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"

namespace vz {

class Engine;

class Animator : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

    /// Resource path of the controller ("animations/menu"); loads it now.
    void SetController(const std::string& resourcePath);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::string& controllerPath() const { return controllerPath_; }

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    /// Jumps to a state and plays its motion from the start.
    void Play(const std::string& state);

    const std::string& CurrentState() const { return state_; }
    double StateTime() const { return stateTime_; }
    /// True once the current state's motion has played to its end (never for looping states).
    bool MotionDone() const { return motionDone_; }

    /// Advances one frame: transitions, then the motion.
    void Tick(double dt);

    /// Adds the animation stage to the engine's frame.
    static void Install(Engine& engine);

    std::string controllerField; // as read from scene files

private:
    bool Holds(const AnimCondition& c) const;
    void Enter(const std::string& state);
    void Apply(double t);
    int& Param(const std::string& name, AnimParamType type);

    std::shared_ptr<const AnimatorController> controller_;
    std::string controllerPath_;
    std::unordered_map<std::string, int> params_;
    std::string state_;
    double stateTime_ = 0;
    bool motionDone_ = false;
    bool entered_ = false;
    std::unordered_map<std::string, WeakRef<GameObject>> targets_;
};

/// Registers the animation component types with the scene files' registry.
void RegisterAnimComponents();

} // namespace vz
