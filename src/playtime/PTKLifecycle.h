#pragma once
// The kit's persistent watcher: drives the countdown's once-a-second timer and pauses and resumes it
// when the application goes to the background and returns (focus changes alone do not pause it).
#include "engine/scene/Component.h"

class PTKLifecycle : public vz::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool isPause = false;
    bool isFocus = true;

private:
    int subscription_ = 0;
};
