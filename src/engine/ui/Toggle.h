#pragma once
// An on/off switch: a click flips it, its check graphic shows the state, handlers hear the change.
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace vz {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    void Awake() override;

    bool isOn() const { return isOn_; }
    /// Changes the state; handlers run only when it changes and `notify` is true.
    void SetIsOn(bool on, bool notify = true);

    /// The check mark, shown while on.
    WeakRef<Graphic> graphic;
    std::vector<std::function<void(bool)>> onValueChanged;

    void OnPointerClick(const PointerEventData& e) override;

    bool initialIsOn = false; // as read from scene files

private:
    void ShowState();
    bool isOn_ = false;
};

} // namespace vz
