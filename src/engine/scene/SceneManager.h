#pragma once
// Loads scenes by name from "scenes/<name>.json" in the asset folder, at once or over several frames
// with the activation held back until allowed. Objects kept with DontDestroyOnLoad survive.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vz {

class Engine;

/// Progress of an asynchronous scene load.
struct AsyncOperation {
    float progress = 0;
    /// While false the load stops at 0.9 and the old scene stays.
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
    std::string sceneName;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    /// Loads a scene: at once outside a frame, at the end of the current frame inside one.
    /// False (and a log line) when the scene file is missing or broken; the current scene stays.
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    const std::string& ActiveSceneName() const;
    /// Called after every scene activation with the new scene's name.
    void OnSceneLoaded(std::function<void(const std::string&)> fn) { listeners_.push_back(std::move(fn)); }

    // Driven by the frame loop.
    void AdvanceAsync();
    void ApplyQueued();

private:
    std::optional<nlohmann::json> ReadScene(const std::string& name, std::string& file) const;
    bool Activate(const std::string& name, const nlohmann::json& doc, const std::string& file);

    struct Pending {
        std::shared_ptr<AsyncOperation> op;
        int step = 0;
        std::string text;
        std::string file;
        nlohmann::json doc;
    };
    Engine& engine_;
    std::vector<Pending> async_;
    struct Queued {
        std::string name;
        std::string file;
        nlohmann::json doc;
    };
    std::optional<Queued> queued_;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

} // namespace vz
