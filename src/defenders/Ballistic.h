#pragma once
// The arc a gunner's shot flies: the launch velocity that carries a projectile from the muzzle
// to its target under gravity, at a launch angle that flattens as the shooter advances along
// the level (+z), with a correction for the muzzle's height tuned by eye.
#include <optional>

#include "platform/core/Math.h"

namespace horde {

// Launch angles are kept within these bounds (degrees): far down the level the flattening
// would reach 0 (a gun tip at z = 200 with the usual base angle of 20) and the arc would need
// an infinite speed; near 90 the shot would go straight up.
inline constexpr float kMinLaunchAngle = 5;
inline constexpr float kMaxLaunchAngle = 60;

// The launch angle in degrees for a gun tip at `tipZ`: one degree flatter than `baseAngle` for
// every 10 m along the level, clamped into [kMinLaunchAngle, kMaxLaunchAngle].
float LaunchAngle(float baseAngle, float tipZ);

// The stretch of the range for a target above or below the muzzle, by the muzzle's height
// (metres above the level's floor): 1 at 2 to 3 m, less higher up, a little more below 2 m.
float HeightFactor(float tipY);

// The launch velocity (metres per second) from `tip` to `target` at `baseAngle` degrees under
// a gravity of `g` m/s^2 (its length). Nothing when no finite speed reaches the target: a
// target right above or below the muzzle, or far below a close one (the radicand is not
// positive), or a gravity that is not positive and finite. Every returned component is finite.
std::optional<Vec3> BallisticVelocity(Vec3 tip, Vec3 target, float baseAngle, float g);

}  // namespace horde
