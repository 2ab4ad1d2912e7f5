#pragma once
// The shot a gunner of the horde lobs at a defender. The gunner clones its shot template at
// the muzzle and hands the clone the muzzle and the target before the clone's first frame; the
// shot then flies on a ballistic arc (Ballistic.h) and, at its first physical collision,
// pushes nearby bodies (when explosive), leaves its impact effect and is removed. It harms
// nobody: its effects are physical and visual.
//
// A shot that cannot reach its target with a finite speed is not fired: it is removed at
// once, so no NaN or infinite velocity ever reaches physics.
#include <optional>

#include "game/AimedShot.h"
#include "platform/core/Core.h"

namespace horde {

class Collider;
class Rigidbody;

class Npc_EnemyBullet : public AimedShot {
  public:
    bool bExplosive = false;         // push the bodies nearby at impact
    Ref<Transform> t_GunTip;         // launch point; set by the shooter
    Ref<Transform> t_GunTarget;      // what it is aimed at; set by the shooter
    Ref<Collider> m_CyrentCollider;  // off once it enters a defender's trigger; own first
    TemplateRef m_Explosion;         // impact effect, cloned facing the contact normal
    float waitTime = 8;              // seconds before a shot that hit nothing is removed
    Ref<Rigidbody> m_Rigidbody;      // kept for the designer; the own body is the one thrown
    float fExplosionRadius = 0.5f;   // metres
    float fExplosionPower = 100;     // impulse, newton-seconds at the centre
    float fExplosionDemage = 10;     // kept for the designer; no behaviour reads it

    // The base launch angle in degrees before the flattening along the level.
    static constexpr float kBaseAngle = 20;
    // Seconds an impact effect stays, long enough for its particles; then it goes, so a long
    // fight does not gather spent effects.
    static constexpr float kEffectLifetime = 3;

    void Aim(Ref<Transform> tip, Ref<Transform> target) override {
        t_GunTip = std::move(tip);
        t_GunTarget = std::move(target);
    }
    void Start() override;
    void OnTriggerEnter(Collider& col) override;
    void OnCollisionEnter(const Collision& c) override;

    // The launch velocity from gunTip to gunTarget at `angle` degrees under the scene's
    // gravity; nothing when no finite speed reaches the target (see BallisticVelocity).
    std::optional<Vec3> calcBallisticVelocityVector(const Transform& gunTip,
                                                    const Transform& gunTarget, float angle) const;

    // Whether the shot was thrown (false: removed at its start, or not started yet).
    bool launched() const { return launched_; }

  private:
    bool launched_ = false;
    bool exploded_ = false;  // one impact, even when several contacts arrive in one step
};

}  // namespace horde
