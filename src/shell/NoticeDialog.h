#pragma once
// Shows the queued PlayerNotices one at a time above every scene: the check dialog's look with one OK
// button (Prefabs/UI/NoticeDialog). Sits on the persistent object.
#include "engine/scene/Component.h"

#include <string>

class NoticeDialog : public vz::Component {
public:
    inline static const char* PREFAB = "Prefabs/UI/NoticeDialog";

    /// Shows the next queued notice once the previous one is closed.
    void Update() override;

    /// The text on screen, or of the next notice waiting; empty when there is none.
    static std::string Showing();
    /// Registers the component type and the state dump's "notice".
    static void Register();
};
