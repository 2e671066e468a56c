/*
 * Turns scene and prefab JSON into objects in two phases: build, then awake. BuildNode walks the
 * tree, creates objects on hold and binds component fields; it hands nested prefabs to
 * BuildPrefab, which calls back into it. Object references are gathered in a Build and bound only
 * when the whole tree of that prefab or scene exists. Bad data is thrown as SceneDataError up to
 * InstantiatePrefab or PopulateScene, which log it and destroy what was created. On success Finish
 * lifts the holds and awakes the objects, at once or later through Awaken.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vz {

namespace {
// The outermost prefab counts too: sixteen BuildPrefab calls may be open at once, and the
// seventeenth throws.
constexpr int kMaxPrefabDepth = 16; // a prefab that contains itself
bool unreadKeysFail = false;

// What the loader itself reads of an object node.
constexpr std::array<std::string_view, 10> kObjectKeys = {
    "name", "tag", "layer", "position", "rotation", "scale", "active", "prefab", "components", "children"};

std::vector<std::string> UnknownObjectKeys(const nlohmann::json& node) {
    std::vector<std::string> unknown;
    for (const auto& [key, value] : node.items()) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), std::string_view(key)) == kObjectKeys.end()) {
            unknown.push_back(key);
        }
    }
    return unknown;
}
} // namespace

void SceneLoader::SetUnreadKeysFail(bool fail) {
    unreadKeysFail = fail;
}

// Keys "colour" and "sise" give "fields 'colour', 'sise' read by nothing" after the place. When
// the switch makes this throw, the error takes the same path as other bad data, so the whole load
// is undone.
void SceneLoader::ReportUnread(const std::string& where, const std::vector<std::string>& keys) {
    if (keys.empty()) {
        return;
    }
    std::string list;
    for (const auto& k : keys) {
        list += (list.empty() ? "'" : ", '") + k + "'";
    }
    const std::string message = where + ": " + (keys.size() == 1 ? "field " : "fields ") + list +
                                " read by nothing (misspelt?)";
    if (unreadKeysFail) {
        throw SceneDataError(message);
    }
    Log::Warn("{}", message);
}

// Each scene document and each prefab use gets its own, so reference paths resolve from the right
// starting point. `created` lists parents before their children, which is also the order in which
// Finish awakes them.
struct SceneLoader::Build {
    std::string file;
    Scene* scene = nullptr;     // set when paths start at the scene's roots
    GameObject* root = nullptr; // set when paths start at a prefab's root
    PendingReferences refs;
    std::vector<GameObject*> created;
};

void SceneLoader::ApplyObjectFields(const nlohmann::json& node, GameObject& o, const std::string& where) {
    auto fail = [&](const char* field, const char* expected) {
        throw SceneDataError(where + ": field '" + field + "' must be " + expected);
    };
    if (node.contains("name")) {
        if (!node["name"].is_string()) {
            fail("name", "a text");
        }
        o.SetName(node["name"].get<std::string>());
    }
    if (node.contains("tag")) {
        if (!node["tag"].is_string()) {
            fail("tag", "a text");
        }
        o.SetTag(node["tag"].get<std::string>());
    }
    if (node.contains("layer")) {
        const auto& l = node["layer"];
        // Stays -1 for other JSON types such as 2.5 or true, and NameToLayer gives -1 for an
        // unknown name, so the one range check below rejects them all.
        int layer = -1;
        if (l.is_string()) {
            layer = Layers::NameToLayer(l.get<std::string>());
        } else if (l.is_number_integer()) {
            layer = l.get<int>();
        }
        if (layer < 0 || layer > 31) {
            fail("layer", "a layer name (Default, UI, Player, Map, Effect) or a number from 0 to 31");
        }
        o.SetLayer(layer);
    }
    // FieldReader needs a place to collect object references; the fields read here are plain
    // values, so the list is dropped.
    PendingReferences unused;
    FieldReader r(node, where, unused);
    // Each transform read starts from the object's present value instead of a default, because on
    // a prefab use the prefab's own root has already set it.
    Vec3 p = o.transform().localPosition();
    r("position", p);
    o.transform().SetLocalPosition(p);
    float rot = o.transform().localRotation();
    r("rotation", rot);
    o.transform().SetLocalRotation(rot);
    Vec3 s = o.transform().localScale();
    // A single number scales all axes alike: 2 becomes (2, 2, 2).
    if (node.contains("scale") && node["scale"].is_number()) {
        const float k = node["scale"].get<float>();
        s = {k, k, k};
    } else {
        r("scale", s);
    }
    o.transform().SetLocalScale(s);
    if (node.contains("active")) {
        bool active = true;
        r("active", active);
        o.SetActive(active);
    }
}

// `where` is the path used in error messages and grows by one name per level. `b` receives the
// created objects and the references of this node, and belongs to the enclosing prefab or scene.
GameObject* SceneLoader::BuildNode(const nlohmann::json& node, GameObject* parent, Scene* scene, Build& b,
                                   const std::string& where) {
    if (!node.is_object()) {
        throw SceneDataError(where + ": an object must be a JSON object");
    }
    GameObject* o = nullptr;
    if (node.contains("prefab")) {
        if (!node["prefab"].is_string()) {
            throw SceneDataError(where + ": field 'prefab' must be a resource path");
        }
        const std::string path = node["prefab"].get<std::string>();
        const nlohmann::json* doc = Resources::LoadJson(path);
        if (doc == nullptr) {
            throw SceneDataError(where + ": prefab '" + path + "' is missing or broken");
        }
        // The prefab comes back complete, with its inner references bound, and the rest of this
        // method then lays the node's overrides on top. References in those overrides go to `b`,
        // so they resolve from the enclosing root, not from the prefab's.
        o = BuildPrefab(*doc, path, parent, scene, b);
    } else {
        o = world_.CreateObject("GameObject", parent, scene);
        // Set before components are added, so they wait for Finish and do not awake half-built.
        // Listing the object in `created` right away lets a later error still clean it up.
        o->holdAwake_ = true;
        b.created.push_back(o);
    }
    // Works out the name before ApplyObjectFields sets it, so errors in the object's own fields
    // already name it: "Prefabs/X:" and "Body" give "Prefabs/X:/Body".
    const std::string here =
        where + "/" +
        (node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : o->name());
    ApplyObjectFields(node, *o, here);
    ReportUnread(here, UnknownObjectKeys(node));

    if (node.contains("components")) {
        const auto& comps = node["components"];
        if (!comps.is_array()) {
            throw SceneDataError(here + ": field 'components' must be an array");
        }
        for (const auto& c : comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                throw SceneDataError(here + ": every component needs a \"type\"");
            }
            const std::string type = c["type"].get<std::string>();
            const auto* entry = ComponentRegistry::Find(type);
            if (entry == nullptr) {
                throw SceneDataError(here + ": unknown component type '" + type + "'");
            }
            Component* target = nullptr;
            // On a prefab use an entry changes the first component of its type and adds one only
            // if there is none. On a plain object every entry adds a component, so a type may
            // appear twice.
            if (node.contains("prefab")) {
                for (const auto& existing : o->components()) {
                    if (existing->TypeName() == type) {
                        target = existing.get();
                        break;
                    }
                }
            }
            if (target == nullptr) {
                target = o->AddComponentByName(type);
            }
            FieldReader reader(c, here + ": " + type, b.refs);
            if (entry->bind) {
                entry->bind(*target, reader);
            }
            // Must come after bind, since only then does the reader know which keys were used.
            // "type" is excused because this method reads it itself.
            ReportUnread(reader.Where(), reader.UnreadKeys({"type"}));
        }
    }
    if (node.contains("children")) {
        const auto& kids = node["children"];
        if (!kids.is_array()) {
            throw SceneDataError(here + ": field 'children' must be an array");
        }
        for (const auto& k : kids) {
            BuildNode(k, o, scene, b, here);
        }
    }
    return o;
}

// Builds one prefab level and binds its references before returning. The objects pass to `outer`
// on success and on failure alike, so the outermost caller can awake or destroy them all.
GameObject* SceneLoader::BuildPrefab(const nlohmann::json& doc, const std::string& file, GameObject* parent,
                                     Scene* scene, Build& outer) {
    if (++depth_ > kMaxPrefabDepth) {
        // This throw happens before the try block, whose handler would otherwise restore the
        // depth.
        --depth_;
        throw SceneDataError(file + ": prefabs nested too deeply (does it contain itself?)");
    }
    Build inner;
    inner.file = file;
    try {
        GameObject* root = BuildNode(doc, parent, scene, inner, file + ":");
        inner.root = root;
        // Runs after the whole tree is built, so a component may refer to an object that comes
        // later in the document.
        for (const auto& ref : inner.refs.refs) {
            GameObject* target = root->FindChild(ref.path);
            if (target == nullptr) {
                throw SceneDataError(ref.where + ": no object at path '" + ref.path + "'");
            }
            if (!ref.bind(target)) {
                throw SceneDataError(ref.where + ": object '" + ref.path + "' lacks the component it needs");
            }
        }
    } catch (...) {
        // Hands over the objects made so far before rethrowing; without this the caller could not
        // destroy them.
        outer.created.insert(outer.created.end(), inner.created.begin(), inner.created.end());
        --depth_;
        throw;
    }
    outer.created.insert(outer.created.end(), inner.created.begin(), inner.created.end());
    --depth_;
    return inner.root;
}

void SceneLoader::Awaken(const std::vector<GameObject*>& objects) {
    Finish(objects);
}

void SceneLoader::MoveRoots(Scene& from, Scene& to) {
    // Copied before `from` is emptied, as the walk below still needs the roots.
    std::vector<GameObject*> stack(from.roots);
    to.roots.insert(to.roots.end(), from.roots.begin(), from.roots.end());
    from.roots.clear();
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Every descendant holds its own scene pointer, so changing just the roots would leave
        // children pointing at `from`, which may be a short-lived local.
        o->scene_ = &to;
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

// Two passes: all holds are lifted before the first component awakes, so code run by an early
// object does not meet later ones still on hold.
void SceneLoader::Finish(const std::vector<GameObject*>& created) {
    for (GameObject* o : created) {
        o->holdAwake_ = false;
    }
    for (GameObject* o : created) {
        // Checked per object at its turn, since an object awoken earlier may have destroyed or
        // deactivated this one.
        if (o->IsDestroyed() || !o->activeInHierarchy()) {
            continue;
        }
        o->AwakeComponents();
        // Goes by index and reads the size each time because OnEnable may add components, which
        // would invalidate iterators. The conditions are tested anew for each component, as the
        // one before may have changed them.
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (c->awoken_ && c->enabled() && !c->destroyed_ && o->activeInHierarchy()) {
                c->OnEnable();
            }
        }
    }
}

GameObject* SceneLoader::InstantiatePrefab(const nlohmann::json& doc, const std::string& file,
                                           GameObject* parent) {
    Build b;
    b.file = file;
    GameObject* root = nullptr;
    try {
        root = BuildPrefab(doc, file, parent, nullptr, b);
    } catch (const SceneDataError& e) {
        Log::Error("{}", e.what());
        // Nothing has awoken at this point, as Finish runs only after a complete build.
        for (GameObject* o : b.created) {
            GameObject::Destroy(o);
        }
        return nullptr;
    }
    Finish(b.created);
    return root;
}

// On failure `held` is left untouched and the created objects are marked destroyed; the caller
// still has to let the World free them.
bool SceneLoader::PopulateScene(const nlohmann::json& doc, const std::string& file, Scene& scene,
                                std::vector<GameObject*>* held) {
    Build b;
    b.file = file;
    b.scene = &scene;
    try {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            throw SceneDataError(file + ": a scene needs an \"objects\" array");
        }
        for (const auto& node : doc["objects"]) {
            BuildNode(node, nullptr, &scene, b, file + ":");
        }
        for (const auto& ref : b.refs.refs) {
            // "Canvas/Menu" splits into root "Canvas" and child path "Menu"; a path without a
            // slash leaves the child path empty.
            const auto slash = ref.path.find('/');
            const std::string first = ref.path.substr(0, slash);
            const std::string rest = slash == std::string::npos ? "" : ref.path.substr(slash + 1);
            GameObject* target = nullptr;
            // Root names may repeat, so the search goes on past a root of the right name that
            // lacks the child.
            for (GameObject* r : scene.roots) {
                if (r->name() == first) {
                    target = r->FindChild(rest);
                    if (target) {
                        break;
                    }
                }
            }
            if (target == nullptr) {
                throw SceneDataError(ref.where + ": no object at path '" + ref.path + "'");
            }
            if (!ref.bind(target)) {
                throw SceneDataError(ref.where + ": object '" + ref.path + "' lacks the component it needs");
            }
        }
    } catch (const SceneDataError& e) {
        Log::Error("{}", e.what());
        for (GameObject* o : b.created) {
            GameObject::Destroy(o);
        }
        return false;
    }
    // Held objects stay on hold until the caller passes this list to Awaken.
    if (held != nullptr) {
        *held = std::move(b.created);
    } else {
        Finish(b.created);
    }
    return true;
}

} // namespace vz
