#pragma once
// What the player does, as scripts read it (process-wide): the pointer (mouse buttons and
// position) and named buttons such as "Fire1".
//
// Input arrives from the window or, headless, from an InputScript, and is queued; each frame
// starts with AdvanceFrame (the InputSystem calls it), which applies the queue in order. A
// press shows as GetMouseButtonDown for exactly that frame, GetMouseButton while held and
// GetMouseButtonUp for the frame of the release; a press and release inside one frame show
// both edges in that frame.
//
// Positions are pixels with (0, 0) at the bottom-left corner and y up (see Camera).
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace horde {

class Input {
  public:
    static constexpr int kMouseButtons = 3;  // 0 primary, 1 secondary, 2 middle
    static constexpr int kSources = 16;      // feeders of one named button, see FeedButton

    // ---- reading (scripts); an unknown button reads as not pressed
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // A named button is held while any of its sources holds it (its own feeds and the mouse
    // buttons bound to it). A name that was never bound nor fed is logged once.
    static bool GetButtonDown(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // ---- feeding (the window, an InputScript, tests); takes effect at the next AdvanceFrame
    static void FeedPointerPosition(Vec2 pixel);
    static void FeedMouseButton(int button, bool down);
    // `source` tells apart several keys that drive the same name (0 to kSources - 1), so
    // releasing one while another is held does not release the button.
    static void FeedButton(std::string_view name, bool down, int source = 0);
    // Releases everything held (the window lost the focus).
    static void ReleaseAll();
    // The named button also follows a mouse button. "Fire1", "Fire2" and "Fire3" follow
    // buttons 0, 1 and 2 from the start.
    static void BindButton(std::string name, int mouseButton);

    // Ends the last input frame and starts a new one with the queued events.
    static void AdvanceFrame();
};

}  // namespace horde
