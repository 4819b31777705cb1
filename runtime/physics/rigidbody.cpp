/*
 * Ties a Rigidbody component to the Bullet body that PhysicsWorld manages for it, reached through
 * m_link. Enabling adds the component to the world; disabling or destroying removes it. Setters
 * store their value first and forward it when a link exists, so settings made earlier are kept.
 * Getters prefer the live body and fall back to the stored velocity or the transform.
 */
#include "platform/rigidbody.h"

#include "platform/game_object.h"
#include "runtime/physics/physics_world.h"

#include <algorithm>

namespace ka {

KA_REGISTER_COMPONENT(Rigidbody)

using physics::FromBt;
using physics::ToBt;

namespace {

// Null covers both a missing record and a record without a body, so callers test once.
btRigidBody* BodyOf(const physics::Link<physics::WorldObject>& link) {
    return link.record ? link.record->Body() : nullptr;
}

} // namespace

Rigidbody::~Rigidbody() {
    // Find can yield null, so destruction also copes with a world that is already gone.
    if (m_link.record)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Require().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (m_link.record) PhysicsWorld::Require().RemoveRigidbody(*this);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

void Rigidbody::SetMass(float kg) {
    // Bullet treats mass 0 as a static body; the floor avoids that, so SetMass(0) stores 0.0001.
    m_mass = std::max(kg, 1e-4f);
    if (m_link.record) PhysicsWorld::Require().ApplyBodySettings(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    m_velocity = {};
    m_angularVelocity = {};
    if (m_link.record) PhysicsWorld::Require().ApplyBodySettings(*this);
}

void Rigidbody::SetUseGravity(bool on) {
    m_useGravity = on;
    if (m_link.record) PhysicsWorld::Require().ApplyBodySettings(*this);
}

void Rigidbody::SetDrag(float drag) {
    m_drag = std::max(drag, 0.0f);
    if (m_link.record) PhysicsWorld::Require().ApplyBodySettings(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    m_angularDrag = std::max(drag, 0.0f);
    if (m_link.record) PhysicsWorld::Require().ApplyBodySettings(*this);
}

Vector3 Rigidbody::Velocity() const {
    if (btRigidBody* b = BodyOf(m_link)) return FromBt(b->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    m_velocity = v;
    btRigidBody* b = BodyOf(m_link);
    // While kinematic, the value is stored but the live body is left alone.
    if (!b || m_isKinematic) return;
    b->setLinearVelocity(ToBt(v));
    b->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* b = BodyOf(m_link)) return FromBt(b->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    m_angularVelocity = w;
    btRigidBody* b = BodyOf(m_link);
    if (!b || m_isKinematic) return;
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
}

Vector3 Rigidbody::Position() const {
    if (btRigidBody* b = BodyOf(m_link)) {
        // The body's transform is the object's pose times the offset, so the inverse on the right
        // recovers the pose. Without rotation, a body at (0, 3, 0) with a shift of (0, 1, 0) gives
        // (0, 2, 0).
        btTransform w = b->getWorldTransform();
        if (m_link.record->hasOffset) w = w * m_link.record->offset.inverse();
        return FromBt(w.getOrigin());
    }
    return GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    if (btRigidBody* b = BodyOf(m_link)) return FromBt(b->getWorldTransform().getRotation());
    return GetTransform().Rotation();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (btRigidBody* b = BodyOf(m_link)) return FromBt(b->getCenterOfMassPosition());
    return GetTransform().Position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* b = BodyOf(m_link);
    if (!b || m_isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides force by mass, so the product cancels it: with mass 2, an acceleration of
        // 3 becomes a force of 6. VelocityChange does the same with an impulse.
        b->applyCentralForce(ToBt(force * m_mass));
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        b->applyCentralImpulse(ToBt(force * m_mass));
        break;
    }
    // Bullet does not integrate a sleeping body, so a push must also wake it.
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    btRigidBody* b = BodyOf(m_link);
    if (!b || m_isKinematic) return;
    // Bullet wants the point of application relative to the center of mass, in world axes.
    const btVector3 arm = ToBt(position) - b->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        b->applyForce(ToBt(force), arm);
        break;
    case ForceMode::Acceleration:
        b->applyForce(ToBt(force * m_mass), arm);
        break;
    case ForceMode::Impulse:
        b->applyImpulse(ToBt(force), arm);
        break;
    case ForceMode::VelocityChange:
        b->applyImpulse(ToBt(force * m_mass), arm);
        break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* b = BodyOf(m_link);
    if (!b || m_isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
        b->applyTorque(ToBt(torque));
        break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
        b->applyTorqueImpulse(ToBt(torque));
        break;
    }
    b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(m_link);
    // No body, or a kinematic one, counts as awake.
    return b && !m_isKinematic && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(m_link)) b->activate(true);
}

} // namespace ka
