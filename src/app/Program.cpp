#include "app/Program.h"

#include <algorithm>
#include <csignal>
#include <iostream>

#include "app/GameSetup.h"
#include "app/PlaytimeOptions.h"
#include "app/Presentation.h"
#include "engine/anim/Animator.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/HeadlessScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "settings/SettingsComponents.h"
#include "shell/GameComponents.h"
#include "state/DataManager.h"
#include "state/PlayerNotices.h"

namespace {
constexpr const char* kLogFile = "virizavo.log";
constexpr const char* kPreferenceFile = "prefs.json";
constexpr const char* kLockFile = "virizavo.lock";
constexpr const char* kSecondCopyScene = "AlreadyRunning";

// The window's frame loop, in real time, until the player or the game quits.
// Until the window closes or the game quits. Blocking: only the desktop's second copy uses it (a page's
// data folder has no lock held elsewhere).
void RunFrames(vz::Engine& engine, Presentation& presentation) {
    vz::RunFrameLoop(
        [&](double step) {
            if (presentation.QuitRequested() || vz::Application::QuitRequested()) {
                return false;
            }
            engine.Step(step);
            return true;
        },
        [] {});
}

} // namespace

bool Program::SetUpFolders() {
    namespace fs = std::filesystem;
    if (!options_.dataDir.empty()) {
        vz::Paths::SetDataDir(fs::absolute(options_.dataDir));
    }
    if (!options_.assetDir.empty()) {
        vz::Paths::SetAssetDir(fs::absolute(options_.assetDir));
    }
    const fs::path assets = vz::Paths::AssetDir();
    std::error_code ec;
    if (assets.empty() || !fs::is_directory(assets, ec)) {
        std::cerr << "virizavo: no asset folder found" << (assets.empty() ? "" : " at " + assets.string())
                  << " (build the game with 'make build' or pass --asset-dir)\n";
        return false;
    }
    const fs::path data = vz::Paths::DataDir();
    if (data.empty()) {
        std::cerr << "virizavo: no data folder: neither XDG_DATA_HOME nor HOME is an absolute path "
                     "(set HOME, or choose a folder with --data-dir)\n";
        return false;
    }
    // Before anything touches the folder: a second copy must not rotate the log or move files aside.
    if (vz::InstanceLock::Acquire(data / kLockFile) == vz::InstanceLock::eResult::HeldElsewhere) {
        secondCopy_ = true;
        vz::Resources::SetRoot(assets);
        return true;
    }
    // The game still starts, so that the player reads why nothing can be saved.
    if (const std::string problem = vz::Paths::WriteProblem(data); !problem.empty()) {
        std::cerr << "virizavo: cannot use the data folder " << data.string() << ": " << problem
                  << " (choose another with --data-dir)\n";
        PlayerNotices::Post(PlayerNotices::eKind::DataFolderUnwritable);
    } else {
        vz::Log::OpenFile(data / kLogFile);
    }
    vz::Resources::SetRoot(assets);
    vz::Log::Info("assets: {}; data: {}", assets.string(), data.string());
    return true;
}

int Program::Run() {
    // A file that grows past the size limit fails its write (reported as a full disk) instead of
    // killing the game with its saves half done.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    vz::Platform::SetHeadless(options_.headless);
    if (!options_.language.empty() && !vz::DeviceInfo::SetLanguageOverride(options_.language)) {
        std::cerr << "virizavo: --lang: '" << options_.language << "' is not a locale like ja_JP or zh_CN\n";
        return 2;
    }
    if (!SetUpFolders()) {
        return 1;
    }
    if (secondCopy_) {
        return RunSecondCopy();
    }
    PlaytimeOptions::Apply(options_);
    static vz::PreferenceStore store(vz::Paths::DataDir() / kPreferenceFile);
    vz::PreferenceStore::SetInstance(&store);

    const int code = options_.headless ? RunHeadless() : RunWindow();
    vz::Log::FlushRepeats(); // the counts of lines still held back
    return code;
}

int Program::RunSecondCopy() {
    DataManager::PeekStoredLanguage(vz::Paths::DataDir() / kPreferenceFile);
    const bool chinese = DataManager::LoadDataOnDLC.Language == "CH";
    std::string text = PlayerNotices::Text(PlayerNotices::eKind::AlreadyRunning, chinese);
    std::erase(text, '\n');
    std::cerr << "virizavo: " << text << " (" << vz::Paths::DataDir().string() << ": "
              << "another copy of the game is running on this data folder)\n";
    if (options_.headless) {
        return EXIT_ALREADY_RUNNING;
    }
    // The game's own notice, alone in a window; its OK ends this copy.
    vz::Engine engine;
    Presentation presentation;
    std::string error;
    if (!presentation.Open(engine, false, options_.width, options_.height, error)) {
        return EXIT_ALREADY_RUNNING;
    }
    RegisterGameComponents();
    vz::Animator::Install(engine);
    PlayerNotices::Post(PlayerNotices::eKind::AlreadyRunning);
    if (!engine.scenes().LoadScene(kSecondCopyScene)) {
        return EXIT_ALREADY_RUNNING;
    }
    RunFrames(engine, presentation);
    return EXIT_ALREADY_RUNNING;
}

int Program::RunWindow() {
    // On the heap and shared with the loop: in a browser the loop outlives this call.
    struct Session {
        vz::Engine engine;
        Presentation presentation;
        std::unique_ptr<GameSetup> game;
    };
    auto session = std::make_shared<Session>();
    std::string error;
    if (!session->presentation.Open(session->engine, false, options_.width, options_.height, error)) {
        std::cerr << "virizavo: " << error << "\n";
        return 1;
    }
    PlaytimeOptions::InstallClock(options_, session->engine, false);
    session->game = std::make_unique<GameSetup>(session->engine, options_);
    if (!session->game->Start()) {
        return 1;
    }
    const std::string dumpState = options_.dumpState;
    auto exitCode = std::make_shared<int>(0); // set by the end of the loop, before a desktop return
    vz::RunFrameLoop(
        [session](double step) {
            if (session->presentation.QuitRequested() || vz::Application::QuitRequested()) {
                return false;
            }
            session->engine.Step(step);
            return true;
        },
        [dumpState, exitCode] {
            SaveDisplayConfigOnQuit();
            if (!dumpState.empty() && !vz::HeadlessRunner::WriteDump(dumpState)) {
                *exitCode = 1;
            }
        });
    return *exitCode;
}

int Program::RunHeadless() {
    std::vector<vz::ScriptCommand> commands;
    if (!options_.script.empty()) {
        auto text = vz::ReadFileText(options_.script);
        if (!text) {
            std::cerr << "virizavo: cannot read " << options_.script << "\n";
            return 2;
        }
        auto parsed = vz::ParseHeadlessScript(*text, options_.script);
        if (!parsed.error.empty()) {
            std::cerr << "virizavo: " << parsed.error << "\n";
            return 2;
        }
        commands = std::move(parsed.commands);
    }

    vz::Engine engine;
    Presentation presentation;
    std::string error;
    if (!presentation.Open(engine, true, options_.width, options_.height, error, options_.drawEveryFrame)) {
        std::cerr << "virizavo: " << error << "\n";
        return 1;
    }
    PlaytimeOptions::InstallClock(options_, engine, true);
    GameSetup game(engine, options_);
    if (!game.Start()) {
        return 1;
    }
    vz::HeadlessRunner runner(engine);
    runner.beforeFrame = PlaytimeOptions::SettleRequests;
    runner.quitRequested = [] { return vz::Application::QuitRequested(); };
    runner.screenshot = [&](const std::filesystem::path& file) { return presentation.Screenshot(file); };
    // Without a script, one frame shows that the game starts.
    const bool ok = commands.empty() ? (engine.Step(vz::HeadlessRunner::kStep), true) : runner.Run(commands);
    if (!ok) {
        std::cerr << "virizavo: " << options_.script << ": " << runner.Error() << "\n";
    }
    // As a window does at quit: the display choice in force is written back.
    SaveDisplayConfigOnQuit();
    if (!options_.dumpState.empty() && !vz::HeadlessRunner::WriteDump(options_.dumpState)) {
        return 1;
    }
    return ok ? 0 : 1;
}
