#pragma once
// Behaviour attached to a GameObject. The engine calls Awake when the object first becomes active,
// Start before the first Update, Update once a frame while enabled and active, and OnDestroy when the
// object is freed at the end of the frame in which it was destroyed.
#include <functional>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Task.h"
#include "engine/core/TaskScheduler.h"

namespace vz {

class GameObject;
class Transform;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// The name the type was registered under ("" for unregistered types).
    const std::string& TypeName() const { return typeName_; }

    /// Starts a task owned by this component; it stops when the component or its object dies.
    TaskHandle StartCoroutine(Task task, std::string name = {});
    void StopAllCoroutines();
    /// Calls `fn` after `seconds` of game time unless this component dies first.
    void Invoke(double seconds, std::function<void()> fn);
    void CancelInvoke();
    bool IsInvoking() const;

private:
    friend class GameObject;
    friend class World;
    friend class Engine;
    friend class SceneLoader;
    GameObject* owner_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

} // namespace vz
