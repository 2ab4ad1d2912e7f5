#pragma once
// A clip: keyframed curves on the local position, rotation and scale of an object and its
// named children. Clips are shared, immutable assets: every character that plays "run" reads
// the same clip; what differs per character lives in its AnimationState and binding.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Math.h"

#include "platform/core/EnumTable.h"

namespace horde {

enum class WrapMode { Loop, Once };
inline constexpr EnumMember<WrapMode> kWrapModeMembers[] = {
    {"Loop", WrapMode::Loop},
    {"Once", WrapMode::Once},
};
static_assert(InValueOrder(kWrapModeMembers));
enum class AnimatedProperty { Position, Rotation, Scale };

// One animated property of one transform, linearly interpolated between keys (rotations by
// slerp, along the shorter arc: keys more than 180 degrees apart need a key in between).
// Before the first key it holds the first value, after the last key the last value.
struct AnimationCurve {
    std::string path;  // below the animated object: "" is the object itself, "Body/ArmL"
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<float> times;  // seconds, non-decreasing
    // Position and scale: x, y, z (w unused). Rotation: a unit quaternion as x, y, z, w.
    std::vector<Vec4> values;

    // What a rotation curve's segments need for slerp, worked out once from the keys rather
    // than on every sample by every character. The builders and the clip loader call
    // Prepare(); code that edits the keys by hand calls it again afterwards. Until then (the
    // segment count differs from the keys') sampling computes the same arcs on the fly.
    struct Arc {
        Vec4 to{0};       // the segment's end key, on the start key's side (the shorter arc)
        float angle = 0;  // between the two keys; 0: so close that a lerp does
        float cosAngle = 1;
        float invSin = 0;  // 1 / sin(angle)
    };
    std::vector<Arc> arcs;
    void Prepare();

    // The value at t as the keys hold it (a rotation as x, y, z, w).
    Vec4 Sample(float t) const;
    Vec3 SampleVector(float t) const;
    Quat SampleRotation(float t) const;
};

struct RotationKey {
    float time;
    Vec3 eulerDegrees;
};
struct VectorKey {
    float time;
    Vec3 value;
};

class Component;

// A call that a clip makes at a moment of its pass: a bite volume opening as the jaw closes, a
// flash as the gun fires. The character's code need not know when in the clip that is; the
// clip does. Content writes it like a binding, with the path below the animated object:
//   {"time": 0.15, "path": "Hips/Head/Jaw", "component": "Npc_HarmCollider",
//    "method": "SetActive"}
struct AnimationEvent {
    float time = 0;         // seconds into the pass, 0 to the clip's length
    std::string path;       // below the animated object; "" the object itself
    std::string component;  // a registered type name
    std::string method;     // one its type registered for content
    std::type_index type = typeid(void);
    std::function<void(Component&)> call;  // the method with its arguments
};

class AnimationClip {
  public:
    std::string name;
    float length = 1;  // seconds of one pass
    WrapMode wrapMode = WrapMode::Loop;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // in time order

    // Builders for clips made in code (content files go through the clip loader). Keys must
    // come in time order.
    AnimationClip& AddPositionCurve(std::string path, const std::vector<VectorKey>& keys);
    AnimationClip& AddScaleCurve(std::string path, const std::vector<VectorKey>& keys);
    AnimationClip& AddRotationCurve(std::string path, const std::vector<RotationKey>& keys);
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace horde
