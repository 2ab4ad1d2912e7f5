#pragma once
// Vector types and the few rotation helpers the game needs on top of glm.
// Axes: +x right, +y up, +z forward (the corridor runs along +z). Euler angles are degrees,
// applied z, then x, then y (roll, pitch, yaw), so yaw 90 turns +z into +x.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

namespace horde {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Colours are linear RGBA in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

inline Quat Identity() {
    return Quat(1, 0, 0, 0);
}
Quat FromEuler(Vec3 degrees);
Vec3 ToEuler(Quat q);  // degrees, each in [0, 360)
// A rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
// Rotates `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
// Unsigned angle in degrees between two directions (0 when either is zero).
float AngleBetween(Vec3 a, Vec3 b);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

}  // namespace horde
