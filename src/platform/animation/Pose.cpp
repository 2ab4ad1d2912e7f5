#include "Pose.h"

#include <algorithm>
#include <cmath>

namespace horde {
namespace {

Vec4 Read(const Transform& t, AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::Position:
            return Vec4(t.localPosition, 0);
        case AnimatedProperty::Scale:
            return Vec4(t.localScale, 0);
        case AnimatedProperty::Rotation:
            break;
    }
    const Quat q = t.localRotation;
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

std::vector<int32_t> PoseBinding::Bind(const AnimationClip& clip, Transform& root) {
    std::vector<int32_t> out;
    out.reserve(clip.curves.size());
    for (const AnimationCurve& c : clip.curves) {
        Transform* t = c.path.empty() ? &root : root.Find(c.path);
        // Find follows "..": a clip only ever drives its own object and what lies below it.
        if (!t || !t->IsChildOf(root) || c.values.empty()) {
            out.push_back(-1);
            continue;
        }
        auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) {
            return s.property == c.property && s.target.get() == t;
        });
        if (it == slots_.end()) {
            slots_.push_back(Slot{Ref<Transform>(t), c.property, Read(*t, c.property)});
            it = slots_.end() - 1;
        }
        out.push_back(static_cast<int32_t>(it - slots_.begin()));
    }
    return out;
}

Vec4 PoseBinding::SampleFor(const Slot& s, const AnimationCurve& c, float time) {
    const Vec4 v = c.Sample(time);
    if (s.property != AnimatedProperty::Rotation)
        return v;
    // q and -q are the same rotation; add them all on the rest value's side so they reinforce
    // instead of cancelling.
    return glm::dot(v, s.rest) < 0 ? -v : v;
}

bool PoseBinding::Put(const Slot& s, Vec4 v) {
    Transform* t = s.target.get();
    if (!t) {
        stale_ = true;
        return false;
    }
    switch (s.property) {
        case AnimatedProperty::Position:
            t->localPosition = Vec3(v);
            break;
        case AnimatedProperty::Scale:
            t->localScale = Vec3(v);
            break;
        case AnimatedProperty::Rotation:
            t->localRotation = Quat(v.w, v.x, v.y, v.z);
            break;
    }
    return true;
}

void PoseBinding::Accumulate(const AnimationClip& clip, const std::vector<int32_t>& curveSlots,
                             float time, float weight) {
    const size_t n = std::min(clip.curves.size(), curveSlots.size());
    for (size_t i = 0; i < n; ++i) {
        if (curveSlots[i] < 0)
            continue;
        Slot& s = slots_[static_cast<size_t>(curveSlots[i])];
        const Vec4 v = SampleFor(s, clip.curves[i], time);
        if (s.weight < 0) {
            s.weight = 0;
            s.sum = Vec4(0);
        }
        s.sum += weight * v;
        s.weight += weight;
    }
}

void PoseBinding::Apply(const AnimationClip& clip, const std::vector<int32_t>& curveSlots,
                        float time) {
    const size_t n = std::min(clip.curves.size(), curveSlots.size());
    for (size_t i = 0; i < n; ++i)
        if (curveSlots[i] >= 0) {
            const Slot& s = slots_[static_cast<size_t>(curveSlots[i])];
            Put(s, SampleFor(s, clip.curves[i], time));
        }
}

void PoseBinding::Write() {
    for (Slot& s : slots_) {
        if (s.weight < 0)
            continue;
        const float w = s.weight;
        s.weight = -1;
        // Weights above 1 (set by hand) are normalised; below 1 the rest value fills in.
        Vec4 v = w > 1 ? s.sum / w : s.sum + (1 - w) * s.rest;
        if (s.property == AnimatedProperty::Rotation) {
            const float len2 = glm::dot(v, v);
            if (len2 <= 1e-12f) {  // no direction: the rotation stays as it was
                if (!s.target)
                    stale_ = true;
                continue;
            }
            v /= std::sqrt(len2);
        }
        Put(s, v);
    }
}

void PoseBinding::DropDeadSlots() {
    std::erase_if(slots_, [](const Slot& s) { return !s.target; });
    stale_ = false;
}

}  // namespace horde
