#pragma once
// Turns the window's events into the game's input: the mouse (and touch, which SDL turns
// into mouse events) as the pointer, so the toolkit sees presses, drags and releases; the
// primary button and Space as "Fire1"; Escape pauses or resumes; F11 toggles full screen;
// losing the focus or being minimised pauses as the pause button does.
namespace horde {

class GamePause;
class Scene;
class Window;

class EventPump {
  public:
    // Handles every pending event; false once the window was closed.
    bool Pump(Scene& scene, Window& window, GamePause& pause);
};

}  // namespace horde
