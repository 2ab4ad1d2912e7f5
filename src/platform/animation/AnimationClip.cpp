#include "AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace horde {
namespace {

struct Segment {
    size_t key;      // the segment starts at this key
    float fraction;  // 0 at that key, towards 1 at the next
};

Segment Locate(const std::vector<float>& times, float t) {
    const size_t n = times.size();
    if (n < 2 || t <= times.front())
        return {0, 0};
    if (t >= times.back())
        return {n - 1, 0};
    // times[i] <= t < times[i + 1], so the span is positive.
    const size_t i =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    return {i, (t - times[i]) / (times[i + 1] - times[i])};
}

Vec4 ToVec4(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat ToQuat(Vec4 v) {
    return Quat(v.w, v.x, v.y, v.z);
}

AnimationCurve::Arc MakeArc(Vec4 from, Vec4 to) {
    float cosAngle = glm::dot(from, to);
    if (cosAngle < 0) {
        to = -to;
        cosAngle = -cosAngle;
    }
    AnimationCurve::Arc arc{to, 0, cosAngle, 0};
    // As glm::slerp: nearly equal keys are lerped, where the sine would lose its precision.
    if (cosAngle <= 1 - std::numeric_limits<float>::epsilon()) {
        arc.angle = std::acos(cosAngle);
        arc.invSin = 1 / std::sin(arc.angle);
    }
    return arc;
}

Vec4 Slerp(Vec4 from, const AnimationCurve::Arc& arc, float fraction) {
    if (arc.angle <= 0)
        return glm::mix(from, arc.to, fraction);
    // sin((1 - f) a) = sin a cos(f a) - cos a sin(f a): one sine and cosine of the same angle
    // instead of two sines.
    const float s = std::sin(fraction * arc.angle), c = std::cos(fraction * arc.angle);
    return (c - arc.cosAngle * arc.invSin * s) * from + (s * arc.invSin) * arc.to;
}

}  // namespace

Vec4 AnimationCurve::Sample(float t) const {
    if (values.empty())
        return property == AnimatedProperty::Rotation ? Vec4(0, 0, 0, 1) : Vec4(0);
    const Segment s = Locate(times, t);
    const Vec4 a = values[s.key];
    if (s.fraction <= 0)
        return a;
    if (property != AnimatedProperty::Rotation)
        return glm::mix(a, values[s.key + 1], s.fraction);
    const Arc arc = arcs.size() + 1 == values.size() ? arcs[s.key] : MakeArc(a, values[s.key + 1]);
    // Between unit keys a slerp stays of unit length, to rounding: nothing to normalise.
    return Slerp(a, arc, s.fraction);
}

Vec3 AnimationCurve::SampleVector(float t) const {
    return Vec3(Sample(t));
}

Quat AnimationCurve::SampleRotation(float t) const {
    return ToQuat(Sample(t));
}

void AnimationCurve::Prepare() {
    arcs.clear();
    if (property != AnimatedProperty::Rotation || values.size() < 2)
        return;
    arcs.reserve(values.size() - 1);
    for (size_t i = 0; i + 1 < values.size(); ++i)
        arcs.push_back(MakeArc(values[i], values[i + 1]));
}

namespace {
AnimationCurve VectorCurve(std::string path, AnimatedProperty property,
                           const std::vector<VectorKey>& keys) {
    AnimationCurve c{std::move(path), property, {}, {}, {}};
    for (const VectorKey& k : keys) {
        c.times.push_back(k.time);
        c.values.emplace_back(k.value, 0.0f);
    }
    return c;
}
}  // namespace

AnimationClip& AnimationClip::AddPositionCurve(std::string path,
                                               const std::vector<VectorKey>& keys) {
    if (!keys.empty())
        curves.push_back(VectorCurve(std::move(path), AnimatedProperty::Position, keys));
    return *this;
}

AnimationClip& AnimationClip::AddScaleCurve(std::string path, const std::vector<VectorKey>& keys) {
    if (!keys.empty())
        curves.push_back(VectorCurve(std::move(path), AnimatedProperty::Scale, keys));
    return *this;
}

AnimationClip& AnimationClip::AddRotationCurve(std::string path,
                                               const std::vector<RotationKey>& keys) {
    if (keys.empty())
        return *this;
    AnimationCurve c{std::move(path), AnimatedProperty::Rotation, {}, {}, {}};
    for (const RotationKey& k : keys) {
        c.times.push_back(k.time);
        c.values.push_back(ToVec4(FromEuler(k.eulerDegrees)));
    }
    c.Prepare();
    curves.push_back(std::move(c));
    return *this;
}

}  // namespace horde
