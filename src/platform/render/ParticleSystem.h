#pragma once
// An emitter of small coloured particles (sparks, smoke, debris), simulated on the CPU in world
// space so the window only has to draw them and tests can check emission.
//
// A playing system emits `rateOverTime` particles per game second and its bursts at their
// times in each cycle of `duration` seconds; a looping system starts a new cycle at the end of
// each one, a non-looping one stops emitting. Switching `emissionEnabled` off stops new
// particles (rate and bursts) while the ones already emitted live on.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include "platform/core/EnumTable.h"

namespace horde {

// Where particles start and which way they fly: from the object's position, into every
// direction (Sphere) or inside a cone of half-angle `shapeAngle` around its forward (Cone).
enum class ParticleShape { Sphere, Cone };
inline constexpr EnumMember<ParticleShape> kParticleShapeMembers[] = {
    {"Sphere", ParticleShape::Sphere},
    {"Cone", ParticleShape::Cone},
};
static_assert(InValueOrder(kParticleShapeMembers));

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 0;
    friend bool operator==(const ParticleBurst&, const ParticleBurst&) = default;
};

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

class ParticleSystem : public Component {
  public:
    bool playOnAwake = true;  // plays each time it becomes active and enabled
    bool looping = true;
    float duration = 5;
    bool emissionEnabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    float gravityModifier = 0;  // times the standard downward gravity
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // degrees
    int maxParticles = 1000;
    int randomSeed = 0;  // 0: derived from the object, so every emitter differs
    // A one-shot effect: once a non-looping system has stopped by itself (cycle over, last
    // particle dead) its object is removed, so spent sparks and dust do not pile up.
    bool destroyWhenDone = false;

    // Starts a cycle from its beginning; a system that is playing goes on unchanged.
    void Play();
    // Stops emitting; the particles already emitted live on unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, playing or not and whatever the emission switch says.
    void Emit(int count);

    // From Play to Stop; a non-looping system also stops by itself once its cycle is over
    // and its last particle has died.
    bool isPlaying() const { return playing_; }
    // Playing, with emission on, inside the emitting part of a cycle.
    bool isEmitting() const;
    // Seconds into the current cycle.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // One step of `dt` game seconds: ages and moves the particles, then emits what is due.
    // The render world calls it every frame for each active emitter.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderWorld;
    void EmitDue(float from, float to);
    void Spawn();
    float NextUnit();  // [0, 1)

    std::vector<Particle> particles_;
    float time_ = 0;
    float pending_ = 0;  // fraction of a particle carried over by the rate
    bool playing_ = false;
    bool seeded_ = false;
    uint32_t rng_ = 0;
    size_t slot_ = static_cast<size_t>(-1);
};

}  // namespace horde
