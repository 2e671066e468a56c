/*
 * Creates, looks up, updates and frees the objects of two scenes, the active one and the
 * persistent one. objects_ holds the ownership, while scene roots, child lists and components_
 * keep raw pointers into it. Destroyed objects and components wait in the pending lists until
 * FreeDestroyed calls OnDestroy, removes the raw component pointers and then releases the memory.
 * UpdateComponents walks components_ in the order of registration.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"

namespace vz {

World::World() : active_(std::make_unique<Scene>()), persistent_(std::make_unique<Scene>()) {
    persistent_->name = "DontDestroyOnLoad";
    persistent_->persistent = true;
}

World::~World() {
    Clear();
}

GameObject* World::CreateObject(std::string name, GameObject* parent, Scene* scene) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    // A destroyed parent counts as none, so the object becomes a root of the given scene or,
    // without one, of the active scene. With a live parent the scene argument is ignored, because
    // a child shares its parent's scene.
    if (parent != nullptr && !parent->IsDestroyed()) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(raw);
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        AddRoot(raw, scene ? scene : active_.get());
    }
    return raw;
}

void World::AddRoot(GameObject* o, Scene* scene) {
    o->scene_ = scene;
    scene->roots.push_back(o);
}

void World::RemoveRoot(GameObject* o) {
    // Both lists are tried, since erasing from the one that does not hold the object does nothing.
    for (Scene* s : {active_.get(), persistent_.get()}) {
        std::erase(s->roots, o);
    }
}

Scene& World::ReplaceActiveScene(std::string name) {
    // Loops over a copy because destroying a root may take it out of the list being walked.
    for (GameObject* root : std::vector<GameObject*>(active_->roots)) {
        GameObject::Destroy(root);
    }
    // The Scene itself is reused, so references from ActiveScene stay valid across the change.
    active_->roots.clear();
    active_->name = std::move(name);
    return *active_;
}

void World::UpdateComponents() {
    // Components added during the loop wait for the next frame.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        // Indexed access, not iterators: Start or Update may register components and make the
        // vector reallocate.
        Component* c = components_[i];
        if (c == nullptr || c->destroyed_ || !c->enabled_ || !c->awoken_ || !c->owner_->activeInHierarchy_) {
            continue;
        }
        if (!c->started_) {
            // Set before the call, so Start runs once even if it leads back here or disables the
            // component.
            c->started_ = true;
            c->Start();
            // Start may have destroyed or disabled the component or deactivated its object; Update
            // must then not run in this pass.
            if (c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy_) {
                continue;
            }
        }
        c->Update();
    }
}

void World::FreeDestroyed() {
    if (freeing_ || (pendingFree_.empty() && pendingComponents_.empty())) {
        return;
    }
    // A nested call from OnDestroy returns at the check above, and the loop here picks up whatever
    // it queued.
    freeing_ = true;
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!pendingFree_.empty() || !pendingComponents_.empty()) {
        // The batch is moved out so that OnDestroy can queue more without changing the lists being
        // walked; clear() puts the moved-from vector into a known empty state.
        auto objects = std::move(pendingFree_);
        pendingFree_.clear();
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();

        std::unordered_set<const Component*> freedComponents;
        for (Component* c : comps) {
            // A component that never awoke gets no OnDestroy, but is released all the same.
            if (c->awoken_) {
                c->OnDestroy();
            }
            freedComponents.insert(c);
        }
        for (GameObject* o : objects) {
            for (auto& c : o->components_) {
                if (c->awoken_) {
                    c->OnDestroy();
                }
                freedComponents.insert(c.get());
            }
        }
        // Pointers leave the update list before their components are released, otherwise the next
        // update would read freed memory.
        for (auto& slot : components_) {
            if (slot && freedComponents.contains(slot)) {
                slot = nullptr;
            }
        }
        std::erase(components_, nullptr);
        // Must come before the objects are erased: c->owner_ may be in this same batch and has to
        // be alive here.
        for (Component* c : comps) {
            GameObject* owner = c->owner_;
            std::erase_if(owner->components_,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::unordered_set<const GameObject*> freed(objects.begin(), objects.end());
        std::erase_if(objects_,
                      [&](const std::unique_ptr<GameObject>& p) { return freed.contains(p.get()); });
    }
    freeing_ = false;
}

void World::Clear() {
    for (Scene* s : {active_.get(), persistent_.get()}) {
        for (GameObject* root : std::vector<GameObject*>(s->roots)) {
            GameObject::Destroy(root);
        }
    }
    // Runs OnDestroy while both scenes and the other objects still exist; only then are the lists
    // emptied.
    FreeDestroyed();
    objects_.clear();
    components_.clear();
}

GameObject* World::Find(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    // A path starts at a scene root: "Menu/Panel/Title" looks for a root "Menu" and asks it for
    // "Panel/Title". If that root has no active match, the search goes on with the next root of
    // the same name, active scene first.
    if (slash != std::string_view::npos) {
        for (const Scene* s : {active_.get(), persistent_.get()}) {
            for (GameObject* root : s->roots) {
                if (root->activeInHierarchy() && root->name() == first) {
                    GameObject* hit = root->FindChild(rest);
                    if (hit && hit->activeInHierarchy()) {
                        return hit;
                    }
                }
            }
        }
        return nullptr;
    }
    // A plain name matches at any depth, not just among roots; the earliest created active object
    // wins.
    for (const auto& o : objects_) {
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->name() == nameOrPath) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::FindWithTag(std::string_view tag, bool firstOnly) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->tag() == tag) {
            out.push_back(o.get());
            // The result then holds at most one object, and is empty when nothing matches.
            if (firstOnly) {
                break;
            }
        }
    }
    return out;
}

} // namespace vz
