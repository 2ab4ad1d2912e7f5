#pragma once
// Timed input for headless runs: the clicks and presses a player would make, fed to Input when
// their time comes. Times are real seconds (unaffected by pause) from the moment the script
// starts playing.
//
// As text (for the command line), events separated by ';':
//   click:360,640@1.5    primary click at a pixel (released 0.05 s later)
//   press:Fire1@2        named button pressed and released 0.05 s later
//   move:100,200@0.5     pointer moves
//   down:0@3  up:0@3.2   mouse button 0 (a number) or a named button goes down or up
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace horde {

struct InputEvent {
    enum class Kind { PointerPosition, MouseButton, Button };
    float time = 0;
    Kind kind = Kind::PointerPosition;
    Vec2 position{0, 0};
    int mouseButton = 0;
    std::string button;
    bool down = false;
};

class InputScript {
  public:
    static constexpr float kTapSeconds = 0.05f;

    InputScript& MoveTo(float time, Vec2 pixel);
    InputScript& MouseButton(float time, int button, bool down);
    InputScript& Button(float time, std::string name, bool down);
    // Moves the pointer and presses the primary button at `time`, releases it `hold` later.
    InputScript& Click(float time, Vec2 pixel, float hold = kTapSeconds);
    InputScript& Press(float time, std::string name, float hold = kTapSeconds);
    InputScript& Add(InputEvent e);

    // Feeds Input every event due at `elapsed` seconds that was not fed yet, in time order
    // (ties in the order they were added). Returns how many it fed.
    int FeedDue(float elapsed);
    bool finished() const { return next_ >= events_.size(); }
    const std::vector<InputEvent>& events() const { return events_; }

    // Nullopt with a message naming the bad event.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);

  private:
    std::vector<InputEvent> events_;  // sorted by time
    size_t next_ = 0;
};

}  // namespace horde
