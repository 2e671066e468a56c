#pragma once
// A node of the scene: name, tag, layer, active flag, a transform, ordered children and components.
// Destroy marks at once (the object is no longer found, its tasks and tweens stop) and frees it at
// the end of the frame; keep WeakRef<GameObject> where an object may die.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/TaskScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace vz {

struct Scene;
class World;

class GameObject : public Lifetime {
public:
    /// Creates an object in the active scene, or under `parent`.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    /// Marks the object and its children destroyed; they are freed at the end of the frame.
    static void Destroy(GameObject* object);
    /// Destroys after `seconds` of game time.
    static void Destroy(GameObject* object, double seconds);
    /// Removes one component (freed at the end of the frame).
    static void Destroy(Component* component);

    /// The first active object with this name, or this path ("Canvas/Menu"), in any loaded scene.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    /// Moves the object under `parent` (null: a root of its scene), at the end of the children.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// A descendant by child path ("ImageWrap/Player"); "" is this object. Inactive ones are found too.
    GameObject* FindChild(std::string_view path) const;
    /// Path of names from the scene root, for messages.
    std::string Path() const;

    Scene* scene() const { return scene_; }
    /// Keeps this object's root (and so this object) alive across scene loads.
    void DontDestroyOnLoad();

    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), typeid(T));
        return raw;
    }
    /// Adds a component by its registered type name; null when the name is unknown.
    Component* AddComponentByName(const std::string& typeName);

    template <typename T> T* GetComponent() const {
        for (const auto& c : components_) {
            if (!c->destroyed_) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (!c->destroyed_) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    /// This object's component or the first one found depth-first in its children.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (GameObject* child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Starts a task owned by this object.
    TaskHandle StartCoroutine(Task task, std::string name = {});
    void StopAllCoroutines();

private:
    friend class World;
    friend class SceneLoader;
    GameObject(World& world, std::string name);

    void Attach(std::unique_ptr<Component> c, const std::type_info& type);
    void RefreshActive(bool parentActive);
    void AwakeComponents();
    void MarkDestroyed();
    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (GameObject* child : children_) {
            child->CollectInChildren<T>(out, includeInactive);
        }
    }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool holdAwake_ = false; // set while a loader is still binding fields
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace vz
