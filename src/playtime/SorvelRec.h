#pragma once
// The publisher's glue: starts the play-time kit when the game starts (the boot scene carries it,
// before the title) and quits the application when the kit asks.
#include <string>

#include "engine/scene/Component.h"
#include "playtime/IPlayTimeCallback.h"

class SorvelRec : public vz::Component, public IPlayTimeCallback {
public:
    void Start() override;

    /// Initialises the kit with the game's bundle id and logs in; once per process.
    static void fcm();

    void onPlayTimeResult(int resultCode, const std::string& msg) override;
    void onQuitGameProcess() override;
};
