#pragma once
// The process-wide owner of the display configuration in force: it loads and writes
// "gameconfig.json" and applies the choice to the window.
#include <filesystem>

#include "engine/scene/Component.h"
#include "settings/GameConfig.h"

class GameConfigMgr : public vz::Component {
public:
    static constexpr const char* FILE_NAME = "gameconfig.json";

    /// The manager, created on first use on an object "[Singleton]GameConfigMgr" that survives scene
    /// loads.
    static GameConfigMgr& Instance();
    static bool Exists() { return instance_ != nullptr; }

    GameConfig gameConfig;

    void Init() { LoadConfig(); }
    /// Reads the file; no file gives the defaults silently, a broken one the defaults (or the nearest
    /// valid values) and one log line.
    void LoadConfig();
    /// Writes `gameConfig` over the file (atomically); false, logged, when it cannot be written.
    bool SaveConfig();
    /// Puts the window into the mode and size `gameConfig` asks for.
    void ApplyConfig();
    /// Switches between full screen and a window, stores the choice and applies it; each mode keeps
    /// its own resolution.
    void ToggleFullScreen();

    static std::filesystem::path ConfigFile();

    void Awake() override;
    void OnDestroy() override;

private:
    inline static GameConfigMgr* instance_ = nullptr;
};
