#pragma once
// A listener that keeps every game event its scene posts, for tests that check what play
// told the interface (or that it told it nothing) without an interface in the scene.
#include <cstddef>
#include <vector>

#include "game/GameEvents.h"
#include "platform/core/Core.h"

namespace horde::test {

class EventLog : public Component {
  public:
    std::vector<GameEvent> heard;

    void Awake() override { GameEvents::Of(*this).Listen(*this, &EventLog::Hear); }
    void Hear(const GameEvent& e) { heard.push_back(e); }

    // The events of one kind heard, in order.
    template <class E>
    std::vector<E> Of() const {
        std::vector<E> out;
        for (const GameEvent& e : heard)
            if (const E* x = std::get_if<E>(&e))
                out.push_back(*x);
        return out;
    }
    template <class E>
    size_t Count() const {
        return Of<E>().size();
    }
};

}  // namespace horde::test
