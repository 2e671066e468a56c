/*
 * Maintains the object tree and drives the callbacks of the components attached to it. An object
 * is listed either in its parent's children_ or among the roots of a scene, and every move has to
 * keep that list, parent_ and scene_ in step. Activity flows down the tree through RefreshActive,
 * which sends callbacks where the effective state changes; Attach does so for a component added to
 * an active object. Destruction marks and queues at once, while the World frees the memory later,
 * so the destroyed_ flags guard the time between.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/World.h"

namespace vz {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current().world().CreateObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyed_) {
        return;
    }
    // Only the top of the destroyed tree is unlinked; its descendants stay linked to each other
    // and are marked by MarkDestroyed.
    if (object->parent_ != nullptr) {
        std::erase(object->parent_->children_, object);
    } else {
        object->world_.RemoveRoot(object);
    }
    object->MarkDestroyed();
}

void GameObject::Destroy(GameObject* object, double seconds) {
    if (object == nullptr) {
        return;
    }
    if (seconds <= 0) {
        Destroy(object);
        return;
    }
    // The delayed call holds a weak reference, not a raw pointer, and Destroy ignores null.
    WeakRef<GameObject> ref(object);
    Engine::Current().invoker().Invoke(object->Life(), seconds, [ref] { Destroy(ref.Get()); });
}

void GameObject::Destroy(Component* component) {
    if (component == nullptr || component->destroyed_) {
        return;
    }
    // Set before OnDisable, so a callback that destroys the component again returns at once. The
    // token dies only after OnDisable has run.
    component->destroyed_ = true;
    if (component->awoken_ && component->enabled_ && component->owner_->activeInHierarchy_) {
        component->OnDisable();
    }
    component->MarkDead();
    component->owner_->world_.QueueFree(component);
}

void GameObject::MarkDestroyed() {
    // Children first, so that no child outlives the token of its parent.
    for (GameObject* child : std::vector<GameObject*>(children_)) {
        child->MarkDestroyed();
    }
    destroyed_ = true;
    for (auto& c : components_) {
        // Components destroyed one by one earlier are already marked and queued, so they are
        // passed over.
        if (!c->destroyed_) {
            c->destroyed_ = true;
            c->MarkDead();
        }
    }
    MarkDead();
    world_.QueueFree(this);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return Engine::Current().world().Find(nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto found = Engine::Current().world().FindWithTag(tag, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Current().world().FindWithTag(tag, false);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) {
        return;
    }
    activeSelf_ = active;
    // A root has no parent to switch it off, so it counts as having an active one.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    const bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    // With holdAwake_ set, the active state is still recorded here but no callback goes out.
    if (changed && !holdAwake_) {
        if (now) {
            // Components still waiting for Awake get it here, before the loop below sends the
            // first OnEnable.
            AwakeComponents();
            // Callbacks may add components and make the vector reallocate, so the loop goes by
            // index and takes the pointer anew each round.
            for (size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (c->awoken_ && c->enabled_ && !c->destroyed_) {
                    c->OnEnable();
                }
            }
        } else {
            for (size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (c->awoken_ && c->enabled_ && !c->destroyed_) {
                    c->OnDisable();
                }
            }
        }
    }
    // Works on a copy because callbacks may change children_. Switching a parent off makes a child
    // inactive but leaves its activeSelf_ alone, so the child comes back with the parent unless it
    // was switched off itself.
    for (GameObject* child : std::vector<GameObject*>(children_)) {
        child->RefreshActive(now);
    }
}

void GameObject::AwakeComponents() {
    if (!activeInHierarchy_ || holdAwake_) {
        return;
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->awoken_ && !c->destroyed_) {
            // Set before the call, so a nested pass started from within Awake does not wake the
            // component twice.
            c->awoken_ = true;
            c->Awake();
        }
    }
}

// Takes ownership, then sets owner, type name and registration before any callback, because Awake
// may already use them. On an inactive or held object the component just waits for a later
// AwakeComponents.
void GameObject::Attach(std::unique_ptr<Component> c, const std::type_info& type) {
    Component* raw = c.get();
    raw->owner_ = this;
    if (raw->typeName_.empty()) {
        if (const auto* entry = ComponentRegistry::Find(type)) {
            raw->typeName_ = entry->name;
        }
    }
    components_.push_back(std::move(c));
    world_.Register(raw);
    if (activeInHierarchy_ && !holdAwake_ && !destroyed_) {
        raw->awoken_ = true;
        raw->Awake();
        // Tested after Awake, which may have disabled or destroyed the component.
        if (raw->enabled_ && !raw->destroyed_) {
            raw->OnEnable();
        }
    }
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
    const auto* entry = ComponentRegistry::Find(typeName);
    if (entry == nullptr) {
        return nullptr;
    }
    auto c = entry->create();
    c->typeName_ = entry->name;
    Component* raw = c.get();
    // typeid on the dereferenced pointer gives the concrete type, since Component has virtual
    // methods.
    Attach(std::move(c), typeid(*raw));
    return raw;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || destroyed_) {
        return;
    }
    // Walks up from the new parent; meeting this object on the way would mean closing a loop that
    // Path and other upward walks never leave.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Warn("{}: cannot become a child of its own descendant", Path());
            return;
        }
    }
    // Must be read while the old parent is still in place. Only the position is restored below,
    // not rotation or scale.
    const Vec3 world = transform_.position();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    } else {
        world_.RemoveRoot(this);
    }
    parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(this);
        scene_ = parent->scene_;
    } else {
        // A persistent object stays in its persistent scene when it becomes a root; others join
        // the active scene, whichever scene they came from.
        world_.AddRoot(this, scene_ && scene_->persistent ? scene_ : &world_.ActiveScene());
    }
    if (worldPositionStays) {
        transform_.SetPosition(world);
    }
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    // Children follow the scene of their new root.
    std::vector<GameObject*> stack(children_);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene_;
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

int GameObject::GetSiblingIndex() const {
    // Without parent or scene the search runs over the object's own children, does not find it and
    // gives 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots : children_);
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots;
    std::erase(list, this);
    // Clamped after the removal, so the limit is the number of other siblings: among three
    // objects, index 9 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : scene_->roots;
    std::erase(list, this);
    list.push_back(this);
}

// Walks the path part by part: "A/../B" enters A, returns and enters B. Empty parts and "." are
// skipped, so "A//B" equals "A/B" and an empty path gives the object itself. Among children of the
// same name the first wins; ".." above a root gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        const GameObject* next = nullptr;
        if (part == "..") {
            next = node->parent_;
        } else {
            for (GameObject* c : node->children_) {
                if (c->name_ == part) {
                    next = c;
                    break;
                }
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::DontDestroyOnLoad() {
    // Scenes list only roots, so the whole tree moves, even when the call is made on a deep child.
    GameObject* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    if (root->scene_ && root->scene_->persistent) {
        return;
    }
    world_.RemoveRoot(root);
    world_.AddRoot(root, &world_.PersistentScene());
    std::vector<GameObject*> stack(root->children_);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = root->scene_;
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

TaskHandle GameObject::StartCoroutine(Task task, std::string name) {
    if (destroyed_) {
        return {};
    }
    return Engine::Current().tasks().Start(std::move(task), std::move(name), Life(), true);
}

void GameObject::StopAllCoroutines() {
    // Stops tasks started on the object itself; those started by its components run under their
    // own Life().
    Engine::Current().tasks().StopOwnedBy(Life());
}

} // namespace vz
