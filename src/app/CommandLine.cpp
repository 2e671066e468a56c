#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Version.h"

CommandLine CommandLine::Parse(int argc, char** argv, std::optional<int>& exitCode) {
    CommandLine cl;
    CLI::App app{"Virizavo — a story-driven adventure game", "virizavo"};
    app.set_version_flag("--version", std::string("virizavo ") + VIRIZAVO_VERSION);
    app.add_option("--data-dir", cl.dataDir,
                   "Folder for saves, settings and the log (default: the user's data folder)");
    app.add_option("--asset-dir", cl.assetDir,
                   "Folder of the game's assets (default: found beside the program)");
    app.add_option("--scene", cl.scene, "Start this scene directly (for example Main)");
    app.add_flag("--new-game", cl.newGame, "Start a new game in the main scene");
    app.add_option("--lang", cl.language,
                   "Act as if the device language were this locale (ja_JP, zh_CN, zh_TW)");
    app.add_flag("--headless", cl.headless, "Run without a window or sound device, driven by --script");
    app.add_flag("--draw-every-frame", cl.drawEveryFrame,
                 "Headless: draw every frame, not only those a screenshot needs (to compare the two)");
    app.add_option("--script", cl.script, "Input script for a headless run")->check(CLI::ExistingFile);
    app.add_option("--dump-state", cl.dumpState, "Write the play state as JSON to this file at the end");
    app.add_option("--width", cl.width, "Window width in pixels")->check(CLI::Range(160, 16384));
    app.add_option("--height", cl.height, "Window height in pixels")->check(CLI::Range(120, 16384));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        exitCode = app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        exitCode = app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        exitCode = app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        if (auto nl = message.find('\n'); nl != std::string::npos) {
            message.erase(nl);
        }
        std::cerr << "virizavo: " << message << " (see --help)\n";
        exitCode = 2;
    }
    if (!exitCode && !cl.script.empty() && !cl.headless) {
        std::cerr << "virizavo: --script needs --headless (see --help)\n";
        exitCode = 2;
    }
    return cl;
}
