#pragma once
// Makes an object lively: it grows in from nothing to its own scale, spins about its local
// axes and bobs up and down about where it started (a floating bonus's motion,
// StepFloatMotion), and shakes for a second when asked (SetCameraShake), coming back to where
// the shake began. Shaking holds every other motion.
#include "platform/core/Core.h"

namespace horde {

class FlyCamera : public Component {
  public:
    bool b_Animate = false;            // animate each frame
    Vec3 m_SpawnPosition{0, 0, 0};     // where it started: the centre of the bobbing
    Vec3 Spin{0, 0, 0};                // degrees per second about the local axes
    float BobAmp = 0;                  // metres along world up
    float BobRate = 0;                 // a tenth of the radians per second of the bobbing
    float BobOffset = -1;              // seconds added to game time for the bobbing
    Vec3 m_SpawnScale{0, 0, 0};        // its own scale, grown to
    float RespawnScaleUpDuration = 1;  // time scale of the grow-in, seconds
    Vec3 m_PreShakePosition{0, 0, 0};  // where a shake returns to
    bool bShake = false;
    float fShakeTime = 0;       // shake left, from 1 down
    float fShakeAmount = 0.7f;  // metres: the shake's radius
    float fShakeDecrease = 1;   // shake used up per second

    void Start() override;
    void Update() override;
    void UpdateMotion();
    // Shakes for 1 / fShakeDecrease seconds from where it is now.
    void SetCameraShake();
};

}  // namespace horde
