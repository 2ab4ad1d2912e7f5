#pragma once
// A character's rag doll: the rigid bodies and colliders of an object and its children, held
// kinematic with their colliders off while the character is animated, and set free with a
// push when it dies (the turrets fall over backwards). A sphere trigger on the doll hears the
// ground (tag "Land"): each time it comes down on it a landing sound plays, once per landing.
//
// A doll that has fallen off the world is removed: a body kFallenDepth below the height the
// doll was set free at goes, and the whole doll goes with its own object's body, so a long
// level does not gather bodies without end. The bodies carry the tag "RagDol" in content,
// which walls test for.
#include <vector>

#include "platform/core/Core.h"

namespace horde {

class Collider;
class Rigidbody;
class SphereCollider;

class RagdollHandler : public Component {
  public:
    std::vector<Ref<Collider>> rigColliders;     // every collider of the object and below
    std::vector<Ref<Rigidbody>> rigRigidbodies;  // every body of the object and below
    Ref<Rigidbody> PelvisRigidbodies;            // thrown 10 % harder than the rest
    Ref<SphereCollider> m_SoundEventCollider;    // hears the ground for the landing sound
    bool b_Landing = false;                      // on the ground since the last landing sound

    // Metres below the release height at which a body counts as fallen off the world.
    static constexpr float kFallenDepth = 50;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& col) override;
    void OnTriggerExit(Collider& col) override;

    // On: colliders on, bodies simulated (drag 0.2, mass 0.3) and thrown with v_Velosity
    // (m/s), the pelvis with 1.1 times it. Off: colliders off, bodies kinematic.
    void SetRagdoll_State(bool b_RegDol, Vec3 v_Velosity);

    bool released() const { return released_; }

  private:
    void RemoveFallen();
    bool released_ = false;
    float releaseY_ = 0;  // height of the object when set free
};

}  // namespace horde
