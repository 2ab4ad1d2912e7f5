#pragma once
// Pausing from the window (the focus is lost, the window is minimised, Escape): the one place
// that does what the interface's pause button does. The interface's pause panel is not built
// yet, so for now this is the pause itself (GameParameter.pause and a time scale of 0), and
// the window resumes what it paused when the player comes back.
namespace horde {

class Scene;

class GamePause {
  public:
    // Pauses as the pause button would; nothing when already paused.
    void Pause(Scene& scene);
    // Undoes a pause that this window made (never one the game made itself).
    void ResumeOwn(Scene& scene);
    bool pausedByWindow() const { return own_; }

  private:
    bool own_ = false;
};

}  // namespace horde
