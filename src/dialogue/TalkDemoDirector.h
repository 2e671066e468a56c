#pragma once
// Drives the developer scene "TalkDemo": a talk in each of the five panels, a talk that stays under a
// second one, the backlog, and the credits roll, advanced by touches on a full-screen touch panel.
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include "dialogue/TalkRequest.h"

namespace vz {
class GameObject;
}
class CreditPanel;
class TalkManager;

class TalkDemoDirector : public vz::Component {
public:
    void Start() override;

    // Scene configuration.
    vz::WeakRef<vz::GameObject> touchPanel;    // a full-screen button under the talk window
    vz::WeakRef<vz::GameObject> creditsParent; // where the credits panel is created
    std::string CreditPanelPref = "Prefabs/UI/CreditPanelPref";

    /// Which step of the demo runs (for the state dump and tests).
    int step = 0;

private:
    vz::Task PlayDemo();
    /// One talk, until its continuation runs (the flag is shared: the demo may die first).
    static vz::Task Talk(TalkManager& talk, TalkRequest request);
    static vz::Task Roll(CreditPanel& panel);
};
