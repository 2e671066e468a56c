#pragma once
// Builds object trees from scene and prefab JSON.
//
// An object: {"name", "tag", "layer", "active", "position", "rotation", "scale",
//             "components": [{"type": "SpriteRenderer", field: value, ...}], "children": [...]}
// or a prefab use: {"prefab": "Prefabs/X", name/tag/layer/active/transform overrides,
//             "components": [fields to set on the prefab's components of those types], "children": [...]}.
// Object references are child paths: from the prefab root inside a prefab, from the scene's roots
// ("Canvas/Menu") in a scene.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vz {

class GameObject;
struct Scene;
class World;

class SceneLoader {
public:
    explicit SceneLoader(World& world) : world_(world) {}

    /// Instantiates a prefab document; null and a log line on bad data.
    GameObject* InstantiatePrefab(const nlohmann::json& doc, const std::string& file, GameObject* parent);
    /// Fills `scene` from a scene document; false and a log line on bad data. With `held`, the new
    /// objects are not awoken yet: they are listed there for Awaken.
    bool PopulateScene(const nlohmann::json& doc, const std::string& file, Scene& scene,
                       std::vector<GameObject*>* held = nullptr);
    /// Awakes objects that PopulateScene held back.
    static void Awaken(const std::vector<GameObject*>& objects);
    /// Moves every root of `from` (and their trees) into `to`.
    static void MoveRoots(Scene& from, Scene& to);

    /// A key that neither the loader nor a component's binder reads is most likely a misspelt field.
    /// It is a warning naming the file and the key's path; with this switch on (tests, the asset
    /// check) it fails the load instead.
    static void SetUnreadKeysFail(bool fail);

private:
    struct Build;
    GameObject* BuildNode(const nlohmann::json& node, GameObject* parent, Scene* scene, Build& b,
                          const std::string& where);
    GameObject* BuildPrefab(const nlohmann::json& doc, const std::string& file, GameObject* parent,
                            Scene* scene, Build& outer);
    static void ApplyObjectFields(const nlohmann::json& node, GameObject& o, const std::string& where);
    static void Finish(const std::vector<GameObject*>& created);
    static void ReportUnread(const std::string& where, const std::vector<std::string>& keys);

    World& world_;
    int depth_ = 0;
};

} // namespace vz
