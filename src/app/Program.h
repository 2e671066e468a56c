#pragma once
// Boots the engine and the game, then runs the window loop or the headless script.
#include "app/CommandLine.h"

class Program {
public:
    explicit Program(CommandLine options) : options_(std::move(options)) {}
    /// The process exit code.
    int Run();

private:
    /// The exit code of a second copy started on a data folder another running copy holds.
    static constexpr int EXIT_ALREADY_RUNNING = 3;

    bool SetUpFolders();
    /// Tells the player that the game already runs (a notice in a window, a line on stderr headless)
    /// and stops without writing anything.
    int RunSecondCopy();
    int RunHeadless();
    int RunWindow();

    CommandLine options_;
    bool secondCopy_ = false;
};
