#pragma once
// The boot scene's object: it loads the frameworks (the display configuration first), then moves on
// to the splash scene, which leads to the title.
#include <functional>

#include "engine/scene/Component.h"

class GameKernel : public vz::Component {
public:
    static constexpr const char* MainSceneName = "Start";
    static constexpr const char* _SplashSceneName = "_SplashScene";

    /// What LoadFrameworks runs, in the order added; the settings module adds the display
    /// configuration's loading and applying.
    static void AddFrameworkLoader(std::function<void()> loader);
    static void ClearFrameworkLoaders();

    static GameKernel* Instance() { return instance_; }

    void LoadFrameworks();
    void JumpToSplashScreen();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    vz::Task LoadSplashScene();
    inline static GameKernel* instance_ = nullptr;
};
