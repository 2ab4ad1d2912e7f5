/*
 * Derives world values by walking the parent chain on each call; nothing is cached, so a change to
 * a parent shows in its children at once. Setters go the other way: they take a world value, undo
 * the parent's part and store the local one. Reparenting goes through the scene, with the world
 * values read before and written back after.
 */
#include "Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "Object.h"
#include "Scene.h"

namespace horde {
namespace {
// Component-wise division that leaves a component alone where the divisor is (almost) zero.
Vec3 SafeDiv(Vec3 a, Vec3 b) {
    // A flattened axis (scale 0) keeps its undivided value instead of becoming infinite or NaN.
    for (int i = 0; i < 3; ++i)
        if (std::abs(b[i]) > 1e-9f)
            a[i] /= b[i];
    return a;
}
}  // namespace

const std::vector<Transform*>& Transform::children() const {
    return object_->childTransforms_;
}

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < childCount() ? children()[static_cast<size_t>(i)] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "/a/b" both act as "a/b", and an empty path
        // returns this transform.
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // Going above a root gives null, which ends the loop and the search.
            t = t->parent_;
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* c : t->children())
            if (c->object_->name() == part) {
                // The first child with the name wins; a later namesake is not tried if the rest of
                // the path fails.
                next = c;
                break;
            }
        t = next;
    }
    return const_cast<Transform*>(t);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (parent && parent->IsChildOf(*this))
        return;  // would make a cycle
    // Read while the old parents still apply; after Reparent the same calls would walk the new
    // chain.
    const Vec3 p = position();
    const Quat r = rotation();
    const Vec3 s = lossyScale();
    object_->scene().Reparent(*object_, parent ? &parent->gameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        // World scale 2 under a parent of scale 4 becomes local 0.5.
        localScale = parent ? SafeDiv(s, parent->lossyScale()) : s;
    }
}

Vec3 Transform::position() const {
    if (!parent_)
        return localPosition;
    return parent_->TransformPoint(localPosition);
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Quat r = localRotation;
    // Each ancestor multiplies on the left, so the outermost rotation applies last.
    for (const Transform* t = parent_; t; t = t->parent_)
        r = t->localRotation * r;
    return r;
}

void Transform::TurnTowards(Vec3 direction, float share) {
    // Below a length of about 1e-6, normalizing would divide by almost zero.
    if (glm::length2(direction) < 1e-12f)
        return;
    const Quat look = LookRotation(glm::normalize(direction));
    SetRotation(glm::slerp(rotation(), look, std::clamp(share, 0.0f, 1.0f)));
}

void Transform::SetRotation(Quat world) {
    // Normalizing keeps rounding errors from building up over repeated sets.
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (const Transform* t = parent_; t; t = t->parent_)
        s *= t->localScale;
    return s;
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                 glm::scale(Mat4(1), localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    // Scale, then rotate, then move at each level, the same order as localToWorldMatrix.
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition + t->localRotation * (t->localScale * p);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes the outermost parent first. With a root at x 10 and scale 2, world x 14 becomes 4,
    // then 2.
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vec3 d = glm::inverse(localRotation) * (inParent - localPosition);
    return SafeDiv(d, localScale);
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    SetRotation(LookRotation(target - position(), up));
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other)
            return true;
    return false;
}

}  // namespace horde
