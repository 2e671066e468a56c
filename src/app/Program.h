#pragma once
// Boots the engine and the game, then runs the window loop or the headless script.
#include "app/CommandLine.h"

class Program {
public:
    explicit Program(CommandLine options) : options_(std::move(options)) {}
    /// The process exit code.
    int Run();

private:
    bool SetUpFolders();
    int RunHeadless();
    int RunWindow();

    CommandLine options_;
};
