#pragma once
// What Escape and the window's focus do to the interface: they press the same buttons a player
// would, so every panel change, pause, resume and click sound goes through the buttons'
// scripts and nothing of the flow is done twice.
namespace horde {

class Scene;

// Escape: clicks the frontmost shown button that leaves the open panel (a UI_ClosePanel, the
// pause panel's resume, the help's way on); with no such panel open, the HUD's pause button.
// False when nothing could be clicked (none is shown, or what is shown is covered, as by a
// fade, or the scene has no interface).
bool PressEscape(Scene& scene);

// The window lost the focus or was minimised: clicks the HUD's pause button when it is shown
// and not covered. False otherwise (in the menus, already paused, no interface).
bool PauseFromWindow(Scene& scene);

}  // namespace horde
