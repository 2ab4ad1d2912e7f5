#pragma once
// The level's last line of defence against a horde that can no longer end it: when no living
// member has moved, struck or been struck for kStallSeconds of game time, the horde is still
// for good (a road it cannot leave, a target it cannot reach) and the level should end as if
// the last member had fallen.
//
// It looks once a second. A member has moved when it stands more than kMoveRadius from where
// it last counted as moving, so the shuffling of a crowd pressed against a wall is not
// progress.
#include <vector>

#include "platform/core/Core.h"

namespace horde {

class StallWatch {
  public:
    static constexpr float kStallSeconds = 60;  // s of game time
    static constexpr float kLookInterval = 1;   // s of game time
    static constexpr float kMoveRadius = 0.5f;  // m

    // Starts watching afresh (play begins, or the horde was spawned again).
    void Reset() { watching_ = false; }

    // Whether the horde has been still for kStallSeconds at game time `now`. `each(f)` calls
    // f(index, position, lastBlowTime) for every living member, index in spawn order.
    template <class Each>
    bool Still(float now, Each&& each) {
        if (!watching_) {
            watching_ = true;
            anchors_.clear();
            known_.clear();
            stillSince_ = lastLook_ = nextLook_ = now;
        }
        if (now < nextLook_)
            return false;
        const float since = lastLook_;
        nextLook_ = now + kLookInterval;
        lastLook_ = now;
        bool active = false;
        each([&](size_t i, Vec3 position, float lastBlowTime) {
            if (lastBlowTime > since)
                active = true;
            if (i >= anchors_.size()) {
                anchors_.resize(i + 1);
                known_.resize(i + 1, false);
            }
            if (!known_[i]) {  // first seen: where it stands is where it starts from
                known_[i] = true;
                anchors_[i] = position;
            } else if (glm::distance(anchors_[i], position) > kMoveRadius) {
                anchors_[i] = position;
                active = true;
            }
        });
        if (active)
            stillSince_ = now;
        return now - stillSince_ >= kStallSeconds;
    }

  private:
    bool watching_ = false;
    float stillSince_ = 0;
    float nextLook_ = 0;
    float lastLook_ = 0;
    std::vector<Vec3> anchors_;  // where each member last counted as moving
    std::vector<bool> known_;
};

}  // namespace horde
