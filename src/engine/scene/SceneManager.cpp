/*
 * Reads scene files and swaps the active scene, either directly or through a single queue slot.
 * LoadScene activates at once outside a frame and fills the slot inside one; asynchronous loads
 * move through steps in AdvanceAsync and end in the same slot. ApplyQueued empties it, and both
 * ways meet in Activate.
 */
#include "engine/scene/SceneManager.h"

#include "engine/scene/AssetJson.h"

#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"

namespace vz {

// `file` is set once the scene is located, for use in later messages. Unlike prefabs, scene
// documents are not cached, so each load reads the file again.
std::optional<nlohmann::json> SceneManager::ReadScene(const std::string& name, std::string& file) const {
    auto path = Resources::Locate("scenes/" + name, {".json"});
    if (!path) {
        Log::Error("scene '{}' not found (looked for scenes/{}.json under {})", name, name,
                   Resources::Root().string());
        return std::nullopt;
    }
    file = path->string();
    auto text = ReadFileText(*path);
    if (!text) {
        Log::Error("scene file {} cannot be read", file);
        return std::nullopt;
    }
    return ParseAssetJson(*text, file);
}

bool SceneManager::Activate(const std::string& name, const nlohmann::json& doc, const std::string& file) {
    World& world = engine_.world();
    // Build the new scene aside first: bad data leaves the old scene as it was.
    Scene staging;
    staging.name = name;
    SceneLoader loader(world);
    // Objects are only awoken once they are in the real scene, after the old one is gone.
    std::vector<GameObject*> created;
    if (!loader.PopulateScene(doc, file, staging, &created)) {
        // Must run while `staging` still exists, because the half-built objects belong to it.
        world.FreeDestroyed();
        return false;
    }
    Scene& active = world.ReplaceActiveScene(name);
    // Frees the old objects, with their OnDestroy calls, before any new component awakes.
    world.FreeDestroyed();
    SceneLoader::MoveRoots(staging, active);
    SceneLoader::Awaken(created);
    // Iterates over a copy, since a listener may register another one and so reallocate the list.
    for (auto& fn : std::vector(listeners_)) {
        fn(name);
    }
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    std::string file;
    auto doc = ReadScene(name, file);
    if (!doc) {
        return false;
    }
    if (engine_.InFrame()) {
        // A later request in the same frame replaces this one. True means only that the file was
        // read and parsed; errors in its objects show up when ApplyQueued activates it.
        queued_ = Queued{name, file, std::move(*doc)};
        return true;
    }
    return Activate(name, *doc, file);
}

// Reads nothing yet; the file is opened by the next AdvanceAsync. The caller shares the operation
// and can hold back activation through it.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    async_.push_back(Pending{op, 0, {}, {}, {}});
    return op;
}

void SceneManager::AdvanceAsync() {
    for (auto& p : async_) {
        auto& op = *p.op;
        if (op.isDone) {
            continue;
        }
        if (p.step == 0) {
            auto doc = ReadScene(op.sceneName, p.file);
            if (!doc) {
                op.failed = true;
                op.isDone = true;
                continue;
            }
            p.doc = std::move(*doc);
            op.progress = 0.9f;
            p.step = 1;
        } else if (p.step == 1 && op.allowSceneActivation && !queued_) {
            queued_ = Queued{op.sceneName, p.file, std::move(p.doc)};
            p.step = 2;
        }
    }
}

void SceneManager::ApplyQueued() {
    if (!queued_) {
        return;
    }
    // Taken out of the slot before activation, so that a load requested by an awaking component or
    // a listener is kept for the next call.
    Queued q = std::move(*queued_);
    queued_.reset();
    const bool ok = Activate(q.name, q.doc, q.file);
    for (auto& p : async_) {
        // Step 2 marks loads already handed to the slot, which carries no operation, so they are
        // matched by scene name.
        if (p.step == 2 && p.op->sceneName == q.name && !p.op->isDone) {
            p.op->progress = 1.0f;
            p.op->isDone = true;
            p.op->failed = !ok;
        }
    }
    std::erase_if(async_, [](const Pending& p) { return p.op->isDone; });
}

const std::string& SceneManager::ActiveSceneName() const {
    return const_cast<Engine&>(engine_).world().ActiveScene().name;
}

} // namespace vz
