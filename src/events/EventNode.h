#pragma once
// One command of an event: its work bound to the parameters parsed when the event was loaded.
#include <functional>

class EventNode {
public:
    std::function<void()> _gameEvent;
    bool _oneTimeEvent = false;
    int code = -1; // the command code of the row it was built from; a talk asks whether a choice follows

    /// Runs the work when there is any; a one-time node forgets it afterwards.
    void ExecuteEvent() {
        if (_gameEvent) {
            _gameEvent();
            if (_oneTimeEvent) {
                _gameEvent = nullptr;
            }
        }
    }
};
