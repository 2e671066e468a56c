// The reference for the game's start-up and idle figures: SDL alone opens a window and a software
// renderer as the game does, draws one full-screen frame and shows it, then either exits ("start") or
// waits at 60 frames a second drawing nothing until something asks for it ("idle SECONDS").
// It prints "presented" with the milliseconds since main() when the first frame is shown. With "full"
// after the mode it first covers the desktop and asks for full screen, as the game does for its default
// display configuration (on an X server without a window manager SDL waits 100 ms for an answer).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const bool idle = argc > 1 && std::strcmp(argv[1], "idle") == 0;
    const bool full = std::strcmp(argv[argc - 1], "full") == 0;
    const double seconds = idle && argc > 2 ? std::atof(argv[2]) : 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare-window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare-window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode desktop;
    if (full && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        SDL_SetWindowSize(window, desktop.w, desktop.h);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    auto draw = [renderer] {
        SDL_SetRenderDrawColor(renderer, 20, 24, 40, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    };
    draw();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("presented %.2f\n", ms);
    std::fflush(stdout);
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    while (idle && SDL_GetTicks64() < end) {
        const Uint64 frame = SDL_GetTicks64();
        SDL_Event e;
        bool redraw = false;
        while (SDL_PollEvent(&e)) {
            redraw |= e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED;
            if (e.type == SDL_QUIT) {
                return 0;
            }
        }
        if (redraw) {
            draw();
        }
        const Uint64 spent = SDL_GetTicks64() - frame;
        if (spent < 16) {
            SDL_Delay(static_cast<Uint32>(16 - spent));
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
