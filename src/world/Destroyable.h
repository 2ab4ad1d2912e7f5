#pragma once
// A breakable prop that a defender's body (tag "Player") knocks to pieces: the intact model
// goes and a debris object takes its place, one metre up and at its size, with an effect. The
// debris bursts apart once, in its first frame, each piece thrown out from its centre.
#include <vector>

#include "platform/core/Core.h"

namespace horde {

class Collider;
class Rigidbody;

class Destroyable : public Component {
  public:
    // ---- designer values
    Ref<Object> m_Destroyable;        // the intact model, destroyed at the touch
    TemplateRef m_DestroySfx;         // effect spawned at the touch
    bool b_EnterTriger = false;       // set at the first "Player" touch
    TemplateRef m_DestroyableDebris;  // spawned in the model's place (carries DestroyableDebris)

    // ---- kept for the designer; no behaviour reads them
    bool b_MegaBallDestriy = true;

    void OnTriggerEnter(Collider& col) override;
    // Spawns the effect and the debris 1 m above this object and removes the intact model;
    // this object stays.
    void SetDestroy();
};

class DestroyableDebris : public Component {
  public:
    // ---- designer values
    bool b_Explode = false;                     // burst at the next frame (set on the template)
    std::vector<Ref<Rigidbody>> m_Rigidbodies;  // the pieces
    TemplateRef m_ExplosionSfx;                 // effect spawned at the burst
    float f_ImpulsDelta = 1;  // N·s per m of a piece's distance from the centre, times 0.6 to 1.4

    // ---- kept for the designer; no behaviour reads them
    float fExplosionPower = 1;
    float fExplosionRadius = 1;  // m

    // A piece this far below the debris' centre (m) has fallen off the world and is removed,
    // so a long level does not gather pieces without end; the debris goes with its last one.
    static constexpr float kFallenDepth = 50;

    void Start() override;
    void Update() override;

  private:
    void Burst();
    void RemoveFallenPieces();
    float m_FloorY = 0;  // height of the centre when the debris started
};

}  // namespace horde
