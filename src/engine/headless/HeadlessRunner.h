#pragma once
// Drives the engine from a script at a fixed 1/60 s step: no window, no sound device.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/headless/HeadlessScript.h"

namespace vz {

class Engine;

class HeadlessRunner {
public:
    static constexpr double kStep = 1.0 / 60.0;

    explicit HeadlessRunner(Engine& engine) : engine_(engine) {}

    /// Takes a screenshot of the last frame to a PNG file; false when it could not.
    std::function<bool(const std::filesystem::path&)> screenshot;
    /// Runs before every frame (a program waits here for work the frame must see).
    std::function<void()> beforeFrame;
    /// Tells whether the program asked to quit.
    std::function<bool()> quitRequested;

    /// Runs the commands; false when one of them failed (the error says which line).
    bool Run(const std::vector<ScriptCommand>& commands);
    const std::string& Error() const { return error_; }

    /// Writes the state dump to a file (UTF-8 JSON, two-space indent).
    static bool WriteDump(const std::filesystem::path& file);

private:
    void Frame();
    bool Gamepad(const ScriptCommand& c);
    bool Stopped() const { return quitRequested && quitRequested(); }

    Engine& engine_;
    std::string error_;
};

} // namespace vz
