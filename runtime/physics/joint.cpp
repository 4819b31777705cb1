/*
 * Registers joints with the physics world while they are enabled; the link record shows whether
 * one is registered.
 */
#include "platform/joint.h"

#include "runtime/physics/physics_world.h"

namespace ka {

KA_REGISTER_COMPONENT(CharacterJoint)
KA_REGISTER_COMPONENT(HingeJoint)

Joint::~Joint() {
    if (m_link.record)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(*this);
}

void Joint::OnEnable() {
    PhysicsWorld::Require().AddJoint(*this);
}

void Joint::OnDisable() {
    if (m_link.record) PhysicsWorld::Require().RemoveJoint(*this);
}

void Joint::OnDestroy() {
    OnDisable();
}

// Removing and adding drops the constraint, so it is later rebuilt from the current fields.
void Joint::Apply() {
    if (!m_link.record) return;
    PhysicsWorld& w = PhysicsWorld::Require();
    w.RemoveJoint(*this);
    w.AddJoint(*this);
}

} // namespace ka
