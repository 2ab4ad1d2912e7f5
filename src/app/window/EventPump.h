#pragma once
// Turns the window's events into the game's input: the mouse (and touch, which SDL turns
// into mouse events) as the pointer, so the toolkit sees presses, drags and releases; the
// primary button and Space as "Fire1"; Escape leaves the open panel or opens the pause panel
// (through the interface's own buttons); F11 toggles full screen; losing the focus or being
// minimised presses the pause button. A scene without an interface gets the stand-in's pause.
namespace horde {

class Scene;
class StandIn;
class Window;

class EventPump {
  public:
    // Handles every pending event; false once the window was closed.
    bool Pump(Scene& scene, Window& window, StandIn& standIn);
};

}  // namespace horde
