/*
 * Keeps a list of callbacks and calls them in subscription order for each event. Ids count up from
 * 1, so an id already removed matches nothing.
 */
#include "engine/core/AppLifecycle.h"

#include <utility>
#include <vector>

namespace vz::AppLifecycle {

namespace {
struct Listener {
    int id;
    std::function<void(Event)> fn;
};
std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}
int nextId = 1;
} // namespace

int Subscribe(std::function<void(Event)> listener) {
    Listeners().push_back({nextId, std::move(listener)});
    return nextId++;
}

void Unsubscribe(int id) {
    std::erase_if(Listeners(), [id](const Listener& l) { return l.id == id; });
}

void Notify(Event event) {
    // A copy: a listener may unsubscribe while being told.
    const auto listeners = Listeners();
    // A listener removed during this loop still receives the current event.
    for (const auto& l : listeners) {
        l.fn(event);
    }
}

} // namespace vz::AppLifecycle
