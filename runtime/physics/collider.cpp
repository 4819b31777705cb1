/*
 * Connects collider components to the physics world. Enabling registers a collider, disabling or
 * destroying removes it, and the setters call ShapeChanged to have a registered one rebuilt. The
 * world sets and clears m_link.record, so on an unregistered collider the setters only store the
 * value. ClosestPoint and GetBounds work from the transform's current pose without asking the
 * world.
 */
#include "platform/collider.h"

#include "platform/game_object.h"
#include "runtime/physics/collider_shape.h"
#include "runtime/physics/physics_world.h"

#include <algorithm>

namespace ka {

KA_REGISTER_COMPONENT(BoxCollider)
KA_REGISTER_COMPONENT(SphereCollider)
KA_REGISTER_COMPONENT(CapsuleCollider)
KA_REGISTER_COMPONENT(CharacterController)

Collider::~Collider() {
    // Find may return null where Require would not do, since a component can be destroyed after
    // the world.
    if (m_link.record)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Require().AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_link.record) PhysicsWorld::Require().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    // Does nothing after an earlier OnDisable, which has already cleared the record.
    OnDisable();
}

void Collider::ShapeChanged() {
    if (m_link.record) PhysicsWorld::Require().RefreshCollider(*this);
}

void Collider::SetIsTrigger(bool on) {
    // Worth an early exit: a change of this flag takes the collider out of the world and adds it
    // again.
    if (m_isTrigger == on) return;
    m_isTrigger = on;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    m_center = c;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetComponent<Rigidbody>();
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
    const physics::WorldPose pose = physics::ComputeWorldPose(GetTransform());
    return physics::ClosestPoint(physics::DescribeCollider(*this, pose.scale), pose, point);
}

Bounds Collider::GetBounds() const {
    const physics::WorldPose pose = physics::ComputeWorldPose(GetTransform());
    return physics::WorldBounds(physics::DescribeCollider(*this, pose.scale), pose);
}

void BoxCollider::SetSize(const Vector3& size) {
    m_size = size;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    // A negative radius is stored as 0; DescribeCollider later raises it to its minimum size.
    m_radius = std::max(r, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    m_radius = std::max(r, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    m_height = std::max(h, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int32_t axis) {
    m_direction = std::clamp<int32_t>(axis, 0, 2);
    ShapeChanged();
}

void CharacterController::SetRadius(float r) {
    m_radius = std::max(r, 0.0f);
    ShapeChanged();
}

void CharacterController::SetHeight(float h) {
    m_height = std::max(h, 0.0f);
    ShapeChanged();
}

} // namespace ka
