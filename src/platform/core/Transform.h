#pragma once
// Position, rotation and scale of an object relative to its parent; world values are derived
// by walking up the parents (hierarchies here are shallow: a character and its parts).
// A scene keeps its transforms together (TransformPool.h), so sweeps over thousands of
// characters' parts read neighbouring memory.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Math.h"
#include "Prefetch.h"

namespace horde {

class Object;

// One cache line each: sweeps over thousands of parts read and write whole transforms.
class alignas(64) Transform {
  public:
    Vec3 localPosition{0, 0, 0};
    Quat localRotation = Identity();
    Vec3 localScale{1, 1, 1};

    Object& gameObject() const { return *object_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const;  // kept by the object: one cache line here
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* GetChild(int i) const;
    Transform* Find(std::string_view childPath) const;  // "a/b" below this transform
    Transform& root();

    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(Vec3 deg) { SetRotation(FromEuler(deg)); }
    Vec3 localEulerAngles() const { return ToEuler(localRotation); }
    void SetLocalEulerAngles(Vec3 deg) { localRotation = FromEuler(deg); }
    void SetPositionAndRotation(Vec3 p, Quat r) {
        SetPosition(p);
        SetRotation(r);
    }

    // Turns `share` (clamped to 0..1) of the way to facing along `direction`. A direction too
    // short to have one (a target on this very spot) leaves the rotation as it is.
    void TurnTowards(Vec3 direction, float share);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Mat4 localToWorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    void Rotate(Vec3 eulerDegrees) { localRotation = localRotation * FromEuler(eulerDegrees); }
    void LookAt(Vec3 worldTarget, Vec3 up = kUp);

    bool IsChildOf(const Transform& other) const;  // itself counts

  private:
    friend class Object;
    friend class Scene;
    friend class TransformPool;
    friend class TransformHandle;
    Transform() = default;
    uint32_t generation_ = 0;  // changes when the object is destroyed and the slot reused
    Object* object_ = nullptr;
    Transform* parent_ = nullptr;
};

// A transform pointer that tells when its object was destroyed, without the life record a
// Ref<Transform> visits: for per-frame sweeps that touch thousands of parts. Valid while the
// scene the transform belongs to exists.
class TransformHandle {
  public:
    TransformHandle() = default;
    explicit TransformHandle(Transform* t) : t_(t), generation_(t ? t->generation_ : 0) {}
    Transform* get() const { return t_ && t_->generation_ == generation_ ? t_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // Asks for the transform's cache line ahead of use (no read: harmless if it is gone).
    void Prefetch() const { horde::Prefetch(t_); }

  private:
    Transform* t_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace horde
