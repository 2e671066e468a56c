/*
 * Turns the program's arguments into a CommandLine and reports through an exit code whether the
 * program should end at once. CLI11 writes the options straight into the result's fields and
 * checks files and number ranges while parsing. Checks on the form of a value, or on two options
 * together, follow by hand. Each of them runs only while no exit code is set, so the user sees one
 * message at a time.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "playtime/IsoInstant.h"
#include "shell/StartAnywhere.h"
#include "state/ConstUtil.h"

#include <cctype>

// `exitCode` must be empty on entry, or the later checks are skipped. It stays empty when the
// arguments are accepted; otherwise the returned object may be only partly filled.
CommandLine CommandLine::Parse(int argc, char** argv, std::optional<int>& exitCode) {
    CommandLine cl;
    CLI::App app{"Virizavo — a story-driven adventure game", "virizavo"};
    app.set_version_flag("--version", std::string("virizavo ") + ConstUtil::Game::APP_VER);
    // Options are bound to the fields by reference, so a field whose option is not given keeps its
    // default.
    app.add_option("--data-dir", cl.dataDir,
                   "Folder for saves, settings and the log (default: the user's data folder)");
    app.add_option("--asset-dir", cl.assetDir,
                   "Folder of the game's assets (default: found beside the program)");
    app.add_option("--scene", cl.scene, "Start this scene directly (for example Main)");
    app.add_flag("--new-game", cl.newGame, "Start a new game in the main scene");
    app.add_option("--start", cl.start,
                   "Start a new game at SECTION[:MAP:X,Y], with every section on the way installed");
    app.add_option("--lang", cl.language,
                   "Act as if the device language were this locale (ja_JP, zh_CN, zh_TW)");
    app.add_option("--region", cl.region,
                   "Act as if the device region were this code (CN turns the play-time kit on)");
    app.add_option("--clock", cl.clock,
                   "Start the play-time kit's clock at this instant, e.g. 2026-12-25T20:30:00+08:00");
    app.add_option("--playtime-service", cl.playtimeService,
                   "Address of the registration service (default: the product configuration)");
    app.add_option("--playtime-ca", cl.playtimeCa, "Trust the certificates in this PEM file for that service")
        ->check(CLI::ExistingFile);
    app.add_flag("--dev-tools", cl.devTools,
                 "Developer screenshots: Space takes one, Shift+R toggles continuous capture");
    app.add_flag("--headless", cl.headless, "Run without a window or sound device, driven by --script");
    app.add_flag("--draw-every-frame", cl.drawEveryFrame,
                 "Headless: draw every frame, not only those a screenshot needs (to compare the two)");
    app.add_option("--script", cl.script, "Input script for a headless run")->check(CLI::ExistingFile);
    // Has no ExistingFile check, unlike --script, because this file is written and need not exist
    // yet.
    app.add_option("--dump-state", cl.dumpState, "Write the play state as JSON to this file at the end");
    // Both limits are included: 160 is accepted, 159 is a parse error.
    app.add_option("--width", cl.width, "Window width in pixels")->check(CLI::Range(160, 16384));
    app.add_option("--height", cl.height, "Window height in pixels")->check(CLI::Range(120, 16384));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests also arrive as exceptions derived from ParseError, so their
        // handlers must stand before that one. exit() prints the text and returns the code for
        // success.
        exitCode = app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        exitCode = app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        exitCode = app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        // Keeps only the first line, so that the hint about --help ends up on the same line.
        if (auto nl = message.find('\n'); nl != std::string::npos) {
            message.erase(nl);
        }
        std::cerr << "virizavo: " << message << " (see --help)\n";
        exitCode = 2;
    }
    // The parsed value is dropped; this only makes a malformed --start fail here with a clear
    // message. An empty string means the option was not given.
    if (!exitCode && !cl.start.empty() && !StartAnywhere::Parse(cl.start)) {
        std::cerr << "virizavo: --start: '" << cl.start << "' is not SECTION or SECTION:MAP:X,Y (see --help)\n";
        exitCode = 2;
    }
    if (!exitCode && !cl.clock.empty() && !IsoInstant::Parse(cl.clock)) {
        std::cerr << "virizavo: --clock: '" << cl.clock
                  << "' is not a time like 2026-12-25T20:30:00+08:00 (see --help)\n";
        exitCode = 2;
    }
    // "CN" passes; "CHN" and "C1" are refused. Lower case passes too and is not converted here.
    // The casts are needed because isalpha is undefined for negative char values.
    if (!exitCode && !cl.region.empty() &&
        (cl.region.size() != 2 || !std::isalpha(static_cast<unsigned char>(cl.region[0])) ||
         !std::isalpha(static_cast<unsigned char>(cl.region[1])))) {
        std::cerr << "virizavo: --region: '" << cl.region << "' is not a two-letter region code like CN\n";
        exitCode = 2;
    }
    // Only this direction is checked: --headless without a script is accepted here.
    if (!exitCode && !cl.script.empty() && !cl.headless) {
        std::cerr << "virizavo: --script needs --headless (see --help)\n";
        exitCode = 2;
    }
    return cl;
}
