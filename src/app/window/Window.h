#pragma once
// The SDL2 window with its OpenGL 3.3 core context (through libepoxy) and vsync. Opening
// says plainly what is missing: a display, or an OpenGL 3.3 context.
#include <string>

#include "platform/render/Screen.h"

struct SDL_Window;

namespace horde {

class Window {
  public:
    ~Window();

    // False, with the reason, when there is no display or no GL 3.3 context. A size of 0 x 0
    // opens the portrait window of PortraitWindow on the first display.
    bool Open(const std::string& title, int width, int height, bool fullScreen, std::string& error);

    // Size in pixels of what is drawn (the drawable), kept in Screen too.
    int width() const { return width_; }
    int height() const { return height_; }
    bool fullScreen() const { return fullScreen_; }
    // Reads the size again (after a resize) and tells Screen.
    void Refresh();
    // Applies a request of the game's options or F11 to the real window.
    void Apply(Resolution size, bool fullScreen);
    void Swap();
    uint32_t id() const;
    const std::string& renderer() const { return renderer_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool fullScreen_ = false;
    Resolution windowed_;  // the size before going full screen
    bool videoStarted_ = false;
    std::string renderer_;
};

}  // namespace horde
