#pragma once
// A pressable button: its handlers run when a press is released over it.
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace vz {

class Button : public Selectable, public IPointerClickHandler {
public:
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }

    /// Runs the handlers as a click would (when interactable).
    void Press();
    void OnPointerClick(const PointerEventData& e) override;
};

} // namespace vz
