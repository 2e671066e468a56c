#include "settings/GameConfigMgr.h"

#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "settings/DisplayChoice.h"

// A new manager holds the defaults until LoadConfig is called. AddComponent has to run Awake
// before it returns, because Awake sets the pointer that is dereferenced below.
GameConfigMgr& GameConfigMgr::Instance() {
    if (!instance_) {
        vz::GameObject* holder = vz::GameObject::Create("[Singleton]GameConfigMgr");
        holder->DontDestroyOnLoad();
        holder->AddComponent<GameConfigMgr>();
    }
    return *instance_;
}

void GameConfigMgr::Awake() {
    if (!instance_) {
        instance_ = this;
        // Registered again for each manager; a second call on one change sees nothing new.
        vz::Input::OnScreenResized([](int, int) {
            if (instance_) {
                instance_->NoteWindowResized();
            }
        });
    }
}

void GameConfigMgr::OnDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

std::filesystem::path GameConfigMgr::ConfigFile() {
    return vz::Paths::DataDir() / FILE_NAME;
}

void GameConfigMgr::LoadConfig() {
    const std::filesystem::path file = ConfigFile();
    std::error_code ec;
    // The error_code form does not throw; a failed query gives false and is handled like an absent
    // file.
    if (!std::filesystem::exists(file, ec)) {
        gameConfig = GameConfig{};
        return;
    }
    auto text = vz::ReadFileText(file);
    std::string problem;
    gameConfig = text ? GameConfig::FromJson(*text, &problem) : GameConfig{};
    if (!text) {
        problem = "cannot be read";
    }
    if (!problem.empty()) {
        vz::Log::Warn("{}: {}; the defaults are used for what was wrong", file.generic_string(), problem);
    }
}

bool GameConfigMgr::SaveConfig() {
    std::string error;
    if (!vz::WriteFileAtomically(ConfigFile(), gameConfig.ToJson(), &error)) {
        vz::Log::Error("{}: cannot be written: {}", ConfigFile().generic_string(), error);
        return false;
    }
    return true;
}

void GameConfigMgr::ApplyConfig() {
    std::string problem;
    const DisplayChoice choice = ChooseDisplay(gameConfig, vz::Display::DesktopSize(), &problem);
    if (!problem.empty()) {
        vz::Log::Warn("display: {}", problem);
    }
    // Leave full screen first, so that the window size lands on the window and not the mode.
    if (!choice.fullScreen) {
        applied_ = choice.windowSize;
        vz::Display::SetFullScreen(false);
        vz::Display::SetWindowSize(choice.windowSize);
    } else {
        // Covering the desktop first keeps pointer positions right where no window manager honours
        // the full-screen request (a bare X server).
        vz::Display::SetWindowSize(vz::Display::DesktopSize());
        vz::Display::SetFullScreen(true);
    }
}

void GameConfigMgr::ToggleFullScreen() {
    // Only the mode flips. Both resolution members stay as they are, so toggling twice restores
    // the same configuration.
    gameConfig.FullScreen = !gameConfig.FullScreen;
    SaveConfig();
    ApplyConfig();
}

void GameConfigMgr::NoteWindowResized() {
    // The window's own size, not the event's: events of a mode switch arrive after it is done.
    const vz::Display::Size now = vz::Display::WindowSize();
    if (gameConfig.FullScreen || vz::Display::IsFullScreen() || now == applied_) {
        return;
    }
    gameConfig.SetDraggedSize(now.width, now.height);
    applied_ = now;
}
