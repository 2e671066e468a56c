#pragma once
// The credits panel: a list scrolled by hand from the title, or a roll that rises by itself over 60 s
// at the end of the story and then hands control back to its caller.
#include <functional>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/core/TweenManager.h"
#include "engine/scene/Component.h"

namespace vz {
class GameObject;
class LayoutGroup;
class RectTransform;
} // namespace vz

class CreditPanel : public vz::Component {
public:
    static constexpr double FLOW_SECONDS = 60.0;
    static constexpr double WAIT_AFTER_FLOW_SECONDS = 3.0;

    /// Called 3 s after the roll has finished; none: the panel stays on screen.
    std::function<void()> _nextEvent;
    /// The scrolled content ("Viewport/Content"), found by the roll.
    vz::WeakRef<vz::RectTransform> ContentRect;

    /// Creates a panel from `prefabPath` under `parent` and binds its close button: click sound 1,
    /// then the panel is destroyed. Null (logged) when the template is missing or has no CreditPanel.
    static CreditPanel* Create(const std::string& prefabPath, vz::GameObject* parent);

    /// Prepares the panel for scrolling by hand.
    void NormalViewing();
    /// Rolls the credits, then calls `nextEvent`; start it with StartRoll or as a task of the panel.
    vz::Task FlowCreditPanelCroutine(std::function<void()> nextEvent);
    void StartRoll(std::function<void()> nextEvent);
    /// Moves the content to height `value`.
    void FlowCreditPanelTween(float value);
    /// Starts the final wait.
    void FinishFlowCreditPanel();

    /// The roll's tween target: content height minus screen height (set when the roll starts moving).
    float FlowTarget() const { return flowTarget_; }

private:
    vz::GameObject* Content(const char* childPath) const;
    vz::LayoutGroup* RowLayout(const char* childPath) const;
    void Hide(const char* childPath) const;
    vz::Vec2 ScreenSize() const;

    float flowTarget_ = 0;
    vz::TweenHandle flow_;
};
