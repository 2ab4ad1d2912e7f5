/*
 * Empties SDL's event queue in one call and passes each event on to the input state, the window,
 * the screen mode or the pause. Pause and Escape go to the scene's own interface first, and
 * StandIn acts only when PauseFromWindow or PressEscape returns false. A close request just clears
 * the result, so events queued behind it are still handled before the caller learns of it.
 */
#include "EventPump.h"

#include <SDL.h>

#include "StandIn.h"
#include "Window.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "ui/WindowKeys.h"

namespace horde {

namespace {

// SDL's mouse coordinates are window points from the top-left; the game's are drawable
// pixels from the bottom-left (the two differ on a high-density display).
Vec2 ToPixels(SDL_Window* w, const Window& window, int x, int y) {
    // With an 800 x 600 point window over 1600 x 1200 pixels both scales are 2, so the point (100,
    // 50) becomes (200, 1100). The max keeps a size of 0 from dividing by zero.
    int pw = 1, ph = 1;
    SDL_GetWindowSize(w, &pw, &ph);
    const float sx = static_cast<float>(window.width()) / static_cast<float>(std::max(pw, 1));
    const float sy = static_cast<float>(window.height()) / static_cast<float>(std::max(ph, 1));
    return {static_cast<float>(x) * sx,
            static_cast<float>(window.height()) - static_cast<float>(y) * sy};
}

int MouseButton(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Pump drops a button that maps to -1 whole, its pointer position included.
            return -1;
    }
}

// Space is Fire1's second source, so releasing it does not release a held mouse button.
constexpr int kSpaceSource = 1;

}  // namespace

bool EventPump::Pump(Scene& scene, Window& window, StandIn& standIn) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // SDL sends SIZE_CHANGED for sizes set through its API as well as for the
                        // user's own resizing.
                        window.Refresh();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
#ifdef __EMSCRIPTEN__
                    case SDL_WINDOWEVENT_HIDDEN:  // the page's tab left the screen
#endif
                                                  // The game waits on its pause panel for the
                                                  // player to come back.
                        Input::ReleaseAll();
                        // Minimising can raise a focus loss too, so this may run twice for one
                        // action.
                        if (!PauseFromWindow(scene))
                            standIn.Pause(scene);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        open = false;
                        break;
                }
                break;
            case SDL_MOUSEMOTION:
                Input::FeedPointerPosition(ToPixels(SDL_GetWindowFromID(e.motion.windowID), window,
                                                    e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (const int b = MouseButton(e.button.button); b >= 0) {
                    // The position goes in before the button, so a press lands where it happened
                    // even when no motion event came first, as with a tap.
                    Input::FeedPointerPosition(ToPixels(SDL_GetWindowFromID(e.button.windowID),
                                                        window, e.button.x, e.button.y));
                    Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                // Repeats from a held key are dropped; otherwise holding Escape would flip the
                // pause, and F11 the screen mode, over and over.
                if (e.key.repeat)
                    break;
                switch (e.key.keysym.sym) {
                    case SDLK_SPACE:
                        Input::FeedButton("Fire1", down, kSpaceSource);
                        break;
                    case SDLK_ESCAPE:
                        if (down && !PressEscape(scene))
                            standIn.TogglePause(scene);
                        break;
                    case SDLK_F11:
                        // The current width and height are passed back unchanged, so only the mode
                        // flips.
                        if (down)
                            Screen::SetResolution(Screen::width(), Screen::height(),
                                                  !Screen::fullScreen());
                        break;
                }
                break;
            }
        }
    }
    return open;
}

}  // namespace horde
