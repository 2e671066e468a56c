#pragma once
// What the map asks of the event engine: run an object's event, move between maps, load events, and
// take taps while an event runs. The event engine implements it; until one is set a quiet host is used.
#include <functional>

class IMapEventHost {
public:
    virtual ~IMapEventHost() = default;

    /// Forgets the loaded events of the previous map.
    virtual void InitializeEventManager() = 0;
    /// Loads the events of the objects now on the map (and the map's entry event).
    virtual void UpdateDBEvent() = 0;
    /// Runs the event stored under `tileId`; nothing when there is none.
    virtual void ExecuteNewEventNode(int tileId) = 0;
    /// Replaces the action run once when the running (or the next) event ends.
    virtual void SetExitEventCallback(std::function<void()> callback) = 0;
    /// The map move of entrance `tileId` (101 to 899).
    virtual void MapMove(int tileId) = 0;
    /// The floor selection of special entrance `tileId` (900 to 999).
    virtual void MapMoveSpecial(int tileId) = 0;
    /// Offers a map tap to the running event (wait-for-touch or the talk window); false when no event
    /// runs and the tap may walk the player.
    virtual bool RouteTouchToEvent() = 0;

    /// The host of the current scene; a host that does nothing when none is set.
    static IMapEventHost& Current();
    /// Sets (or with null clears) the host; the setter clears it again before it dies.
    static void SetCurrent(IMapEventHost* host);
};
