#pragma once
// Joints between two rigid bodies, as ragdolls use them: a cone-twist joint
// for shoulders, hips and the neck, a hinge for elbows and knees.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/rigidbody.h"

namespace ka {

namespace physics {
struct JointRecord;
}

/// Joins the Rigidbody on its own object to `connectedBody` (or to a fixed
/// point in the world when that is empty). The joint frame sits at `anchor`
/// (local to the object) and the bodies' relative pose when the joint comes
/// into the world is its rest pose. Angles in degrees. Main thread only.
class Joint : public Component {
public:
    Joint() = default;
    Joint(const Joint&) = default;
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    /// The twist axis (cone-twist) or hinge axis, local to the object.
    Vector3 axis = Vector3::Right();
    /// Lets the two bodies collide with each other.
    bool enableCollision = false;

    void VisitFields(FieldVisitor& v) override {
        Field(v, "connectedBody", connectedBody);
        Field(v, "anchor", anchor);
        Field(v, "axis", axis);
        Field(v, "enableCollision", enableCollision);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Rebuilds the joint after its fields changed while it was in the world.
    void Apply();

private:
    friend class PhysicsWorld;
    physics::Link<physics::JointRecord> m_link;
};

/// A ball joint with a twist range about `axis` and swing cones about
/// `swingAxis` (swing 1) and about the axis perpendicular to both (swing 2).
class CharacterJoint final : public Joint {
    KA_COMPONENT(CharacterJoint)
public:
    Vector3 swingAxis = Vector3::Up();
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    float swing1Limit = 40;
    float swing2Limit = 40;

    void VisitFields(FieldVisitor& v) override {
        Joint::VisitFields(v);
        Field(v, "swingAxis", swingAxis);
        Field(v, "lowTwistLimit", lowTwistLimit);
        Field(v, "highTwistLimit", highTwistLimit);
        Field(v, "swing1Limit", swing1Limit);
        Field(v, "swing2Limit", swing2Limit);
    }
};

/// Rotation about `axis` only, optionally within [minLimit, maxLimit].
class HingeJoint final : public Joint {
    KA_COMPONENT(HingeJoint)
public:
    bool useLimits = false;
    float minLimit = -90;
    float maxLimit = 90;

    void VisitFields(FieldVisitor& v) override {
        Joint::VisitFields(v);
        Field(v, "useLimits", useLimits);
        Field(v, "minLimit", minLimit);
        Field(v, "maxLimit", maxLimit);
    }
};

} // namespace ka
