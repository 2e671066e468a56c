#pragma once
// Process-wide switch between a real desktop session and headless runs (tests, scripted play).

namespace vz::Platform {

/// In headless mode platform services record what they are asked instead of touching the desktop.
void SetHeadless(bool headless);
bool IsHeadless();

} // namespace vz::Platform
