#pragma once
// What the main scene's controller asks of the event engine: by default the scene's EventManager (a
// scene without one runs no events); tests put a stand-in in its place.
#include "engine/core/Task.h"

class IGameEvents {
public:
    virtual ~IGameEvents() = default;

    /// An event is running (the engine's state is Event).
    virtual bool IsEventRunning() const = 0;
    virtual int ElevatorState() const = 0;
    virtual void SetElevatorState(int state) = 0;
    virtual void InitializeEventManager() = 0;
    /// Installs the current section's event rows and its object rows into the working tables, with the
    /// play position; with `fresh` (a new game) both tables are emptied first; all in one transaction.
    virtual void InstallSection(bool fresh) = 0;
    /// The fade-in of an ordinary resume; run as a task of the caller.
    virtual vz::Task OnGameStartFadein() = 0;
    /// Runs the event stored under `key` (an object id, or the negated map id of a map's entry event).
    virtual void ExecuteNewEventNode(int key) = 0;
    /// The map move of entrance `entranceId` (it saves into slot 7).
    virtual void MapMove(int entranceId) = 0;
    /// Continues the running event with its next node.
    virtual void AdditionalRunEventNode() = 0;
    /// Hides the small chapter-break logo (its flag "view" := false).
    virtual void HideChapterLogo() = 0;

    /// The current engine; the scene's EventManager when none is set.
    static IGameEvents& Current();
    /// Sets (or with null clears) the engine; the setter clears it again before it dies.
    static void SetCurrent(IGameEvents* events);
};
