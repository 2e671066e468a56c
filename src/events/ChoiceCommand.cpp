/*
 * Builds the event node that asks the player a question and turns the answer into a story step.
 * The command is read once, as the node is built; when the node runs, the talk window shows the
 * answers, and its callback hands the section of the chosen one to TakeAnswer.
 */
#include "events/ChoiceCommand.h"

#include "dialogue/TalkManager.h"
#include "engine/core/Log.h"
#include "events/ChoiceText.h"
#include "events/EventManager.h"
#include "events/StoryCommands.h"

namespace {

void TakeAnswer(EventManager& events, int section) {
    if (section == 0) {
        events.AdditionalRunEventNode();
        return;
    }
    RunProceed(events, section, false);
}

} // namespace

// code 34
void AddChoiceEvent(EventManager& events, int key, int order, const std::string& cmd, const std::string& text) {
    std::string error;
    const std::optional<ChoiceRows> read = ReadChoice(cmd, text, error);
    if (!read) {
        vz::Log::Error("event {}: choice \"{}\" cannot be read ({}); the event goes past it", key, cmd, error);
        events.SetEventNode(key, order, [&events] {
            ++events.runEventCount;
            events.AdditionalRunEventNode();
        });
        return;
    }
    events.SetEventNode(key, order, [&events, choice = *read] {
        ++events.runEventCount;
        TalkManager* window = TalkManager::Instance();
        if (!window) {
            vz::Log::Warn("{}: no talk window to ask \"{}\"; the first answer is taken", events.Where(),
                          choice.answers.front());
            TakeAnswer(events, choice.sections.front());
            return;
        }
        // The answer may come after the manager or its event has changed, so the callback keeps a
        // weak reference and the asking tile's id and compares both before acting.
        vz::WeakRef<EventManager> manager(&events);
        const int tileId = events.runTileId;
        window->ShowChoices(choice.answers, [manager, tileId, sections = choice.sections](int answer) {
            EventManager* m = manager.Get();
            if (!m || m->runTileId != tileId) {
                return; // the event that asked is gone (a map rebuilt under it)
            }
            // ReadChoice made both lists equally long, so the zero-based answer indexes the
            // sections: with "7:0", answer 1 gives section 0.
            TakeAnswer(*m, sections[static_cast<size_t>(answer)]);
        });
    });
}
