#include "GameEvents.h"

#include <algorithm>
#include <utility>

namespace horde {

void GameEvents::Post(GameEvent event) {
    waiting_.push_back(std::move(event));
    if (delivering_)
        return;  // the delivery under way reaches it in turn
    delivering_ = true;
    while (!waiting_.empty()) {
        const GameEvent next = std::move(waiting_.front());
        waiting_.pop_front();
        Deliver(next);
    }
    delivering_ = false;
    // Outside any delivery, so no index into the list is held while it shrinks.
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner.get(); });
}

void GameEvents::Deliver(const GameEvent& event) {
    // By index and up to the count of now: a listener may begin to listen while it hears.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* owner = listeners_[i].owner.get())
            listeners_[i].hear(*owner, event);
}

size_t GameEvents::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const Listener& l) { return l.owner.get(); }));
}

}  // namespace horde
