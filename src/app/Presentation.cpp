#include "app/Presentation.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/Speech.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "engine/render/FontWarmUp.h"
#include "engine/render/RenderStage.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiSystem.h"

Presentation::Presentation() : startedAt_(vz::WallClock::Seconds()) {}

Presentation::~Presentation() {
    vz::InputModule::Uninstall();
    vz::Audio::SetBackend(nullptr);
    audio_.reset(); // before the window: its device may still be opening, see below
    stage_.reset();
    renderer_.reset();
    window_.reset();
}

bool Presentation::Open(vz::Engine& engine, bool headless, int width, int height, std::string& error,
                        bool drawEveryFrame) {
    headless_ = headless;
    vz::StartFontWarmUp(); // read while the window, the scene and the databases open
    vz::WindowOptions options;
    options.width = width;
    options.height = height;
    options.headless = headless;
    options.iconFile = (vz::Paths::AssetDir() / "Logo" / "AppIcon.png").string();
    auto opened = vz::Window::Create(options);
    if (!opened.window) {
        error = opened.error;
        return false;
    }
    window_ = std::move(opened.window);
    renderer_ = vz::SdlRenderer::Create(*window_);
    if (!renderer_) {
        error = "no renderer could be created for the window";
        return false;
    }
    stage_ = std::make_unique<vz::RenderStage>(*renderer_);
    stage_->Attach(engine);
    stage_->SetDrawOnlyForScreenshots(headless && !drawEveryFrame);
    vz::InstallUiOverlay(*stage_);
    const vz::PixelRect drawn = renderer_->OutputSize(); // pixels, more than points on HiDPI
    vz::UiSystem::SetScreenSize(drawn.width, drawn.height);

    // Pictures and sounds of the scene that was left go once nothing holds them.
    vz::Renderer* renderer = renderer_.get();
    engine.scenes().OnSceneLoaded([this, renderer](const std::string& scene) {
        renderer->ReleaseUnusedTextures();
        vz::Audio::Backend().ReleaseUnusedClips();
        sceneToAnnounce_ = scene;
    });
    // When each scene is first seen, for start-up timings; after the stage's own render step.
    engine.AddStage(vz::Stage::Render, [this] {
        if (!sceneToAnnounce_.empty() && stage_->FramesPresented() != announcedAtFrame_) {
            vz::Log::Info("first frame of '{}' shown {:.1f} ms after start", sceneToAnnounce_,
                          (vz::WallClock::Seconds() - startedAt_) * 1000.0);
            sceneToAnnounce_.clear();
        }
        announcedAtFrame_ = stage_->FramesPresented();
    });

    // Speech goes to the sound output in a window; a headless run synthesises and drops it.
    vz::Speech::Instance().SetOutput(headless ? vz::Speech::Output::Silent : vz::Speech::Output::Device);

    // A headless run takes its input from the script, not from the window system.
    vz::InputModule::Install(engine, !headless);

    // The sound device opens on a worker thread while the first frames run. Last, once this thread has
    // set its SDL hints and subsystems: SDL guards neither against the worker.
    audio_ = vz::CreateAudioBackend(headless, [&engine] { return engine.clock().Time(); });
    vz::Audio::SetBackend(audio_.get());
    engine.AddStage(vz::Stage::LateUpdate, [] { vz::Audio::Update(); });
    return true;
}

bool Presentation::Screenshot(const std::filesystem::path& file) {
    // The frame the game stands at, drawn without a step: taking a picture must not move the game on.
    bool saved = false;
    stage_->RequestScreenshot(file, 1, [&saved](bool ok) { saved = ok; });
    stage_->RenderFrame();
    return saved;
}

bool Presentation::QuitRequested() const {
    return vz::Input::quitRequested();
}
