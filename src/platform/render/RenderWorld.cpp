/*
 * Keeps the scene's drawables in per-type lists, where a removal moves the last entry into the
 * gap. List order therefore means nothing, and the main camera and the environment are picked by
 * lowest object id instead. Update fades the shake, then steps the particle systems by the same
 * dt.
 */
#include "RenderWorld.h"

#include <algorithm>

#include "Camera.h"
#include "Environment.h"
#include "Light.h"
#include "MeshRenderer.h"
#include "ParticleSystem.h"
#include "platform/core/Object.h"

namespace horde {

Camera* RenderWorld::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_)
        if (c->gameObject().CompareTag("MainCamera") &&
            (!best || c->gameObject().id() < best->gameObject().id()))
            best = c;
    return best;
}

Environment* RenderWorld::environment() const {
    Environment* first = nullptr;
    for (Environment* e : environments_)
        if (!first || e->gameObject().id() < first->gameObject().id())
            first = e;
    return first;
}

void RenderWorld::Add(MeshRenderer& r) {
    // Insert's own check is not enough: a second push of the transform would put the two parallel
    // lists out of step.
    if (r.slot_ != kNoSlot)
        return;
    Insert(renderers_, r);
    rendererTransforms_.push_back(&r.transform());
}
void RenderWorld::Remove(MeshRenderer& r) {
    // Read before Erase resets it; the transform list then repeats the same swap.
    const size_t i = r.slot_;
    if (i >= renderers_.size() || renderers_[i] != &r)
        return;
    Erase(renderers_, r);
    rendererTransforms_[i] = rendererTransforms_.back();
    rendererTransforms_.pop_back();
}
void RenderWorld::Add(Light& l) {
    Insert(lights_, l);
}
void RenderWorld::Remove(Light& l) {
    Erase(lights_, l);
}
void RenderWorld::Add(Camera& c) {
    Insert(cameras_, c);
}
void RenderWorld::Remove(Camera& c) {
    Erase(cameras_, c);
}
void RenderWorld::Add(ParticleSystem& p) {
    Insert(particleSystems_, p);
}
void RenderWorld::Remove(ParticleSystem& p) {
    Erase(particleSystems_, p);
}

void RenderWorld::Add(Environment& e) {
    Insert(environments_, e);
}
void RenderWorld::Remove(Environment& e) {
    Erase(environments_, e);
}

void RenderWorld::Shake(float metres, float seconds) {
    // Measured against the faded strength: 0.4 over 2 seconds is 0.2 after one, so 0.3 then takes
    // over and 0.1 is dropped.
    if (metres <= 0 || seconds <= 0 || metres < shake())
        return;
    shakeMetres_ = metres;
    shakeSeconds_ = shakeLeft_ = seconds;
}

void RenderWorld::Update(float dt) {
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    for (ParticleSystem* p : particleSystems_)
        p->Simulate(dt);
}

}  // namespace horde
