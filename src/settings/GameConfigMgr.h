#pragma once
// The process-wide owner of the display configuration in force: it loads and writes
// "gameconfig.json" and applies the choice to the window.
#include <filesystem>

#include "engine/render/Display.h"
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

    /// After a window size change: a windowed size other than the one last applied was set by the
    /// player (a drag, a maximise) and is kept in `gameConfig` for the next start (written at quit).
    /// Full screen is never kept this way.
    void NoteWindowResized();

    static std::filesystem::path ConfigFile();

    void Awake() override;
    void OnDestroy() override;

private:
    inline static GameConfigMgr* instance_ = nullptr;
    vz::Display::Size applied_; // the window size ApplyConfig last asked for

};
