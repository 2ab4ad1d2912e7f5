#pragma once
// Content's way of setting things going in a level: bindings fired by a volume or by a clock.
// They call the entry points that the level's pieces register for content (a launch stage's
// release, a camera's shake, a bite volume opening), with the arguments written beside them.
//
//   {"type": "EventTrigger", "s_Tag": "Enemy",
//    "m_OnEnter": [{"bind": "/World/Stage", "component": "FirstRabbitStage",
//                   "method": "RabbitRelease", "args": [true, [1, 2, 1]]}]}
#include <string>
#include <vector>

#include "platform/content/Binding.h"
#include "platform/core/Core.h"

namespace horde {

class Collider;

// Fires its bindings when a collider with the tag enters its volume (any collider when the
// tag is empty): once, or at every such entry.
class EventTrigger : public Component {
  public:
    // ---- designer values
    std::string s_Tag;               // the tag that fires it; empty: anything
    bool b_Once = true;              // fires at the first qualifying entry only
    std::vector<Binding> m_OnEnter;  // called in order at each firing

    int i_Fired = 0;  // firings so far (runtime)

    void OnTriggerEnter(Collider& col) override;
};

// Fires its bindings once, `f_Delay` seconds of game time after the level's play began (or
// after its own first frame, when `b_FromPlay` is off). A paused game pauses the clock.
class EventTimer : public Component {
  public:
    // ---- designer values
    float f_Delay = 0;              // s
    bool b_FromPlay = true;         // count from the press of play, not from the level's load
    std::vector<Binding> m_OnTime;  // called in order when the time has come

    float f_StartTime = -1;  // game time the clock started at; -1 not yet (runtime)
    bool b_Fired = false;    // runtime

    void Update() override;
};

}  // namespace horde
