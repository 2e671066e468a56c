#include "events/PresentationCommands.h"

#include "engine/core/Log.h"
#include "events/EventManager.h"

#include <fmt/format.h>

namespace {

// Until the presentation is built, a presentation command is noted and the event goes on, so that
// scenario data with talks and effects plays through.
void StorePassThrough(EventManager& events, int key, int order, const char* command, std::string detail) {
    events.SetEventNode(key, order, [&events, command, detail = std::move(detail), logged = false]() mutable {
        ++events.runEventCount;
        if (!logged) {
            vz::Log::Info("{}: {} \"{}\" is not presented yet", events.Where(), command, detail);
            logged = true;
        }
        events.AdditionalRunEventNode();
    });
}

} // namespace

// code 0
void AddTalkEvent(EventManager& events, int key, int order, const std::string& cmd, const std::string& text) {
    StorePassThrough(events, key, order, "talk", cmd + " / " + text);
}

// code 3
void AddSceneEffectEvent(EventManager& events, int key, int order, const std::string& cmd) {
    StorePassThrough(events, key, order, "scene effect", cmd);
}

// code 4
void AddMapMoveAndSceneEffectEvent(EventManager& events, int key, int order, const std::string& cmd) {
    StorePassThrough(events, key, order, "map move with scene effect", cmd);
}

// code 15
void AddSoundClipEvent(EventManager& events, int key, int order, const std::string& cmd) {
    StorePassThrough(events, key, order, "sound clip", cmd);
}

// code 16
void AddTitleCallEvent(EventManager& events, int key, int order, const std::string& cmd) {
    StorePassThrough(events, key, order, "title call", cmd);
}

// code 21
void AddSceneEffect2Event(EventManager& events, int key, int order, int effect) {
    StorePassThrough(events, key, order, "scene effect 2", fmt::format("{}", effect));
}

// code 32
void AddViewDateTextEvent(EventManager& events, int key, int order, const std::string& cmd) {
    StorePassThrough(events, key, order, "date caption", cmd);
}

// code 33
void AddChangeMapTitleTextEvent(EventManager& events, int key, int order, const std::string& cmd) {
    StorePassThrough(events, key, order, "map-title caption", cmd);
}
