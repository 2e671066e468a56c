#pragma once
// Owns every GameObject and the loaded scenes; frees destroyed objects at the end of the frame.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace vz {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject* CreateObject(std::string name, GameObject* parent, Scene* scene = nullptr);

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    /// Replaces the active scene by an empty one of this name; its objects are destroyed.
    Scene& ReplaceActiveScene(std::string name);

    /// Calls Start (once) and Update on every enabled component of an active object.
    void UpdateComponents();
    /// Frees what was destroyed; calls OnDestroy first.
    void FreeDestroyed();
    /// Destroys every object at once (OnDestroy included), persistent ones too.
    void Clear();

    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag, bool firstOnly) const;

    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    void Register(Component* c) { components_.push_back(c); }
    void QueueFree(GameObject* o) { pendingFree_.push_back(o); }
    void QueueFree(Component* c) { pendingComponents_.push_back(c); }
    void RemoveRoot(GameObject* o);
    void AddRoot(GameObject* o, Scene* scene);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<GameObject*> pendingFree_;
    std::vector<Component*> pendingComponents_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    bool freeing_ = false;
};

} // namespace vz
