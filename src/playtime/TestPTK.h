#pragma once
// A developer component: starts the kit with a test bundle id and simulated login answers (a minor at
// 20:58), without the notice animation, and quits the application when the kit asks.
#include <string>

#include "engine/scene/Component.h"
#include "playtime/IPlayTimeCallback.h"

class TestPTK : public vz::Component, public IPlayTimeCallback {
public:
    static constexpr const char* TEST_BUNDLE_ID = "com.example.virizavo.ptktest";

    void Start() override;
    void onPlayTimeResult(int resultCode, const std::string& msg) override;
    void onQuitGameProcess() override;
};
