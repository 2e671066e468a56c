#pragma once
// What game code may ask of the program's window: full screen, and a picture of the next frame.
// The presentation connects its window and render stage; without them the calls do nothing.
#include <filesystem>
#include <functional>

namespace vz {

class RenderStage;
class Window;

namespace Display {

void Connect(Window* window, RenderStage* stage);
void Disconnect();

/// Full screen at the desktop's resolution, or back to the window; false when it cannot be done.
bool SetFullScreen(bool on);
bool FullScreen();

/// Writes the next drawn frame to `file` (PNG); `done` reports whether it was written.
bool RequestScreenshot(const std::filesystem::path& file, std::function<void(bool)> done = {});

} // namespace Display
} // namespace vz
