/*
 * Drains SDL's event queue on each poll and translates it into engine events: pointers, wheels,
 * keys and text for the input queue, size changes and quit for PlatformEvents. Controllers see
 * each event first and may consume it. Mouse positions arrive in window points, so the helpers
 * find the pixel scale from the event's window. One finger at a time is followed as the pointer.
 * ConnectTextInput stands apart: it installs the backend that starts and stops SDL's text input
 * with the focused field.
 */
#include "engine/input/SdlEventPump.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/AppLifecycle.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/input/PointerScale.h"
#include "engine/ui/TextInputFocus.h"

namespace vz {

namespace {
// Falls back to the window under the mouse when the id names none. The result can still be null,
// which gives a 0 x 0 size and so a scale of 1.
SDL_Window* WindowOf(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    return window ? window : SDL_GetMouseFocus();
}

WindowSize PointsOf(SDL_Window* window) {
    WindowSize s;
    if (window) {
        SDL_GetWindowSize(window, &s.width, &s.height);
    }
    return s;
}

// What is drawn: the renderer's output (on a HiDPI screen larger than the window's points).
WindowSize PixelsOf(SDL_Window* window) {
    // Starts from the points, so a window without a renderer gets a scale of 1.
    WindowSize s = PointsOf(window);
    if (SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr) {
        SDL_GetRendererOutputSize(renderer, &s.width, &s.height);
    }
    return s;
}

// Worked out for each event, so a changed window or display is followed at once. A window 800
// points wide drawn 1600 pixels wide puts x = 100 at 200.
PointerScale ScaleOf(Uint32 windowId) {
    SDL_Window* window = WindowOf(windowId);
    return PointerScale::Between(PointsOf(window), PixelsOf(window));
}

// Touch positions come as fractions of the window.
void FingerToPixels(const SDL_TouchFingerEvent& f, float& x, float& y) {
    const WindowSize pixels = PixelsOf(WindowOf(f.windowID));
    x = f.x * static_cast<float>(pixels.width);
    y = f.y * static_cast<float>(pixels.height);
}
} // namespace

void SdlEventPump::ConnectTextInput() {
    // Compositions come to the field as editing events; the system shows only its candidate list.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Without this a composition longer than about ten CJK characters would arrive cut short.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_StopTextInput(); // SDL starts it at video start; it belongs to focused fields only
    TextInputFocus::SetBackend([](bool on, const Rect& area) {
        if (on) {
            // The area is in drawn pixels; the system places its candidate list in points.
            SDL_Window* window = SDL_GetKeyboardFocus();
            // Dividing leads back from pixels to points: at scale 2, x = 400 becomes 200. Between
            // keeps 1 for an unknown size, so there is no division by zero.
            const PointerScale scale = PointerScale::Between(PointsOf(window), PixelsOf(window));
            SDL_Rect r{static_cast<int>(area.x / scale.x), static_cast<int>(area.y / scale.y),
                       static_cast<int>(area.width / scale.x), static_cast<int>(area.height / scale.y)};
            SDL_SetTextInputRect(&r);
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    });
}

// Called at the end of each Poll, whether or not events came, since idle time has to be noticed
// without one.
void SdlEventPump::HideIdleCursor(bool moved) {
    const Uint64 now = SDL_GetTicks64();
    // A lastMove_ of 0 means no time is noted yet, so the first poll starts the count instead of
    // hiding the cursor.
    if (moved || lastMove_ == 0) {
        lastMove_ = now;
        if (cursorHidden_) {
            SDL_ShowCursor(SDL_ENABLE);
            cursorHidden_ = false;
        }
        return;
    }
    // 3.0 seconds are 3000 ticks: after a move at tick 5000 the cursor hides at the first poll
    // from 8000 on.
    if (!cursorHidden_ && static_cast<double>(now - lastMove_) >= CURSOR_HIDE_SECONDS * 1000) {
        SDL_ShowCursor(SDL_DISABLE);
        cursorHidden_ = true;
    }
}

void SdlEventPump::Poll(InputQueue& queue, PlatformEvents& platform, Gamepads* pads) {
    SDL_Event e;
    bool moved = false;
    while (SDL_PollEvent(&e)) {
        moved =
            moved || e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEWHEEL;
        if (pads && pads->Handle(e, queue)) {
            continue;
        }
        switch (e.type) {
        case SDL_QUIT:
            platform.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Screen fitting works in drawn pixels; the event's size is in points.
                const WindowSize pixels = PixelsOf(WindowOf(e.window.windowID));
                // The event's own size serves only when no pixel size is known; a later change in
                // the same poll overwrites this one.
                platform.resized = pixels.width > 0 ? pixels : WindowSize{e.window.data1, e.window.data2};
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                AppLifecycle::Notify(AppLifecycle::Event::FocusGained);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                AppLifecycle::Notify(AppLifecycle::Event::FocusLost);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            AppLifecycle::Notify(AppLifecycle::Event::Paused);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            AppLifecycle::Notify(AppLifecycle::Event::Resumed);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse copies would press twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                const PointerScale scale = ScaleOf(e.button.windowID);
                queue.pointers.push_back(
                    {e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Press : PointerPhase::Release,
                     scale.PixelX(static_cast<float>(e.button.x)),
                     scale.PixelY(static_cast<float>(e.button.y))});
            } else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
                // The other buttons are no touch: they come to the game as keys.
                queue.keys.push_back(
                    {e.button.button == SDL_BUTTON_RIGHT ? Input::MOUSE_RIGHT : Input::MOUSE_MIDDLE,
                     e.type == SDL_MOUSEBUTTONDOWN});
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                const PointerScale scale = ScaleOf(e.motion.windowID);
                queue.pointers.push_back({PointerPhase::Move, scale.PixelX(static_cast<float>(e.motion.x)),
                                          scale.PixelY(static_cast<float>(e.motion.y))});
            }
            break;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports reversed values; the sign undoes that for the scroll amounts
            // and the step key alike.
            const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            queue.wheels.push_back({sign * e.wheel.preciseX, sign * e.wheel.preciseY});
            // y holds whole steps: a smooth scroll of less than one still goes out as a wheel
            // event but presses no key.
            if (e.wheel.y != 0) {
                // Each step is also a key press, for what the wheel does outside a scrolled list.
                const char* step =
                    sign * static_cast<float>(e.wheel.y) > 0 ? Input::WHEEL_UP : Input::WHEEL_DOWN;
                // With down and up in one batch, the dispatcher lists the key as pressed and
                // released this frame but not as held, and several steps the same way in one frame
                // read as one press.
                queue.keys.push_back({step, true});
                queue.keys.push_back({step, false});
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const auto id = static_cast<long long>(e.tfinger.fingerId);
            // The first finger down claims the pointer. If finger 5 leads and 7 joins, 7 is
            // ignored, even after 5 lifts, until a new touch begins.
            if (e.type == SDL_FINGERDOWN && finger_ < 0) {
                finger_ = id;
            }
            if (id != finger_) {
                break; // a second finger does not move the pointer
            }
            float x = 0;
            float y = 0;
            FingerToPixels(e.tfinger, x, y);
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Press
                                       : e.type == SDL_FINGERUP ? PointerPhase::Release
                                                                : PointerPhase::Move;
            queue.pointers.push_back({phase, x, y});
            if (e.type == SDL_FINGERUP) {
                finger_ = -1;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Uint16 mod = e.key.keysym.mod;
            const unsigned modifiers = ((mod & KMOD_SHIFT) ? KEY_MOD_SHIFT : 0u) |
                                       ((mod & KMOD_CTRL) ? KEY_MOD_CTRL : 0u) |
                                       ((mod & KMOD_ALT) ? KEY_MOD_ALT : 0u);
            // Repeats are queued as well: the dispatcher keeps them out of the key state but
            // passes them to the focused field.
            queue.keys.push_back({SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN, modifiers});
            break;
        }
        case SDL_TEXTINPUT:
            queue.texts.push_back({e.text.text, false});
            break;
        case SDL_TEXTEDITING:
            queue.texts.push_back({e.edit.text, true});
            break;
        case SDL_TEXTEDITING_EXT:
            queue.texts.push_back({e.editExt.text ? e.editExt.text : "", true});
            // SDL hands this string over to the receiver of the event, so it is freed here, after
            // the queue entry was made from it.
            SDL_free(e.editExt.text);
            break;
        default:
            break;
        }
    }
    HideIdleCursor(moved);
}

} // namespace vz
