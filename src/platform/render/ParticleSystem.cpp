/*
 * Simulates one emitter's particles. Each Simulate call ages and moves the live ones, then cuts
 * the elapsed time into slices of the cycle; EmitDue turns a slice into rate and burst particles,
 * and Spawn creates them. Play and Stop control `playing_`, while `time_` and `pending_` carry the
 * cycle position and the unspent fraction of a particle between steps.
 */
#include "ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "RenderWorld.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace horde {
namespace {
constexpr Vec3 kGravity{0, -9.81f, 0};
constexpr float kMinDuration = 1e-3f;
// A frame far longer than the cycle (a stall, a tiny duration) runs at most this many cycles.
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

void ParticleSystem::Play() {
    if (playing_)
        return;
    playing_ = true;
    time_ = 0;
    pending_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    pending_ = 0;
    if (clear)
        Clear();
}

bool ParticleSystem::isEmitting() const {
    return playing_ && emissionEnabled && (looping || time_ < std::max(duration, kMinDuration));
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0))
        return;
    const Vec3 g = kGravity * gravityModifier;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and `i` stays put so that it is aged in this step
            // too. Removal is cheap, but the order of particles is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_)
        return;

    const float d = std::max(duration, kMinDuration);
    float from = time_, to = time_ + dt;
    if (looping) {
        // Each pass finishes one cycle. With d = 5, `time_` = 4.5 and dt = 1, it emits for 4.5 to
        // 5, then the call after the loop covers 0 to 0.5.
        for (int cycles = 0; to >= d; ++cycles) {
            if (cycles < kMaxCyclesPerStep)
                EmitDue(from, d);
            from = 0;
            to -= d;
            // Past the limit the remaining whole cycles are dropped without emitting, which leaves
            // `to` below `d` and ends the loop.
            if (cycles >= kMaxCyclesPerStep)
                to = std::fmod(to, d);
        }
        EmitDue(from, to);
        time_ = to;
    } else {
        to = std::min(to, d);
        EmitDue(from, to);
        time_ = to;
        if (time_ >= d && particles_.empty()) {
            playing_ = false;
            if (destroyWhenDone && owner() && !gameObject().destroyRequested())
                scene().Destroy(gameObject());
        }
    }
}

void ParticleSystem::EmitDue(float from, float to) {
    if (!emissionEnabled) {
        pending_ = 0;
        return;
    }
    // At 10 per second and steps of 0.016 s, each step adds 0.16; the seventh reaches 1.12, emits
    // one particle and carries 0.12 over.
    pending_ += std::max(rateOverTime, 0.0f) * (to - from);
    const int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    Emit(n);
    for (const ParticleBurst& b : bursts) {
        const float t = std::max(b.time, 0.0f);
        // The slice includes its start but not its end, so a burst on the border of two slices
        // fires once.
        if (t >= from && t < to)
            Emit(b.count);
    }
}

void ParticleSystem::Spawn() {
    if (particleCount() >= maxParticles)
        return;
    // Directions uniform on the sphere or on the cone's cap around +z.
    const float cosMax = shape == ParticleShape::Sphere
                             ? -1.0f
                             : std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)));
    // Picking the cosine evenly, not the angle, spreads directions evenly over the cap's area. For
    // the sphere it runs from 1 down to -1.
    const float cosTheta = 1.0f - NextUnit() * (1.0f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = NextUnit() * 2.0f * glm::pi<float>();
    const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};

    Particle p;
    p.position = transform().position();
    p.velocity = transform().rotation() * local * startSpeed;
    p.lifetime = std::max(startLifetime, 1e-4f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

float ParticleSystem::NextUnit() {
    // Seeding waits for the first draw, so a `randomSeed` set before then still counts.
    if (!seeded_) {
        seeded_ = true;
        rng_ = randomSeed != 0 ? static_cast<uint32_t>(randomSeed)
                               : static_cast<uint32_t>(gameObject().id() * 2654435761u);
    }
    // splitmix32: any state is fine, and each emitter has its own stream so particles never
    // shift the game's seeded random sequence.
    uint32_t z = (rng_ += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(z >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::OnEnable() {
    scene().GetSystem<RenderWorld>().Add(*this);
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnDisable() {
    if (auto* w = scene().FindSystem<RenderWorld>())
        w->Remove(*this);
    Stop(true);
}

}  // namespace horde
