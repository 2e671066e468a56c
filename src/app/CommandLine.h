#pragma once
// The program's options.
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::string dataDir;
    std::string assetDir;
    std::string scene;
    bool headless = false;
    bool drawEveryFrame = false; // headless: draw every frame, not only those screenshots need
    std::string script;
    std::string dumpState;
    bool newGame = false;
    std::string start;           // SECTION[:MAP:X,Y]: a new game at that section
    bool devTools = false;       // the developer screenshot tool
    std::string language;        // device language override, e.g. "zh_CN"
    std::string region;          // device region override, e.g. "CN"
    std::string clock;           // the play-time kit's clock start, ISO-8601
    std::string playtimeService; // the registration service's address
    std::string playtimeCa;      // PEM file of the certificates to trust for it
    int width = 1280;
    int height = 720;

    /// Parses argv. On --help or --version prints and sets `exitCode` 0; on a bad argument prints one
    /// line to stderr and sets `exitCode` 2.
    static CommandLine Parse(int argc, char** argv, std::optional<int>& exitCode);
};
