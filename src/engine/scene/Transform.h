#pragma once
// Position, rotation (degrees about z) and scale of an object relative to its parent.
#include "engine/core/Math.h"

namespace vz {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    /// World-space position, through every parent.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    /// The product of the scales up the chain (exact when no parent is rotated and scaled unevenly).
    Vec3 lossyScale() const;

    /// Maps a point from this transform's local space to world space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    GameObject& gameObject() const { return owner_; }
    const Transform* parent() const;

private:
    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

} // namespace vz
