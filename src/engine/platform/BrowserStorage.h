#pragma once
// The web page keeps the data folder in the browser's IndexedDB; files written there are copied into it
// by Persist. On the desktop the file system is durable by itself and Persist does nothing.
namespace vz::BrowserStorage {

#if defined(__EMSCRIPTEN__)
/// Starts copying the data folder into IndexedDB (one copy at a time; a request during one runs
/// another right after it, so the last write always gets there).
void Persist();
#else
inline void Persist() {}
#endif

} // namespace vz::BrowserStorage
