// What the UI adds to a frame. A talk box with three CJK lines and a menu of ten buttons, with the null
// renderer (the UI's own work: traversal, layout checks, label caching) and with SDL's renderer under the
// offscreen driver (the pixels too); then a whole frame of the gallery scene (world, image effect, UI).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/InputDispatcher.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderStage.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace vz;

// Both anchors and the pivot sit at (0, 0), so `r` is read as an offset from the parent's origin
// corner and a plain size, independent of how large the parent is.
RectTransform* Box(GameObject* parent, const std::string& name, Rect r) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.width, r.height});
    return rt;
}

// The talk box and the menu, as the game's main scene shows them.
void BuildTalkAndMenu() {
    // The objects are reached through the scene rather than returned, so each benchmark that calls
    // this constructs its Engine first.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    RectTransform* box = Box(canvas, "TalkBox", {24, 16, 1232, 190});
    box->gameObject().AddComponent<Image>()->color = {0.1f, 0.12f, 0.2f, 0.85f};
    // The first line mixes two font sizes through a tag, so the rich-text path is part of the load
    // beside two plain lines.
    const char* lines[] = {"今日は<size=30>とても</size>いい天気ですね。",
                           "今天天气非常好。我们一起走到港口吧。",
                           "「灯台の鍵は、きっとあの人が持っている……」"};
    for (int i = 0; i < 3; ++i) {
        // The offsets come out as 130, 80 and 30; at a height of 44 that leaves 6 units between
        // lines, and the uppermost ends at 174 of the box's 190.
        auto* t = Box(&box->gameObject(), "Line", {36, 130.0f - 50 * i, 1160, 44})
                      ->gameObject()
                      .AddComponent<Text>();
        t->SetText(lines[i]);
        t->color = Color::White();
    }
    // Ten buttons of 44 and nine gaps of 4 take 476 of the 480 units, so the whole column fits in
    // the menu.
    RectTransform* menu = Box(canvas, "Menu", {1000, 220, 260, 480});
    auto* column = menu->gameObject().AddComponent<VerticalLayoutGroup>();
    column->spacing = 4;
    column->childControlWidth = column->childForceExpandWidth = true;
    for (int i = 0; i < 10; ++i) {
        // The boxes start on top of each other at (0, 0); placing them is left to the layout
        // group, which is part of what is measured.
        RectTransform* b = Box(&menu->gameObject(), "Button", {0, 0, 260, 44});
        b->gameObject().AddComponent<Image>()->color = {0.95f, 0.93f, 0.88f, 1};
        b->gameObject().AddComponent<Button>();
        GameObject* label = GameObject::Create("Label", &b->gameObject());
        auto* lr = label->AddComponent<RectTransform>();
        // Anchors at opposite corners with a zero size delta make the label follow its button's
        // size.
        lr->SetAnchors({0, 0}, {1, 1});
        lr->SetSizeDelta({0, 0});
        auto* t = label->AddComponent<Text>();
        // The number makes the ten texts differ, so no two labels hold the same string.
        t->SetText("メニュー項目 " + std::to_string(i + 1));
        t->alignment = TextAnchor::MiddleCenter;
        t->color = {0.15f, 0.15f, 0.2f, 1};
    }
}

// The statistics are running totals for the process, so the counts taken before the loop are
// subtracted and the rest divided by the iterations: 13 before and 613 after 600 frames gives 1
// per frame. Call it after the timed loop, when the iteration count is final.
void Report(benchmark::State& state, const TextStats& before, uint64_t passesBefore) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["labelsRendered/frame"] =
        static_cast<double>(TextLabel::Stats().labelsRendered - before.labelsRendered) / frames;
    state.counters["layoutPasses/frame"] =
        static_cast<double>(UiSystem::LayoutPassCount() - passesBefore) / frames;
}

void BM_TalkAndMenu_NullRenderer(benchmark::State& state) {
    Engine engine;
    UiSystem::SetScreenSize(1280, 720);
    BuildTalkAndMenu();
    NullRenderer renderer;
    // One frame is drawn before the counts are taken, which keeps the first rendering of the
    // labels and the first layout out of both the timing and the per-frame counters.
    UiSystem::Render(renderer);
    // This is a copy, so it keeps the old totals while the loop raises the live ones.
    const TextStats before = TextLabel::Stats();
    const uint64_t passes = UiSystem::LayoutPassCount();
    for (auto _ : state) {
        // Without this the recorded calls of earlier frames would pile up and weigh on later ones.
        renderer.ClearCalls();
        UiSystem::Render(renderer);
        benchmark::DoNotOptimize(renderer.Calls().size());
    }
    Report(state, before, passes);
}
BENCHMARK(BM_TalkAndMenu_NullRenderer)->Unit(benchmark::kMicrosecond);

// A tap's worth of input work: a press and a release dispatched through the hit test.
void BM_TalkAndMenu_Dispatch(benchmark::State& state) {
    Engine engine;
    UiSystem::SetScreenSize(1280, 720);
    BuildTalkAndMenu();
    InputDispatcher dispatcher;
    InputQueue queue;
    PlatformEvents platform;
    for (auto _ : state) {
        // Taken in canvas units at scale 1, the point lies within the menu, which spans x 1000 to
        // 1260 and y 220 to 700. Press and release share it, so the pair does not count as a drag.
        queue.pointers.push_back({PointerPhase::Press, 1100, 300});
        queue.pointers.push_back({PointerPhase::Release, 1100, 300});
        dispatcher.Dispatch(queue, platform);
    }
}
BENCHMARK(BM_TalkAndMenu_Dispatch)->Unit(benchmark::kMicrosecond);

// The field order matters: members are destroyed in reverse, so the renderer goes before the
// window it was created from.
struct Screen {
    std::unique_ptr<Window> window;
    std::unique_ptr<SdlRenderer> renderer;
    // A failed window leaves the renderer null as well, so callers need to test the renderer alone
    // to cover both failures.
    static Screen Open() {
        WindowOptions options;
        options.headless = true;
        Screen s;
        s.window = Window::Create(options).window;
        if (s.window) {
            s.renderer = SdlRenderer::Create(*s.window);
        }
        return s;
    }
};

void BM_TalkAndMenu_Sdl(benchmark::State& state) {
    // Declared before the engine, so the engine is torn down first, while the renderer still
    // exists.
    Screen screen = Screen::Open();
    if (!screen.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    Engine engine;
    BuildTalkAndMenu();
    // This warm-up frame is never presented; the first clear in the loop wipes it.
    UiSystem::Render(*screen.renderer);
    const TextStats before = TextLabel::Stats();
    const uint64_t passes = UiSystem::LayoutPassCount();
    for (auto _ : state) {
        screen.renderer->Clear(Color::Black());
        UiSystem::Render(*screen.renderer);
        screen.renderer->Present();
    }
    Report(state, before, passes);
}
BENCHMARK(BM_TalkAndMenu_Sdl)->Unit(benchmark::kMillisecond);

// The same frame without the UI, for the difference the UI makes.
void BM_EmptyFrame_Sdl(benchmark::State& state) {
    Screen screen = Screen::Open();
    if (!screen.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    // No engine exists here, so only the clear and the present are timed. If the run above took
    // 2.0 ms and this one 0.5 ms, the UI would account for 1.5 ms.
    for (auto _ : state) {
        screen.renderer->Clear(Color::Black());
        screen.renderer->Present();
    }
}
BENCHMARK(BM_EmptyFrame_Sdl)->Unit(benchmark::kMillisecond);

void BM_GalleryFrame(benchmark::State& state) {
    // The build folder's assets are used when the gallery scene is found there, otherwise those of
    // the source tree.
    const std::filesystem::path built = std::filesystem::path(VZ_BINARY_DIR) / "assets";
    Resources::SetRoot(std::filesystem::exists(built / "scenes/Gallery.json")
                           ? built
                           : std::filesystem::path(VZ_SOURCE_DIR) / "assets");
    Screen screen = Screen::Open();
    if (!screen.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    Engine engine;
    // The component types have to be known before the scene that uses them is loaded.
    RegisterRenderComponents();
    RegisterUiComponents();
    RenderStage stage(*screen.renderer);
    stage.Attach(engine);
    // The overlay is installed in both variants and taken off again for argument 0, so the rest of
    // the set-up stays the same and the difference in time is the overlay's.
    const int overlay = InstallUiOverlay(stage);
    if (state.range(0) == 0) {
        stage.RemoveOverlay(overlay);
    }
    if (!engine.scenes().LoadScene("Gallery")) {
        state.SkipWithError("the gallery scene did not load");
        return;
    }
    // A tenth of a second of game time passes before the counts are taken, so the work of the
    // first frames after loading is left out.
    engine.Run(0.1);
    const TextStats before = TextLabel::Stats();
    const uint64_t passes = UiSystem::LayoutPassCount();
    for (auto _ : state) {
        // A fixed step advances the scene equally in each iteration, however fast the machine is.
        engine.Step(1.0 / 60);
    }
    Report(state, before, passes);
}
// The two arguments give two results, named withUi:1 and withUi:0.
BENCHMARK(BM_GalleryFrame)->Arg(1)->Arg(0)->ArgName("withUi")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
