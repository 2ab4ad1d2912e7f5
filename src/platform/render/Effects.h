#pragma once
// Cosmetic effects where something is struck or breaks: a template of particles and a flash
// cloned at a point. Their emitters draw from generators of their own and they collide with
// nothing, so they change nothing in play; headless they only cost a little time.
#include "platform/core/Core.h"

namespace horde {

inline void SpawnEffect(Scene& scene, const TemplateRef& fx, Vec3 at) {
    if (fx)
        scene.Instantiate(*fx, at, Identity());
}

// One effect per `interval` game seconds at most: a hundred zombies beating one gate raise
// one cloud of splinters at a time, not a hundred.
struct EffectPacer {
    float next = 0;
    bool Due(float interval) {
        if (Time::time < next)
            return false;
        next = Time::time + interval;
        return true;
    }
};

}  // namespace horde
