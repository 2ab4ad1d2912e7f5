#pragma once
// Props that move by themselves: a floating bonus that spins, bobs and grows in from nothing,
// and a hovering object that rises and sinks on game time.
#include "platform/core/Core.h"

namespace horde {

// The floating motion a bonus and the camera anchor share, from their designer values: a spin
// about the local axes, a bob about the start height (x and z stay), and an exponential
// grow-in to the own scale. A grow-in time of 0 or less shows it at full size at once.
struct FloatMotion {
    Vec3 spin;             // degrees per s about the local axes
    float bobAmp;          // m
    float bobRate;         // the bobbing phase advances by bobRate x 10 radians per s
    float bobOffset;       // s added to game time before the bobbing phase is taken
    Vec3 spawnPosition;    // where it bobs about
    Vec3 spawnScale;       // the size it grows to
    float growInDuration;  // s, time constant of the grow-in
};
// One frame of `dt` seconds at game time `time`.
void StepFloatMotion(Transform& t, const FloatMotion& m, float dt, float time);

class FlyBonus : public Component {
  public:
    // ---- designer values
    bool b_Animate = false;            // without it the bonus stays shrunk to nothing
    Vec3 Spin{0, 0, 0};                // degrees per s about the local axes
    float BobAmp = 0;                  // m
    float BobRate = 0;                 // the bobbing phase advances by BobRate × 10 radians per s
    float BobOffset = -1;              // s added to game time before the bobbing phase is taken
    float RespawnScaleUpDuration = 1;  // s, time constant of the grow-in (above 0)

    // ---- set at start
    Vec3 m_SpawnPosition{0, 0, 0};  // where it bobs about
    Vec3 m_SpawnScale{0, 0, 0};     // the size it grows to

    void Start() override;
    void Update() override;
    // One frame of spin, bobbing and growing in.
    void UpdateMotion();
};

class bobbingUFO : public Component {
  public:
    // ---- designer values
    float floatStrength = 1;  // m above and below its start height

    // ---- set at start
    float originalY = 0;  // m, its start height

    void Start() override;
    void Update() override;
};

}  // namespace horde
