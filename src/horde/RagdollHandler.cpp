/*
 * Holds a character's bodies still until they are released, then lets them fall and removes those
 * that drop too far. Start gathers the parts and puts them in the held state; SetRagdoll_State
 * frees them and notes the height from which Update measures the fall. The trigger callbacks work
 * apart from this and share b_Landing.
 */
#include "RagdollHandler.h"

#include "platform/physics/Physics.h"
#include "sfx/SoundManager.h"

namespace horde {

// Replaces any lists set in content, and ends by holding the doll, so a release made before Start
// would be undone.
void RagdollHandler::Start() {
    std::vector<Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders, true);
    rigColliders.clear();
    for (Collider* c : colliders)
        rigColliders.emplace_back(c);
    std::vector<Rigidbody*> bodies;
    gameObject().GetComponentsInChildren(bodies, true);
    rigRigidbodies.clear();
    for (Rigidbody* b : bodies)
        rigRigidbodies.emplace_back(b);
    SetRagdoll_State(false, Vec3(0));
}

void RagdollHandler::SetRagdoll_State(bool b_RegDol, Vec3 v_Velosity) {
    for (const Ref<Collider>& c : rigColliders)
        if (Collider* collider = c.get())
            collider->SetEnabled(b_RegDol);
    for (const Ref<Rigidbody>& b : rigRigidbodies) {
        Rigidbody* body = b.get();
        if (!body)
            continue;
        body->drag = 0.2f;
        body->mass = 0.3f;
        body->isKinematic = !b_RegDol;
        if (b_RegDol)
            body->MakeDebris();
        body->SetVelocity(v_Velosity);
        // Repeated after each body because the pelvis may be among them: its own turn sets the
        // plain velocity, and this restores the extra, 5.5 m/s for a push of 5.
        if (Rigidbody* pelvis = PelvisRigidbodies.get())
            pelvis->SetVelocity(1.1f * v_Velosity);
    }
    if (SphereCollider* sound = m_SoundEventCollider.get())
        sound->SetEnabled(b_RegDol);
    // A second push keeps the first release height.
    if (b_RegDol && !released_) {
        released_ = true;
        releaseY_ = transform().position().y;
    }
}

void RagdollHandler::Update() {
    if (released_)
        RemoveFallen();
}

void RagdollHandler::RemoveFallen() {
    // Released at 12 m, bodies go once below -38 m.
    const float floor = releaseY_ - kFallenDepth;
    for (const Ref<Rigidbody>& b : rigRigidbodies) {
        Rigidbody* body = b.get();
        if (!body || body->gameObject().destroyRequested() || !(body->position().y < floor))
            continue;
        if (&body->gameObject() == &gameObject()) {
            scene().Destroy(gameObject());
            return;
        }
        scene().Destroy(body->gameObject());
    }
}

void RagdollHandler::OnTriggerEnter(Collider& col) {
    if (b_Landing || !col.gameObject().CompareTag("Land"))
        return;
    b_Landing = true;
    static constexpr enumSoundType kLandings[] = {IMPACT_LAND_01, IMPACT_LAND_02, IMPACT_LAND_03};
    if (SoundManager* sound = SoundManager::instance.get())
        sound->PlaySfxSound(kLandings[Random::Range(0, 3)]);
}

void RagdollHandler::OnTriggerExit(Collider& col) {
    if (b_Landing && col.gameObject().CompareTag("Land"))
        b_Landing = false;
}

}  // namespace horde
