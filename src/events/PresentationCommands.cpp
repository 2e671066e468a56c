/*
 * Turns the text of presentation commands into nodes that the event runs later. The Add functions
 * take their parameters while the event is loaded and capture them by value, next to a reference
 * to the EventManager, which must outlive the node. A running node first raises runEventCount and
 * then does its work. Continuing is part of that work: immediate commands call
 * AdditionalRunEventNode themselves, talk does so from the window's callback, and the scene
 * effects, the map change and the title call leave it to the coroutine they start.
 */
#include "events/PresentationCommands.h"

#include "audio/SoundManager.h"
#include "dialogue/TalkManager.h"
#include "dialogue/TalkRequest.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "events/CommandText.h"
#include "events/EventCommandTable.h"
#include "events/EventManager.h"
#include "map/MapManager.h"

#include <array>
#include <exception>
#include <functional>
#include <vector>

namespace {

// A command whose text cannot be read still takes its slot: the event goes on past it.
void StoreUnreadable(EventManager& events, int key, int order, const char* command, const std::string& cmd,
                     const std::exception& error) {
    vz::Log::Error("event {}: {} \"{}\" cannot be read ({}); the event goes past it", key, command, cmd,
                   error.what());
    events.SetEventNode(key, order, [&events] {
        ++events.runEventCount;
        events.AdditionalRunEventNode();
    });
}

// Reads the integer fields of a command; throws CommandTextError when one is missing or not a number.
template <size_t N> std::array<int, N> IntFields(const std::vector<std::string>& fields) {
    std::array<int, N> values{};
    // Fields after the first N are ignored. With N = 6, a text of five fields throws at index 5.
    for (size_t i = 0; i < N; ++i) {
        values[i] = CommandText::IntField(fields, i);
    }
    return values;
}

using SoundCall = std::function<void(EventManager&, SoundManager&)>;

// The sound-manager call of a sound-clip command; empty for operations and field counts that do nothing.
SoundCall ReadSoundClip(const std::vector<std::string>& f) {
    const int operation = CommandText::IntField(f, 0);
    const size_t n = f.size();
    // The number of fields selects the form: "3:12" plays effect 12 at once, "3:12:0.5" plays it
    // through a coroutine with delay 0.5. Values are converted only when the count fits, so
    // "0:a:b" is ignored while "0:a" throws.
    switch (operation) {
    case 0:
        if (n == 2) {
            const int music = CommandText::IntField(f, 1);
            return [music](EventManager&, SoundManager& s) { s.StartBGM(music, 0, false); };
        }
        break;
    case 1:
        if (n == 1) {
            return [](EventManager&, SoundManager& s) { s.StopBGM(0, false); };
        }
        break;
    case 2:
        // The middle field counts but is not read: "2:0:1.5" and "2:9:1.5" both become
        // StopBGM(1.5, false).
        if (n == 3) {
            const float seconds = CommandText::FloatField(f, 2);
            return [seconds](EventManager&, SoundManager& s) { s.StopBGM(seconds, false); };
        }
        break;
    case 3:
        if (n == 2) {
            const int effect = CommandText::IntField(f, 1);
            return [effect](EventManager&, SoundManager& s) { s.Soundeffect(effect); };
        }
        if (n == 3) {
            const int effect = CommandText::IntField(f, 1);
            const float delay = CommandText::FloatField(f, 2);
            return [effect, delay](EventManager& e, SoundManager& s) {
                // The delay runs in a coroutine of its own, so the event goes on without waiting
                // for the effect.
                e.StartCoroutine(s.SoundeffectCoroutine(effect, delay), "SoundeffectCoroutine");
            };
        }
        break;
    case 4:
        if (n == 3) {
            const int music = CommandText::IntField(f, 1);
            const float seconds = CommandText::FloatField(f, 2);
            return [music, seconds](EventManager&, SoundManager& s) { s.StartBGM(music, seconds, false); };
        }
        break;
    case 5:
        if (n == 2) {
            const float volume = CommandText::FloatField(f, 1);
            return [volume](EventManager&, SoundManager& s) { s.SetVolume(volume); };
        }
        if (n == 3 || n == 4) {
            const float volume = CommandText::FloatField(f, 1);
            const float seconds = CommandText::FloatField(f, 2);
            // The fourth field is optional, and -1 is passed in its place: "5:0.5:2" becomes
            // FadeVolume(0.5, 2, -1).
            const float from = n == 4 ? CommandText::FloatField(f, 3) : -1.0f;
            return [volume, seconds, from](EventManager&, SoundManager& s) {
                s.FadeVolume(volume, seconds, from);
            };
        }
        break;
    default:
        break;
    }
    return {};
}

} // namespace

// code 0
void AddTalkEvent(EventManager& events, int key, int order, const std::string& cmd, const std::string& text) {
    TalkRequest talk = TalkRequest::Parse(cmd, text);
    events.SetEventNode(key, order, [&events, talk = std::move(talk)] {
        ++events.runEventCount;
        TalkManager* window = TalkManager::Instance();
        // Without a window no callback would ever come, so the node has to continue the event
        // itself.
        if (!window) {
            vz::Log::Warn("{}: no talk window for \"{}\"; the event goes on", events.Where(), talk.name);
            events.AdditionalRunEventNode();
            return;
        }
        // The window may finish after the manager is gone. The weak reference then turns the
        // callback into nothing, where a captured `events` would dangle.
        vz::WeakRef<EventManager> manager(&events);
        // The lambda is not mutable, so its captured request is const. The copy takes the flag
        // that is known only at run time, and the stored request stays as parsed.
        TalkRequest shown = talk;
        // The question of a choice stays on screen under the answers.
        shown.holdLastPage = events.NextNodeIs(EventCommandTable::CHOICE);
        window->StartTalk(shown, [manager] {
            if (EventManager* m = manager.Get()) {
                m->AdditionalRunEventNode();
            }
        });
    });
}

// code 3
void AddSceneEffectEvent(EventManager& events, int key, int order, const std::string& cmd) {
    try {
        const std::vector<std::string> valBox = CommandText::Split(cmd);
        const int effect = CommandText::IntField(valBox, 0);
        // The mode is optional: "2" gives effect 2 with mode 0, "2:1" gives effect 2 with mode 1.
        const int SPmode = valBox.size() > 1 ? CommandText::IntField(valBox, 1) : 0;
        events.SetEventNode(key, order, [&events, effect, SPmode] {
            ++events.runEventCount;
            events.StartCoroutine(events.SceneEffectEvent(effect, SPmode), "SceneEffectEvent");
        });
    } catch (const CommandTextError& e) {
        StoreUnreadable(events, key, order, "scene effect", cmd, e);
    }
}

// code 4
void AddMapMoveAndSceneEffectEvent(EventManager& events, int key, int order, const std::string& cmd) {
    try {
        // "2:14:5:7:0:30" gives effect 2, map 14, cell (5, 7), facing 0 and section 30. All fields
        // are read before SetEventNode is called, so a bad one leaves just the node of
        // StoreUnreadable in the slot.
        const auto [effect, mapId, x, y, facing, section] = IntFields<6>(CommandText::Split(cmd));
        // Copied by name: clang 14 (the web build's compiler) cannot capture structured bindings.
        events.SetEventNode(
            key, order,
            [&events, effect = effect, mapId = mapId, x = x, y = y, facing = facing, section = section] {
                ++events.runEventCount;
                // runTileId is read when the node runs, not when it is built, so the coroutine
                // gets the tile of the event then in progress.
                events.StartCoroutine(
                    events.MapMoveAndSceneEffectEvent(events.runTileId, effect, mapId, x, y, facing, section),
                    "MapMoveAndSceneEffectEvent");
            });
    } catch (const CommandTextError& e) {
        StoreUnreadable(events, key, order, "map move with scene effect", cmd, e);
    }
}

// code 15
void AddSoundClipEvent(EventManager& events, int key, int order, const std::string& cmd) {
    SoundCall call;
    try {
        // A throw leaves `call` empty, so unreadable text and an unknown operation end alike, in a
        // node that plays nothing and continues. StoreUnreadable is therefore not needed here.
        call = ReadSoundClip(CommandText::Split(cmd));
    } catch (const CommandTextError& e) {
        vz::Log::Error("event {}: sound clip \"{}\" cannot be read ({}); it plays nothing", key, cmd,
                       e.what());
    }
    if (!call) {
        vz::Log::Debug("event {}: sound clip \"{}\" is no operation this game knows; it plays nothing", key,
                       cmd);
    }
    events.SetEventNode(key, order, [&events, call = std::move(call)] {
        ++events.runEventCount;
        SoundManager* sound = SoundManager::Instance();
        // The manager is looked up on each run; a scene without one stays silent and the event
        // still continues.
        if (call && sound) {
            call(events, *sound);
        }
        events.AdditionalRunEventNode();
    });
}

// code 16
void AddTitleCallEvent(EventManager& events, int key, int order, const std::string& cmd) {
    try {
        const std::string trimmed = CommandText::Trim(cmd);
        const size_t colon = trimmed.find(':');
        // Without a colon, substr(0, npos) takes the whole text: "3" gives mode 3 and the text
        // "0". The separate case below is needed because npos + 1 wraps to 0 and would return the
        // mode as the text. "2:Part 1: Dawn" gives mode 2 and "Part 1: Dawn".
        const int mode = CommandText::ToInt(trimmed.substr(0, colon));
        // The text is everything after the first ":", so that it may hold ":" itself.
        std::string text = colon == std::string::npos ? std::string("0") : trimmed.substr(colon + 1);
        events.SetEventNode(key, order, [&events, mode, text = std::move(text)] {
            ++events.runEventCount;
            events.StartCoroutine(events.TitleCallEvent(mode, text), "TitleCallEvent");
        });
    } catch (const CommandTextError& e) {
        StoreUnreadable(events, key, order, "title call", cmd, e);
    }
}

// code 21
void AddSceneEffect2Event(EventManager& events, int key, int order, int effect) {
    events.SetEventNode(key, order, [&events, effect] {
        ++events.runEventCount;
        events.StartCoroutine(events.SceneEffect2Event(effect), "SceneEffect2Event");
    });
}

// code 32
void AddViewDateTextEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const std::vector<std::string> valBox = CommandText::Split(cmd);
    const std::string mode = valBox.empty() ? std::string() : CommandText::Trim(valBox[0]);
    // The caption is everything after the first ":" (a date may hold ":" itself).
    const size_t colon = CommandText::Trim(cmd).find(':');
    // "0:10:30" gives mode "0" and the caption "10:30". Trim cuts only the ends of the whole
    // command, so a blank right after the colon stays in the caption.
    std::string caption =
        colon == std::string::npos ? std::string() : CommandText::Trim(cmd).substr(colon + 1);
    if (mode != "0" && mode != "1") {
        vz::Log::Warn("event {}: date caption \"{}\" is neither \"0:text\" nor \"1\"; it changes nothing",
                      key, cmd);
    }
    events.SetEventNode(key, order, [&events, mode, caption = std::move(caption)] {
        ++events.runEventCount;
        if (vz::Animator* date = events.dateText.Get(); date && (mode == "0" || mode == "1")) {
            // Mode "1" only clears the flag and leaves the old caption in place, so the text is
            // not blanked while it is being hidden.
            date->SetBool("DateText", mode == "0");
            if (mode == "0") {
                if (auto* text = date->gameObject().GetComponentInChildren<vz::Text>(true)) {
                    text->SetText(caption);
                }
            }
        }
        events.AdditionalRunEventNode();
    });
}

// code 33
void AddChangeMapTitleTextEvent(EventManager& events, int key, int order, const std::string& cmd) {
    // The text is captured whole and not split, so colons in a map title need no special care.
    events.SetEventNode(key, order, [&events, cmd] {
        ++events.runEventCount;
        if (MapManager* map = MapManager::Instance()) {
            map->ShowTitle(cmd);
        }
        events.AdditionalRunEventNode();
    });
}
