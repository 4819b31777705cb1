#pragma once
// Collision shapes on scene objects: box, sphere, capsule and the character
// controller's capsule. Without a Rigidbody on the same object a collider is
// static and follows its transform; with one it is part of that body.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/rigidbody.h"

namespace ka {

/// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents; ///< half the size along each axis
    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
};

/// The common part of every collider. Dimensions are in the object's local
/// units and follow its lossy scale. A disabled collider (or one on an
/// inactive object) is not in the physics world. Main thread only.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider&) = default;
    ~Collider() override;

    /// A trigger reports OnTriggerEnter and pushes nothing.
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool on);
    /// Shape centre in the object's local space.
    Vector3 Center() const { return m_center; }
    void SetCenter(const Vector3& c);

    /// The Rigidbody this collider belongs to, if any.
    Rigidbody* AttachedRigidbody() const;
    /// The point of the shape nearest to `point` (the point itself when inside),
    /// from the transform's current pose.
    Vector3 ClosestPoint(const Vector3& point) const;
    /// World-space box around the shape at the transform's current pose.
    Bounds GetBounds() const;

    void VisitFields(FieldVisitor& v) override {
        Field(v, "isTrigger", m_isTrigger);
        Field(v, "center", m_center);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Rebuilds the shape in the world after a dimension changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool m_isTrigger = false;
    Vector3 m_center;
    physics::Link<physics::WorldObject> m_link;
};

class BoxCollider final : public Collider {
    KA_COMPONENT(BoxCollider)
public:
    Vector3 Size() const { return m_size; }
    void SetSize(const Vector3& size);
    void VisitFields(FieldVisitor& v) override {
        Collider::VisitFields(v);
        Field(v, "size", m_size);
    }

private:
    Vector3 m_size = Vector3::One();
};

class SphereCollider final : public Collider {
    KA_COMPONENT(SphereCollider)
public:
    /// Scaled by the largest axis of the lossy scale.
    float Radius() const { return m_radius; }
    void SetRadius(float r);
    void VisitFields(FieldVisitor& v) override {
        Collider::VisitFields(v);
        Field(v, "radius", m_radius);
    }

private:
    float m_radius = 0.5f;
};

/// A capsule along one local axis; `height` includes both caps.
class CapsuleCollider final : public Collider {
    KA_COMPONENT(CapsuleCollider)
public:
    enum Axis : int32_t { kX = 0, kY = 1, kZ = 2 };
    float Radius() const { return m_radius; }
    void SetRadius(float r);
    float Height() const { return m_height; }
    void SetHeight(float h);
    int32_t Direction() const { return m_direction; }
    void SetDirection(int32_t axis);
    void VisitFields(FieldVisitor& v) override {
        Collider::VisitFields(v);
        Field(v, "radius", m_radius);
        Field(v, "height", m_height);
        Field(v, "direction", m_direction);
    }

private:
    float m_radius = 0.5f;
    float m_height = 2;
    int32_t m_direction = kY;
};

/// The upright capsule a walking character stands in. It follows its
/// transform like a static collider (never part of a Rigidbody) and is
/// switched on and off with SetEnabled.
class CharacterController final : public Collider {
    KA_COMPONENT(CharacterController)
public:
    float Radius() const { return m_radius; }
    void SetRadius(float r);
    float Height() const { return m_height; }
    void SetHeight(float h);
    void VisitFields(FieldVisitor& v) override {
        Collider::VisitFields(v);
        Field(v, "radius", m_radius);
        Field(v, "height", m_height);
        Field(v, "slopeLimit", slopeLimit);
        Field(v, "stepOffset", stepOffset);
        Field(v, "skinWidth", skinWidth);
    }

    // Walking settings, kept for content; nothing in the game walks yet.
    float slopeLimit = 45;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;

private:
    float m_radius = 0.5f;
    float m_height = 2;
};

} // namespace ka
