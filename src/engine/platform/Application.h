#pragma once
// The application's request to end, read by the frame loop.

namespace vz::Application {

/// Asks the frame loop to end the application after the current frame.
void Quit();
/// True once Quit was called.
bool QuitRequested();
/// Forgets an earlier Quit (tests, a restarted loop).
void ResetQuit();

} // namespace vz::Application
