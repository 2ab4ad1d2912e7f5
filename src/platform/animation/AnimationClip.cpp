#include "AnimationClip.h"

#include <algorithm>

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

}  // namespace

Vec3 AnimationCurve::SampleVector(float t) const {
    if (values.empty())
        return Vec3(0);
    const Segment s = Locate(times, t);
    const Vec3 a(values[s.key]);
    if (s.fraction <= 0)
        return a;
    return glm::mix(a, Vec3(values[s.key + 1]), s.fraction);
}

Quat AnimationCurve::SampleRotation(float t) const {
    if (values.empty())
        return Identity();
    const Segment s = Locate(times, t);
    const Quat a = ToQuat(values[s.key]);
    if (s.fraction <= 0)
        return a;
    return glm::normalize(glm::slerp(a, ToQuat(values[s.key + 1]), s.fraction));
}

namespace {
AnimationCurve VectorCurve(std::string path, AnimatedProperty property,
                           const std::vector<VectorKey>& keys) {
    AnimationCurve c{std::move(path), property, {}, {}};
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
    AnimationCurve c{std::move(path), AnimatedProperty::Rotation, {}, {}};
    for (const RotationKey& k : keys) {
        c.times.push_back(k.time);
        c.values.push_back(ToVec4(FromEuler(k.eulerDegrees)));
    }
    curves.push_back(std::move(c));
    return *this;
}

}  // namespace horde
