/*
 * Throws a shot once and sees to its removal. Start solves the arc and either sets the body's
 * velocity and schedules removal after waitTime, or destroys the object at once. In flight,
 * entering a trigger tagged "Player" turns off the shot's collider; the first collision pushes
 * bodies if explosive, leaves the effect and destroys the shot.
 */
#include "Npc_EnemyBullet.h"

#include "Ballistic.h"
#include "platform/physics/Physics.h"

namespace horde {

std::optional<Vec3> Npc_EnemyBullet::calcBallisticVelocityVector(const Transform& gunTip,
                                                                 const Transform& gunTarget,
                                                                 float angle) const {
    // The gravity of the scene the shot flies in.
    return BallisticVelocity(gunTip.position(), gunTarget.position(), angle,
                             glm::length(scene().GetSystem<PhysicsWorld>().gravity()));
}

void Npc_EnemyBullet::Start() {
    if (!m_CyrentCollider)
        m_CyrentCollider = Ref<Collider>(GetComponent<Collider>());
    Rigidbody* body = GetComponent<Rigidbody>();
    const Transform* tip = t_GunTip.get();
    const Transform* target = t_GunTarget.get();
    // Muzzle and target are read only here, so both must be set before Start, and a target that
    // moves later is not followed.
    const std::optional<Vec3> v =
        tip && target ? calcBallisticVelocityVector(*tip, *target, kBaseAngle) : std::nullopt;
    if (!body || !v) {
        // Without a body, an aim or a finite arc the shot cannot fly.
        scene().Destroy(gameObject());
        return;
    }
    body->SetVelocity(*v);
    launched_ = true;
    scene().Destroy(gameObject(), waitTime);
}

void Npc_EnemyBullet::OnTriggerEnter(Collider& col) {
    // Triggers with another tag leave the collider on, so the shot can still strike something
    // solid.
    if (!col.gameObject().CompareTag("Player"))
        return;
    if (Collider* own = m_CyrentCollider.get())
        own->SetEnabled(false);
}

void Npc_EnemyBullet::OnCollisionEnter(const Collision& c) {
    if (exploded_)
        return;
    exploded_ = true;
    const Vec3 at = transform().position();
    if (bExplosive)
        for (Collider* other :
             scene().GetSystem<PhysicsWorld>().OverlapSphere(at, fExplosionRadius))
            if (Rigidbody* body = other->attachedRigidbody())
                body->AddExplosionForce(fExplosionPower, at, fExplosionRadius, 3,
                                        ForceMode::Impulse);
    if (m_Explosion) {
        // Without a contact to read a normal from, the effect faces straight up.
        const Vec3 n = c.contacts.empty() ? kUp : c.contacts.front().normal;
        if (Object* fx = scene().Instantiate(*m_Explosion, at, LookRotation(n)))
            scene().Destroy(*fx, kEffectLifetime);
    }
    scene().Destroy(gameObject());
}

}  // namespace horde
