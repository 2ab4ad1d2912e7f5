/*
 * Opens an SDL window with an OpenGL context and keeps the game's Screen in step with it. Open
 * starts the video system, creates the window and then the context, and finally registers a
 * handler through which Screen's resolution requests reach Apply. Apply changes the real window,
 * lets Refresh read back what came of it and saves the result. The handler holds a pointer to this
 * object, so the object must not move while it is registered.
 */
#include "Window.h"

#include "Gl.h"
#include "app/ScreenSettings.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace horde {

// The handler goes first because it points to this object; the rest is released in reverse order
// of creation. The checks let this run after an Open that failed at any step.
Window::~Window() {
    Screen::SetResolutionHandler(nullptr);
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const std::string& title, int width, int height, bool fullScreen,
                  std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    // Set once the start has succeeded, so the destructor quits the subsystem just when it was
    // started.
    videoStarted_ = true;
    // Without a display SDL may quietly pick a driver that shows nothing: that is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A driver named in SDL_VIDEODRIVER is accepted: with the variable set to dummy that driver
    // passes, with it unset the same driver is refused.
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && !std::strcmp(asked, driver))) {
        error = std::string("no display (only SDL's ") + driver + " video driver is available)";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // One missing dimension is enough to replace both. The starting value of 720 x 1280 serves if
    // neither query of the display succeeds.
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 720, 1280};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            SDL_GetDisplayBounds(0, &usable);
        const Resolution r = PortraitWindow(Resolution{usable.w, usable.h});
        width = r.width;
        height = r.height;
    }
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why Refresh asks for the drawable's size.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        error = std::string("no window on the display (") + SDL_GetError() + ")";
        return false;
    }
    windowed_ = Resolution{width, height};  // where leaving full screen goes back to
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return false;
    }
#ifndef __EMSCRIPTEN__  // a WebGL 2 context is all the browser build asks for
    // The version is ten times the major number plus the minor, so 31 is reported as 3.1. The
    // query needs a current context, which SDL_GL_CreateContext has just provided.
    if (epoxy_gl_version() < 33) {
        error = "no OpenGL 3.3 core context (the driver offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ")";
        return false;
    }
#endif
    // The name stays empty if the driver gives none.
    if (const auto* r = glGetString(GL_RENDERER))
        renderer_ = reinterpret_cast<const char*>(r);
    SDL_GL_SetSwapInterval(1);
    fullScreen_ = fullScreen;

    // The display's sizes are the ones the options offer.
    std::vector<Resolution> modes;
    const int display = SDL_GetWindowDisplayIndex(window_);
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) == 0) {
            const Resolution r{m.w, m.h};
            // SDL lists a size once for each refresh rate or pixel format, so repeats are dropped.
            if (std::find(modes.begin(), modes.end(), r) == modes.end())
                modes.push_back(r);
        }
    }
    Screen::SetSupportedResolutions(modes);
    // Registered after the last step that can fail, so a request always finds a window and a
    // context.
    Screen::SetResolutionHandler([this](Resolution r, bool fs) { Apply(r, fs); });
    Refresh();
    return true;
}

void Window::Refresh() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    // The flag for desktop full screen includes this bit, so the test holds for it too.
    fullScreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    Screen::SetCurrent(Resolution{width_, height_}, fullScreen_);
}

// Full screen takes the desktop's size and ignores the size asked for.
void Window::Apply(Resolution size, bool fullScreen) {
    if (fullScreen) {
        // A second request while already full screen must not overwrite the window's size with the
        // display's.
        if (!fullScreen_)
            windowed_ = Resolution{width_, height_};
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Leaving full screen at the size it had (F11) goes back to the window's own size.
        const bool leaving =
            fullScreen_ && size == Resolution{width_, height_} && windowed_.width > 0;
        SDL_SetWindowFullscreen(window_, 0);
        // From full screen at 1920 x 1080, a request for that same size restores windowed_, while
        // one for 800 x 600 gets 800 x 600.
        const Resolution r = leaving ? windowed_ : size;
        SDL_SetWindowSize(window_, r.width, r.height);
    }
    // Comes before saving, so that the settings record what the system granted rather than what
    // was asked.
    Refresh();
    // What the player chose is the display's setting from now on, in this run and the next.
    ScreenSettings kept;
    kept.fullScreen = fullScreen_;
    // In full screen the earlier window size is saved, not the display's.
    kept.windowed = fullScreen_ && windowed_.width > 0 ? windowed_ : Resolution{width_, height_};
    std::string error;
    // A failed save is logged and the change stays in force for this run.
    if (!SaveScreenSettings(kept, error))
        Log::Writef("window: the screen settings are not kept: {}", error);
}

// With the swap interval of 1 this may wait for the display's next refresh.
void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

}  // namespace horde
