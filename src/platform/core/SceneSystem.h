#pragma once
// A per-scene service that the frame drives: physics, navigation, animation, audio, input.
// Components find theirs with scene.GetSystem<T>(), which creates it on first use.
namespace horde {

class Scene;

class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // Systems run in ascending order; ties in creation order.
    virtual int order() const { return 0; }
    virtual void BeginFrame() {}       // deliver input and service callbacks
    virtual void FixedStep(float) {}   // after FixedUpdate, once per physics step
    virtual void Update(float) {}      // after every Update, before LateUpdate
    virtual void EndFrame() {}         // after destroys and the scene load
    virtual void OnSceneUnloaded() {}  // the scene left is gone, the next not yet built
    virtual void OnSceneLoaded() {}    // a scene finished loading (e.g. build the navmesh)

  protected:
    Scene* scene_ = nullptr;

  private:
    friend class Scene;
};

}  // namespace horde
