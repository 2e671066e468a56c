/*
 * Derives world values on each call from local ones by walking up the owner's parents, so moving a
 * parent needs no update of its children, and the cost grows with depth.
 */
#include "engine/scene/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"

namespace vz {

namespace {
// Turns about the z axis: (1, 0) by 90 degrees gives (0, 1), and z is kept.
Vec3 Rotate(Vec3 p, float degrees) {
    if (degrees == 0) {
        return p;
    }
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
} // namespace

const Transform* Transform::parent() const {
    const GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// The order is scale, rotate, move: (1, 0) with scale 2, rotation 90 and position (5, 0) becomes
// (2, 0), (0, 2), then (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vec3 inParent = Rotate(scaled, localRotation_) + localPosition_;
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost parent first.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 d = Rotate(inParent - localPosition_, -localRotation_);
    // A zero scale cannot be undone, so that axis yields 0.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    const Transform* p = parent();
    return localRotation_ + (p ? p->rotation() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    Vec3 s = p ? p->lossyScale() : Vec3{1, 1, 1};
    return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

} // namespace vz
