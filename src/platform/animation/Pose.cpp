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
        size_t slot = 0;
        while (slot < targets_.size() &&
               !(blends_[slot].property == c.property && targets_[slot].get() == t))
            ++slot;
        if (slot == targets_.size()) {
            targets_.emplace_back(t);
            blends_.push_back(Blend{c.property, Read(*t, c.property)});
        }
        out.push_back(static_cast<int32_t>(slot));
    }
    return out;
}

Vec4 PoseBinding::SampleFor(const Blend& b, const AnimationCurve& c, float time) {
    const Vec4 v = c.Sample(time);
    if (b.property != AnimatedProperty::Rotation)
        return v;
    // q and -q are the same rotation; add them all on the rest value's side so they reinforce
    // instead of cancelling.
    return glm::dot(v, b.rest) < 0 ? -v : v;
}

bool PoseBinding::Put(size_t slot, AnimatedProperty property, Vec4 v) {
    Transform* t = targets_[slot].get();
    if (!t) {
        stale_ = true;
        return false;
    }
    switch (property) {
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
        Blend& b = blends_[static_cast<size_t>(curveSlots[i])];
        const Vec4 v = SampleFor(b, clip.curves[i], time);
        if (b.weight < 0) {
            b.weight = 0;
            b.sum = Vec4(0);
        }
        b.sum += weight * v;
        b.weight += weight;
    }
}

void PoseBinding::Apply(const AnimationClip& clip, const std::vector<int32_t>& curveSlots,
                        float time) {
    // A lone clip's rotations are written as sampled: with nothing to add them to, q and -q
    // give the same pose, so the rest value need not be read.
    const size_t n = std::min(clip.curves.size(), curveSlots.size());
    for (size_t i = 0; i < n; ++i)
        if (curveSlots[i] >= 0)
            Put(static_cast<size_t>(curveSlots[i]), clip.curves[i].property,
                clip.curves[i].Sample(time));
}

void PoseBinding::Write() {
    for (size_t slot = 0; slot < blends_.size(); ++slot) {
        Blend& b = blends_[slot];
        if (b.weight < 0)
            continue;
        const float w = b.weight;
        b.weight = -1;
        // Weights above 1 (set by hand) are normalised; below 1 the rest value fills in.
        Vec4 v = w > 1 ? b.sum / w : b.sum + (1 - w) * b.rest;
        if (b.property == AnimatedProperty::Rotation) {
            const float len2 = glm::dot(v, v);
            if (len2 <= 1e-12f) {  // no direction: the rotation stays as it was
                if (!targets_[slot])
                    stale_ = true;
                continue;
            }
            v /= std::sqrt(len2);
        }
        Put(slot, b.property, v);
    }
}

void PoseBinding::DropDeadSlots() {
    size_t kept = 0;
    for (size_t slot = 0; slot < targets_.size(); ++slot)
        if (targets_[slot]) {
            targets_[kept] = targets_[slot];
            blends_[kept] = blends_[slot];
            ++kept;
        }
    targets_.resize(kept);
    blends_.resize(kept);
    stale_ = false;
}

}  // namespace horde
