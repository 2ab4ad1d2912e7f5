#pragma once
// The scene's drawable things, kept up to date by their components' OnEnable and OnDisable,
// so the window walks short lists instead of searching the scene each frame. It also runs
// the particle simulation once per frame on game time.
//
// The lists hold the components that are active and enabled now, in no fixed order; read
// them within a frame and keep no pointer from them.
#include <cstddef>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace horde {

class Camera;
class Environment;
class Light;
class MeshRenderer;
class ParticleSystem;
class Transform;

class RenderWorld : public SceneSystem {
  public:
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    // The renderers' transforms, in the same order: what a sweep over where they stand reads
    // without visiting each renderer's own allocation.
    const std::vector<const Transform*>& rendererTransforms() const { return rendererTransforms_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }

    // See Camera::main.
    Camera* mainCamera() const;
    // The surroundings to draw: the first enabled Environment (in creation order); null when
    // the scene has none.
    Environment* environment() const;

    void Update(float dt) override;

    // A cosmetic shake of the drawn view (a big structure coming down): `metres` at its
    // start, fading to nothing over `seconds` of game time. A stronger shake takes over a
    // weaker one. The window jitters the eye by shake(); nothing in play reads it.
    void Shake(float metres, float seconds);
    float shake() const {
        return shakeSeconds_ > 0 ? shakeMetres_ * shakeLeft_ / shakeSeconds_ : 0;
    }

    // Called by the components as they become active and enabled, and stop being so.
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    void Add(Environment& e);
    void Remove(Environment& e);

  private:
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    // Each component remembers its slot, so removal is a swap with the last entry.
    template <class T>
    static void Insert(std::vector<T*>& list, T& c) {
        if (c.slot_ != kNoSlot)
            return;
        c.slot_ = list.size();
        list.push_back(&c);
    }
    template <class T>
    static void Erase(std::vector<T*>& list, T& c) {
        const size_t i = c.slot_;
        if (i >= list.size() || list[i] != &c)
            return;
        list[i] = list.back();
        list[i]->slot_ = i;
        list.pop_back();
        c.slot_ = kNoSlot;
    }

    std::vector<MeshRenderer*> renderers_;
    std::vector<const Transform*> rendererTransforms_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Environment*> environments_;
    float shakeMetres_ = 0, shakeSeconds_ = 0, shakeLeft_ = 0;
};

}  // namespace horde
