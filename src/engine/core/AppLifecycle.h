#pragma once
// The application's pause and focus changes as the window system reports them (focus gained or lost,
// sent to or back from the background), for whoever must react: timers that count real time, stores
// that write on the way out.
#include <functional>

namespace vz::AppLifecycle {

enum class Event { FocusGained, FocusLost, Paused, Resumed };

/// Adds a listener; returns an id for Unsubscribe.
int Subscribe(std::function<void(Event)> listener);
void Unsubscribe(int id);
/// Tells every listener (the platform backend, the headless runner or a test calls it).
void Notify(Event event);

} // namespace vz::AppLifecycle
