#pragma once
// A rigid body: physics moves a dynamic body's object; a kinematic body follows its object's
// transform and pushes dynamic bodies out of its way. Every collider on the object and its
// children (down to the next Rigidbody) moves with it.
//
// The designer fields are read at each physics step, so a script may set them at any time.
// Velocities, forces and impulses given between two steps take effect at the next step, after
// the fields were read: `isKinematic = false; SetVelocity(v);` throws the body in one frame.
#include <optional>

#include "platform/core/Core.h"

namespace horde {

namespace detail {
struct BodySlot;
class WorldImpl;
}  // namespace detail

enum class ForceMode {
    Force,           // newtons, over the next physics step
    Acceleration,    // metres per second squared, over the next step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
  public:
    float mass = 1;
    float drag = 0;  // linear: each step slows the body by 1 / (1 + drag * step)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;  // false: no contacts, no triggers, not seen by queries
    // One of a crowd of characters moved by their agents (a horde): settled debris lets it
    // through (MakeDebris).
    bool crowd = false;

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vec3 w);

    // The object's pose; setting it moves the object (and the body at the next step).
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 worldCenterOfMass() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly from full strength at the centre to
    // nothing at `radius` (a radius of 0: full strength at any distance), measured to the
    // nearest point of the body's bounds. The push points from the centre lowered by
    // `upwardsModifier` to the body's centre of mass, so a positive modifier throws bodies up.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until something touches it, a force or velocity is
    // given, or WakeUp.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // From now on the body is debris: a piece of something broken, left to lie where it falls
    // for the rest of the scene. For its first kDebrisFreshSeconds it collides with everything
    // (a crowd still scatters the pieces it bursts through); after that no longer with crowd
    // bodies, which therefore never wake it. It sleeps after kDebrisRestSeconds at rest and
    // does not sweep (continuous collision is for fast, small bodies, and pieces only fall).
    void MakeDebris();
    bool isDebris() const { return debris_; }
    static constexpr float kDebrisFreshSeconds = 2;
    static constexpr float kDebrisRestSeconds = 0.5f;

    void OnEnable() override;
    void OnDisable() override;
    ~Rigidbody() override;

  private:
    friend class detail::WorldImpl;
    detail::BodySlot* slot_ = nullptr;
    std::optional<Vec3> pendingVelocity_, pendingAngularVelocity_;
    Vec3 pendingForce_{0, 0, 0};   // newtons over the next step
    Vec3 pendingDeltaV_{0, 0, 0};  // metres per second, at the next step
    bool sleepRequested_ = false;  // asked for while the body is not simulated
    bool debris_ = false;
    float debrisAge_ = 0;  // physics time since MakeDebris
};

}  // namespace horde
