// One frame of 300 alpha-blended 64 × 96 sprites (per-pixel alpha) and a talk box with three lines of CJK
// text at 1280 × 720: first with SDL alone, then through the engine (scene, cameras, render stage, labels).
// Runs in whatever video driver SDL picks (a window, Xvfb); without a display, SDL's offscreen one.
// VZ_BENCH_RENDERER=software|hardware forces the renderer for both.
#include "engine/render/Camera.h"
#include "engine/render/RenderStage.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int SPRITES = 300;
const char* const LINES[3] = {"「ここは古い灯台の町。潮の香りがする。」", "港の方から鐘の音が聞こえてきた。",
                              "……誰かが、わたしを呼んでいる？"};

// An unset variable becomes an empty string, since a std::string must not be built from null.
// Unset, empty and unknown values all end up as Automatic.
vz::RendererChoice Choice() {
    const char* v = std::getenv("VZ_BENCH_RENDERER");
    std::string s = v ? v : "";
    return s == "software"   ? vz::RendererChoice::Software
           : s == "hardware" ? vz::RendererChoice::Hardware
                             : vz::RendererChoice::Automatic;
}

// A DISPLAY that is set but empty counts as no display.
bool Headless() {
    const char* d = std::getenv("DISPLAY");
    return !(d && *d);
}

// Returns tightly packed RGBA bytes, row by row. Both benchmarks take their sprite from here, so
// they blend the same picture. The colour ramps stay within a byte: at most 63 * 4 = 252 and 95 *
// 2 = 190.
std::vector<uint8_t> SpritePixels() {
    std::vector<uint8_t> px(64 * 96 * 4);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * 64 + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 2);
            p[2] = 160;
            // Opaque within a circle of radius 30 around (32, 48), translucent outside. Pixel (32,
            // 20) gives 784 and is opaque; the corner (0, 0) gives 3328 and gets alpha 96.
            p[3] = (x - 32) * (x - 32) + (y - 48) * (y - 48) < 900 ? 255 : 96;
        }
    }
    return px;
}

// Positions on a pixel grid that cover the screen.
void SpritePosition(int i, float& x, float& y) {
    // The remainders keep each sprite fully on screen and depend on i alone, so both benchmarks
    // place them alike. For i = 13 the position is 1261 % 1216 = 45 and 689 % 624 = 65.
    x = static_cast<float>((i * 97) % (WIDTH - 64));
    y = static_cast<float>((i * 53) % (HEIGHT - 96));
}

// The renderer is declared after the window, so it is destroyed first, while its window still
// exists. If the window could not be made the renderer stays null, so callers need to test only
// the renderer.
struct Display {
    vz::Window::Result window;
    std::unique_ptr<vz::SdlRenderer> renderer;
    Display() {
        vz::WindowOptions o;
        o.headless = Headless();
        window = vz::Window::Create(o);
        if (window.window) {
            renderer = vz::SdlRenderer::Create(*window.window, Choice());
        }
    }
};

// --- Start-up --------------------------------------------------------------------------------

// From nothing to the first presented frame with a camera and a line of text (fonts found and
// opened on the way); the peak memory of the process so far rides along. Run it first.
void BM_FirstFrame(benchmark::State& state) {
    // The display is created inside the loop, because opening the window and the renderer is part
    // of what is timed.
    for (auto _ : state) {
        Display d;
        if (!d.renderer) {
            state.SkipWithError("no renderer");
            return;
        }
        vz::Engine engine;
        vz::RenderStage stage(*d.renderer);
        stage.Attach(engine);
        vz::GameObject::Create("Main Camera")->AddComponent<vz::Camera>();
        vz::TextLabel label;
        // The overlay holds the label by reference and runs during Step, so preparing the text
        // falls inside the timed frame.
        stage.AddOverlay(0, [&](vz::Renderer& r) {
            label.Set(LINES[0], vz::TextStyle{}, 0);
            label.Draw(r, vz::Rect{80, 510, 1120, 48});
        });
        engine.Step(1.0 / 60);
        benchmark::DoNotOptimize(stage.FramesPresented());
    }
    // The peak never goes down again, so it describes start-up only as long as no heavier
    // benchmark has run before. Linux reports it in kilobytes: 51200 becomes 50.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// --- SDL alone ---------------------------------------------------------------------------------

struct BareScene {
    // Plain handles without ownership: the renderer belongs to Display, and BM_BareSdlFrame
    // destroys the textures. Entry i of lines is drawn at entry i of lineRects, so the two must
    // grow together.
    SDL_Renderer* r = nullptr;
    SDL_Texture* sprite = nullptr;
    SDL_Texture* panel = nullptr;
    std::vector<SDL_Texture*> lines;
    std::vector<SDL_Rect> lineRects;
};

// Draws back to front, since SDL has no depth here: sprites, then the panel, then the text.
// Keeping it out of line lets a profiler show the frame as a function of its own.
__attribute__((noinline)) void DrawBareFrame(BareScene& s) {
    SDL_SetRenderDrawColor(s.r, 0, 0, 0, 255);
    SDL_RenderClear(s.r);
    for (int i = 0; i < SPRITES; ++i) {
        float x, y;
        SpritePosition(i, x, y);
        SDL_FRect dst{x, y, 64, 96};
        SDL_RenderCopyF(s.r, s.sprite, nullptr, &dst);
    }
    SDL_Rect box{40, 480, 1200, 200};
    // The whole 32 × 32 panel is stretched over the box in one copy, where the engine's frame
    // draws a nine-slice.
    SDL_RenderCopy(s.r, s.panel, nullptr, &box);
    for (size_t i = 0; i < s.lines.size(); ++i) {
        SDL_RenderCopy(s.r, s.lines[i], nullptr, &s.lineRects[i]);
    }
    SDL_RenderPresent(s.r);
}

void BM_BareSdlFrame(benchmark::State& state) {
    Display d;
    if (!d.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    BareScene s;
    // The handle is borrowed from the same renderer class the engine uses, so both benchmarks run
    // on the same kind of SDL renderer.
    s.r = d.renderer->Handle();
    std::vector<uint8_t> px = SpritePixels();
    // The renderer's own pixel format, as SDL_CreateTextureFromSurface picks it.
    auto makeTexture = [&](std::vector<uint8_t>& pixels, int w, int h) {
        // The surface only refers to the caller's pixels, with w * 4 bytes per row. Creating the
        // texture copies them, so the surface can be freed straight away.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Texture* t = SDL_CreateTextureFromSurface(s.r, surface);
        SDL_FreeSurface(surface);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    s.sprite = makeTexture(px, 64, 96);
    // Each byte is 30, alpha included, so the panel is a dark grey at about 12% opacity and has to
    // be blended.
    std::vector<uint8_t> panel(32 * 32 * 4, 30);
    s.panel = makeTexture(panel, 32, 32);
    TTF_Init();
    auto file = vz::FontLibrary::Find(vz::Fonts::SANS_JAPANESE);
    // Without a font the loop below is skipped and lines stays empty, so the frame is then
    // measured without text.
    TTF_Font* font = file ? TTF_OpenFontIndex(file->path.c_str(), 32, file->index) : nullptr;
    for (int i = 0; i < 3 && font; ++i) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, LINES[i], SDL_Color{255, 255, 255, 255});
        // The text is rasterised once, before timing; the measured frame only copies finished
        // textures.
        s.lines.push_back(SDL_CreateTextureFromSurface(s.r, surface));
        // The surface's own size is used so the text is not scaled. The lines start at y = 510,
        // 558 and 606.
        s.lineRects.push_back(SDL_Rect{80, 510 + i * 48, surface->w, surface->h});
        SDL_FreeSurface(surface);
    }
    for (auto _ : state) {
        DrawBareFrame(s);
    }
    // The textures must go before d leaves scope, because destroying an SDL renderer also frees
    // its textures.
    for (SDL_Texture* t : s.lines) {
        SDL_DestroyTexture(t);
    }
    SDL_DestroyTexture(s.panel);
    SDL_DestroyTexture(s.sprite);
    if (font) {
        TTF_CloseFont(font);
    }
    state.SetLabel(d.renderer->Name());
}

// --- The engine --------------------------------------------------------------------------------

__attribute__((noinline)) void StepEngineFrame(vz::Engine& engine) {
    engine.Step(1.0 / 60);
}

void BM_EngineFrame(benchmark::State& state) {
    Display d;
    if (!d.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "vz_bench_render";
    // The engine loads pictures from files, so the pixels used in the bare benchmark are written
    // out as PNGs first.
    vz::PixelImage sprite{64, 96, SpritePixels()};
    vz::SavePng(sprite, dir / "sprite.png");
    vz::SavePng(vz::PixelImage{32, 32, std::vector<uint8_t>(32 * 32 * 4, 30)}, dir / "panel.png");
    // Must come before SetSprite("sprite"), which names the picture relative to this root.
    vz::Resources::SetRoot(dir);

    vz::Engine engine;
    vz::RenderStage stage(*d.renderer);
    stage.Attach(engine);
    vz::GameObject* eye = vz::GameObject::Create("Main Camera");
    auto* camera = eye->AddComponent<vz::Camera>();
    // One screen pixel per sprite pixel, as in the bare loop.
    camera->orthographicSize = HEIGHT / (2.0f * vz::PIXELS_PER_UNIT);
    // Taken after the camera size is set, because the conversion from pixels to world positions
    // below depends on it.
    vz::CameraView view = camera->View(WIDTH, HEIGHT);
    for (int i = 0; i < SPRITES; ++i) {
        float x, y;
        SpritePosition(i, x, y);
        vz::GameObject* o = vz::GameObject::Create("Sprite");
        // SpritePosition gives the top left corner; adding half of 64 × 96 gives the centre, so
        // (0, 0) becomes (32, 48).
        vz::Vec2 world = view.PixelToWorld({x + 32, y + 48});
        // Each sprite gets a depth of its own, from 0 down to -0.299, so no two are level.
        o->transform().SetPosition({world.x, world.y, -static_cast<float>(i) / 1000});
        auto* s = o->AddComponent<vz::SpriteRenderer>();
        s->SetSprite("sprite");
    }
    auto panel = d.renderer->LoadTexture(dir / "panel.png");
    // The labels live across frames, so setting the same text again each frame can show whether
    // the engine reuses its earlier work.
    std::vector<vz::TextLabel> labels(3);
    vz::TextStyle style;
    style.size = 32;
    // The panel, labels and style are captured by reference and used in each later step, so they
    // must outlive the stepping.
    stage.AddOverlay(0, [&](vz::Renderer& r) {
        r.DrawNineSlice(*panel, vz::Rect{40, 480, 1200, 200}, vz::NineSliceBorders{8, 8, 8, 8});
        for (int i = 0; i < 3; ++i) {
            labels[static_cast<size_t>(i)].Set(LINES[i], style, 1120);
            labels[static_cast<size_t>(i)].Draw(r,
                                                vz::Rect{80, 510.0f + static_cast<float>(i) * 48, 1120, 48});
        }
    });
    // VZ_BENCH_SHOT=file.png keeps a picture of the measured frame.
    if (const char* shot = std::getenv("VZ_BENCH_SHOT")) {
        stage.RequestScreenshot(shot);
    }
    engine.Step(1.0 / 60); // loads the pictures and lays out the labels once
    // The statistics are running totals for the process. Taking them after the warm-up step leaves
    // the first layout out of the difference.
    vz::TextStats before = vz::TextLabel::Stats();
    for (auto _ : state) {
        StepEngineFrame(engine);
    }
    vz::TextStats after = vz::TextLabel::Stats();
    // kAvgIterations divides the difference by the number of iterations: 300 glyphs over 100
    // frames would show as 3.
    state.counters["glyphs_per_frame"] =
        benchmark::Counter(static_cast<double>(after.glyphsRasterized - before.glyphsRasterized),
                           benchmark::Counter::kAvgIterations);
    state.counters["labels_per_frame"] =
        benchmark::Counter(static_cast<double>(after.labelsRendered - before.labelsRendered),
                           benchmark::Counter::kAvgIterations);
    // Comes from the last frame alone and shows whether the sprites were really drawn.
    state.counters["sprites_drawn"] = stage.world().LastStats().spritesDrawn;
    state.SetLabel(d.renderer->Name());
}

} // namespace

// VZ_BENCH_FRAMES=n runs exactly n frames of each (for instruction counts under callgrind).
int main(int argc, char** argv) {
    const char* frames = std::getenv("VZ_BENCH_FRAMES");
    // Benchmarks run in the order they are registered, so this one comes first, while the process
    // is still cold.
    benchmark::RegisterBenchmark("BM_FirstFrame", &BM_FirstFrame)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(1); // only a cold start says anything
    for (auto [name, fn] :
         {std::pair{"BM_BareSdlFrame", &BM_BareSdlFrame}, std::pair{"BM_EngineFrame", &BM_EngineFrame}}) {
        auto* b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
        // Without the variable the library chooses the number of iterations itself.
        if (frames) {
            b->Iterations(std::atoi(frames));
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
