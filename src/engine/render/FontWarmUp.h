#pragma once
// Reading the system's font configuration takes tens of milliseconds; a start-up begins it on a worker
// so that the first line of text finds it done.
namespace vz {

/// Starts reading the font configuration on a worker thread (once).
void StartFontWarmUp();
/// Waits until the font configuration is read; true when it could be.
bool FontConfigurationReady();

} // namespace vz
