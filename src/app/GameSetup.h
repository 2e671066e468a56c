#pragma once
// Wires the engine's modules and the game into one engine: component types, frame stages, the state
// dump, and the first scene.
#include "app/CommandLine.h"

namespace vz {
class Engine;
}

class GameSetup {
public:
    GameSetup(vz::Engine& engine, const CommandLine& options) : engine_(engine), options_(options) {}

    /// Registers everything and loads the first scene; false (after a message) when it cannot start.
    bool Start();

private:
    vz::Engine& engine_;
    const CommandLine& options_;
};
