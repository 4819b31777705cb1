/*
 * Mirrors the scene's rigidbodies, colliders and joints into a Bullet world and carries poses both
 * ways around each fixed step. Registering a component makes or extends a record that owns the
 * Bullet object, and the component's link points back to that record. A step copies transforms in,
 * builds waiting joints, simulates in substeps while collecting contacts, copies dynamic bodies
 * out, then delivers the contacts. Raycasts run the same inward copy first, so they see moves made
 * since the last step. Records are sorted parents first, because a child's local pose is worked
 * out from its parent's new one.
 */
#include "runtime/physics/physics_world.h"

#include "runtime/engine_core.h"

#include "runtime/physics/collider_shape.h"
#include "runtime/physics/pair_dispatcher.h"
#include "runtime/scene_graph.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ka {

using physics::FromBt;
using physics::JointRecord;
using physics::ToBt;
using physics::WorldObject;
using physics::WorldPose;

namespace {

// Walks up to the root and counts the steps. A root is its own root at depth 0, and its grandchild
// gets depth 2. SortParentsFirst builds its keys from this pair.
physics::TreePlace PlaceOf(const Transform& t) {
    physics::TreePlace place{&t, 0};
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        place = {p, place.depth + 1};
    return place;
}

// Tells a real move from rounding noise. The position tolerance grows with distance from the
// origin, as float error does: at (100, 0, 0) it is about 0.0101 units, at the origin 0.0001.
bool Moved(const WorldObject& o, const WorldPose& pose) {
    const float tolerance = 1e-4f * (1.0f + std::fabs(pose.position.x) +
                                     std::fabs(pose.position.y) + std::fabs(pose.position.z));
    if ((pose.position - o.lastPosition).SqrMagnitude() > tolerance * tolerance) return true;
    // The absolute value matters because q and -q are the same rotation. The limit lets through
    // turns above roughly 0.16 degrees.
    return std::fabs(Quaternion::Dot(pose.rotation, o.lastRotation)) < 1.0f - 1e-6f;
}

bool SameScale(const Vector3& a, const Vector3& b) {
    auto near = [](float x, float y) {
        return std::fabs(x - y) <= 1e-4f * std::max(std::fabs(x), std::fabs(y));
    };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

// Unity-style drag, v /= 1 + drag·dt each step, as Bullet's damping, which
// scales v by (1 - d)^dt.
float DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag·dt) for d. With drag 1 and dt 0.02, d is about 0.63, and
    // 0.37^0.02 gives back 1 / 1.02. Since the exponent is time, four substeps of dt / 4 multiply
    // to the same loss as one full step.
    return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

bool IsCharacter(const Collider& c) {
    return dynamic_cast<const CharacterController*>(&c) != nullptr;
}

/// Changes whenever the transform or one of its ancestors is set or
/// re-parented: each one's change count, mixed with where it is.
uint64_t ChainStamp(const Transform& t) {
    uint64_t h = 0x9e3779b97f4a7c15u;
    for (const Transform* a = &t; a; a = a->Parent()) {
        h ^= a->Version() + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
        // The address is mixed in beside the count so that swapping one parent for another with an
        // equal count still changes the stamp.
        h ^= reinterpret_cast<uintptr_t>(a) + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
    }
    return h == 0 ? 1 : h; // 0: never stamped
}

btTransform PoseTransform(const WorldPose& pose) {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

/// Bullet threads a free list through its contact pools when the world is
/// made, touching every page: its default 4,096 slots each cost a start-up
/// about 3 ms of page faults. A level needs a few hundred; past the pool a
/// contact is allocated on the heap, with the same outcome.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

} // namespace

PhysicsWorld::PhysicsWorld()
    : m_config(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      m_dispatcher(std::make_unique<physics::Dispatcher>(m_config.get(), *this)),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<physics::SteppedWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                      m_solver.get(), m_config.get())) {
    m_layerMatrix.fill(0xffffffffu);
    m_world->setGravity(ToBt(m_gravity));
    // The last argument asks for the call after each substep rather than before it. The `this`
    // given here is what AfterSubstep reads back from the world's user info.
    m_world->setInternalTickCallback(&PhysicsWorld::AfterSubstep, this, false);
}

// Joints go before bodies, because a constraint holds references to the bodies it joins. Every
// component's link is cleared on the way, so a component that outlives the world does not keep a
// pointer to a freed record.
PhysicsWorld::~PhysicsWorld() {
    for (auto& j : m_joints) {
        if (j->constraint) m_world->removeConstraint(j->constraint.get());
        j->joint->m_link.record = nullptr;
    }
    m_joints.clear();
    for (auto& o : m_objects) {
        Extract(*o);
        if (o->kind == WorldObject::Kind::Body) o->rigidbody->m_link.record = nullptr;
        for (Collider* c : o->colliders)
            c->m_link.record = nullptr;
    }
    m_objects.clear();
}

// Returns null when no engine is current. Require skips that check, so its callers must already
// know that both the engine and its physics world exist.
PhysicsWorld* PhysicsWorld::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return EngineCore::Get().physics;
}

PhysicsWorld& PhysicsWorld::Require() {
    return *EngineCore::Get().physics;
}

// ---- registration -----------------------------------------------------------

WorldObject& PhysicsWorld::NewObject(WorldObject::Kind kind, GameObject& go) {
    auto o = std::make_unique<WorldObject>();
    o->id = m_nextId++;
    o->kind = kind;
    o->gameObject = &go;
    const Transform& t = go.GetTransform();
    o->place = PlaceOf(t);
    o->layer = go.Layer();
    m_objects.push_back(std::move(o));
    m_orderDirty = true;
    return *m_objects.back();
}

void PhysicsWorld::DestroyObject(WorldObject& o) {
    // Constraints must leave the world before the body they refer to is freed. The caller has to
    // clear or redirect component links to this record, because none are touched here and the
    // reference is dead on return.
    TearDownJoints(o);
    Extract(o);
    auto it = std::find_if(m_objects.begin(), m_objects.end(),
                           [&](const auto& p) { return p.get() == &o; });
    if (it != m_objects.end()) m_objects.erase(it);
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    if (rb.m_link.record) return;
    GameObject& go = rb.GetGameObject();
    WorldObject& o = NewObject(WorldObject::Kind::Body, go);
    o.rigidbody = &rb;
    o.kinematic = rb.m_isKinematic;
    // Linked before Build and Encode run, since Encode finds a riding trigger's owner through this
    // pointer.
    rb.m_link.record = &o;
    // Solid colliders that were static until now become the body's shape;
    // triggers ride on the body.
    std::vector<WorldObject*> pendingEncode;
    for (Collider* c : go.GetComponents<Collider>()) {
        WorldObject* co = c->m_link.record;
        if (!co) continue;
        // A trigger keeps its own record and only learns which body it rides on. A solid
        // collider's static record is destroyed and the collider joins the body's list, while a
        // character controller stays separate.
        if (co->kind == WorldObject::Kind::Trigger) {
            co->rigidbody = &rb;
            pendingEncode.push_back(co);
        } else if (!co->character) {
            DestroyObject(*co);
            c->m_link.record = &o;
            o.colliders.push_back(c);
        }
    }
    Build(o, physics::ComputeWorldPose(go.GetTransform()));
    for (WorldObject* co : pendingEncode)
        Encode(*co);
    btRigidBody* body = o.Body();
    // Velocities can be set only now, because Build is what creates the Bullet body. A kinematic
    // body starts at rest whatever the component holds.
    body->setLinearVelocity(o.kinematic ? btVector3(0, 0, 0) : ToBt(rb.m_velocity));
    body->setAngularVelocity(o.kinematic ? btVector3(0, 0, 0) : ToBt(rb.m_angularVelocity));
    // Joints that were waiting for this body get another try.
    m_jointsPending = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    WorldObject* o = rb.m_link.record;
    if (!o) return;
    // The component takes over the current velocities, so adding the same rigidbody again resumes
    // with them through AddRigidbody.
    rb.m_velocity = FromBt(o->Body()->getLinearVelocity());
    rb.m_angularVelocity = FromBt(o->Body()->getAngularVelocity());
    // The list is moved out because DestroyObject frees the record. All links are then cleared, or
    // AddCollider below would return at once for the colliders and would still find a body on the
    // object.
    std::vector<Collider*> colliders = std::move(o->colliders);
    rb.m_link.record = nullptr;
    for (Collider* c : colliders)
        c->m_link.record = nullptr;
    DestroyObject(*o);
    // What still points at this rigidbody now is the triggers that rode on it. They keep their
    // records and lose only the owner.
    for (auto& other : m_objects)
        if (other->rigidbody == &rb) {
            other->rigidbody = nullptr;
            Encode(*other);
        }
    // Its colliders stay in the world as static ones.
    for (Collider* c : colliders)
        AddCollider(*c);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& rb) {
    WorldObject* o = rb.m_link.record;
    if (!o) return;
    const bool wasKinematic = o->kinematic;
    // The record's copy has to change before ApplySettings, which picks its branch from it; the
    // old value is kept to detect the switch.
    o->kinematic = rb.m_isKinematic;
    ApplySettings(*o);
    if (wasKinematic != o->kinematic) {
        // Either way the body starts from rest where it is; a kinematic body
        // carries the velocity of its last animated move otherwise.
        btRigidBody* body = o->Body();
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->clearForces();
        body->setInterpolationWorldTransform(body->getWorldTransform());
        o->preStepVelocity = {};
    }
}

// Chooses between three homes: a solid collider joins a registered body on the same object, a
// trigger gets a record of its own, and anything else becomes a static record. A character
// controller takes the static path even beside a rigidbody, with a flag that changes its filtering
// and sleeping.
void PhysicsWorld::AddCollider(Collider& c) {
    if (c.m_link.record) return;
    GameObject& go = c.GetGameObject();
    const bool character = IsCharacter(c);
    Rigidbody* rb = go.GetComponent<Rigidbody>();
    WorldObject* body = rb ? rb->m_link.record : nullptr;
    if (body && !c.IsTrigger() && !character) {
        body->colliders.push_back(&c);
        c.m_link.record = body;
        Build(*body, physics::ComputeWorldPose(go.GetTransform()));
        return;
    }
    const bool trigger = c.IsTrigger() && !character;
    WorldObject& o =
        NewObject(trigger ? WorldObject::Kind::Trigger : WorldObject::Kind::Static, go);
    o.character = character;
    // A trigger added before its body is registered gets null here, and AddRigidbody fills the
    // pointer in later.
    o.rigidbody = trigger && body ? rb : nullptr;
    o.colliders.push_back(&c);
    c.m_link.record = &o;
    Build(o, physics::ComputeWorldPose(go.GetTransform()));
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    WorldObject* o = c.m_link.record;
    if (!o) return;
    c.m_link.record = nullptr;
    // A body outlives its last collider: Build then gives it an empty shape and it goes on moving.
    // For the other kinds the record exists for this one collider and goes with it.
    if (o->kind == WorldObject::Kind::Body) {
        std::erase(o->colliders, &c);
        Build(*o, physics::ComputeWorldPose(o->gameObject->GetTransform()));
    } else {
        DestroyObject(*o);
    }
}

void PhysicsWorld::RefreshCollider(Collider& c) {
    WorldObject* o = c.m_link.record;
    if (!o) return;
    const bool wantsTrigger = c.IsTrigger() && !IsCharacter(c);
    const bool isTrigger = o->kind == WorldObject::Kind::Trigger;
    // Trigger and solid colliders live in different kinds of record, and a kind is fixed at
    // creation, so a changed trigger flag means registering again. Other changes need only a new
    // shape.
    if (wantsTrigger != isTrigger) {
        RemoveCollider(c);
        AddCollider(c);
        return;
    }
    Build(*o, physics::ComputeWorldPose(o->gameObject->GetTransform()));
}

void PhysicsWorld::AddJoint(Joint& j) {
    if (j.m_link.record) return;
    auto r = std::make_unique<JointRecord>();
    r->joint = &j;
    j.m_link.record = r.get();
    m_joints.push_back(std::move(r));
    // Built at the next step, so that fields set right after AddComponent count.
    m_jointsPending = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    JointRecord* r = j.m_link.record;
    if (!r) return;
    // The world holds a bare pointer to the constraint and the record owns it, so it must be taken
    // out before the record is erased.
    if (r->constraint) m_world->removeConstraint(r->constraint.get());
    j.m_link.record = nullptr;
    std::erase_if(m_joints, [&](const auto& p) { return p.get() == r; });
}

// ---- Bullet objects -----------------------------------------------------------

btTransform PhysicsWorld::ShapeTransform(const WorldObject& o, const WorldPose& pose) const {
    const btTransform t = PoseTransform(pose);
    // The Bullet object sits at the shape's centre, not at the transform's origin. With a centre
    // of (0, 1, 0) and an unrotated object at (5, 0, 0), it sits at (5, 1, 0). SyncOut applies the
    // inverse.
    return o.hasOffset ? t * o.offset : t;
}

// Rebuilds the shape from the current colliders and scale, and creates the Bullet object on the
// first call. Later calls reuse that object, so velocity and joint references survive. It leaves
// the world for the change and comes back at the end, so its pairs and bounds are made afresh.
void PhysicsWorld::Build(WorldObject& o, const WorldPose& pose) {
    Extract(o);
    o.scale = pose.scale;
    o.childShapes.clear();
    physics::PooledShape shape;
    o.offset = btTransform::getIdentity();
    // With a single collider the centre becomes the object's offset, so the body turns about the
    // collider's centre. With several, the centres go into the compound's children, the offset
    // stays zero and the body turns about the transform's origin.
    if (o.colliders.size() == 1) {
        const auto g = physics::DescribeCollider(*o.colliders[0], pose.scale);
        shape = physics::BuildShape(g, m_shapes);
        o.offset.setOrigin(ToBt(g.center));
    } else if (o.colliders.size() > 1) {
        auto compound = m_shapes.Create<btCompoundShape>(false);
        for (Collider* c : o.colliders) {
            const auto g = physics::DescribeCollider(*c, pose.scale);
            // The compound stores bare pointers to its children, so the record has to keep them
            // alive. They are added in the order of o.colliders, so a child index leads back to
            // its collider.
            o.childShapes.push_back(physics::BuildShape(g, m_shapes));
            static_cast<btCompoundShape&>(*compound).addChildShape(
                btTransform(btQuaternion::getIdentity(), ToBt(g.center)),
                o.childShapes.back().get());
        }
        shape = std::move(compound);
    } else {
        shape = m_shapes.Create<btEmptyShape>();
    }
    o.hasOffset = o.offset.getOrigin().length2() > 0;

    const btTransform world = ShapeTransform(o, pose);
    if (!o.object) {
        if (o.kind == WorldObject::Kind::Body) {
            btRigidBody::btRigidBodyConstructionInfo info(o.rigidbody->m_mass, nullptr,
                                                          shape.get());
            info.m_startWorldTransform = world;
            o.object = m_pool.Create<btRigidBody>(info);
        } else {
            o.object = m_pool.Create<btCollisionObject>();
        }
        o.object->setUserPointer(&o);
    }
    o.object->setCollisionShape(shape.get());
    o.object->setWorldTransform(world);
    // Matching the two transforms keeps a kinematic body from gaining speed out of the rebuild,
    // because Bullet derives its velocity from the gap between them.
    o.object->setInterpolationWorldTransform(world);
    // The previous shape is let go only after the object points at the new one.
    o.shape = std::move(shape);
    // The remembered pose is the transform's own, without the offset, so that Moved compares like
    // with like.
    o.lastPosition = pose.position;
    o.lastRotation = pose.rotation;
    ApplySettings(o);
    Insert(o);
}

void PhysicsWorld::Encode(WorldObject& o) {
    o.Encode();
    // The second user index carries the id of the body an object belongs to: a body names itself
    // and a trigger names the body it rides on. For an object with no such body it is not set
    // here.
    const WorldObject* owner = o.kind == WorldObject::Kind::Body ? &o
                               : o.rigidbody                     ? o.rigidbody->m_link.record
                                                                 : nullptr;
    if (owner) o.object->setUserIndex2(static_cast<int>(owner->id));
}

void PhysicsWorld::ApplySettings(WorldObject& o) {
    Encode(o);
    btCollisionObject& obj = *o.object;
    // The bits that mark the kind are cleared and set anew below; other flags are kept.
    int flags = obj.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    switch (o.kind) {
    case WorldObject::Kind::Static:
        obj.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        // Force is needed because the ordinary setter will not leave DISABLE_DEACTIVATION. A
        // static object can sleep, but a character has to stay awake to be tested against resting
        // bodies.
        obj.forceActivationState(o.character ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        return;
    case WorldObject::Kind::Trigger:
        // Always awake, so that it meets resting bodies too.
        obj.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
        obj.forceActivationState(DISABLE_DEACTIVATION);
        return;
    case WorldObject::Kind::Body:
        break;
    }
    btRigidBody& body = *o.Body();
    const Rigidbody& rb = *o.rigidbody;
    const float dt = Time::FixedDeltaTime();
    body.setDamping(DampingFor(rb.m_drag, dt), DampingFor(rb.m_angularDrag, dt));
    if (o.kinematic) {
        // A zero mass marks the body static; the flags set after undo that,
        // or a body switched back to dynamic would never be integrated.
        body.setMassProps(0, btVector3(0, 0, 0));
        obj.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setGravity(btVector3(0, 0, 0));
        obj.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        const float mass = rb.m_mass;
        // An empty shape has no usable inertia, so a body without colliders borrows that of a
        // sphere of radius 0.5. With mass 5 this is 0.4 · 5 · 0.25 = 0.5 about each axis.
        if (o.colliders.empty())
            btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
        else
            o.shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        obj.setCollisionFlags(flags);
        // The flag keeps the world's own gravity from being handed to a body that opted out.
        body.setFlags(rb.m_useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                      : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.m_useGravity ? ToBt(m_gravity) : btVector3(0, 0, 0));
        // Wakes a body that was kinematic or asleep, so that new settings take effect at once.
        if (obj.getActivationState() == DISABLE_DEACTIVATION ||
            obj.getActivationState() == ISLAND_SLEEPING)
            obj.forceActivationState(ACTIVE_TAG);
        obj.setDeactivationTime(0);
        // Fast, small bodies (projectiles) sweep instead of tunnelling.
        btVector3 lo, hi;
        o.shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // The thinnest side sets the sweep. At 0.2 units, a body moving more than 0.1 in one
        // substep is swept with a sphere of radius 0.08, which is narrower than the body itself.
        const float smallest = std::min({size.x(), size.y(), size.z()});
        if (!o.colliders.empty() && smallest > 0) {
            body.setCcdMotionThreshold(smallest * 0.5f);
            body.setCcdSweptSphereRadius(smallest * 0.4f);
        }
    }
    // Setting the mass changes only the local inertia; the world-space tensor used by the solver
    // has to be recomputed from it and the present rotation.
    body.updateInertiaTensor();
}

void PhysicsWorld::Insert(WorldObject& o) {
    // Having a broadphase handle is the test for being in the world. Insert and Extract both rely
    // on it, so calling either twice does nothing more.
    if (o.object->getBroadphaseHandle()) return;
    const bool isStatic = o.kind == WorldObject::Kind::Static && !o.character;
    // Static colliders never pair with each other; everything else is
    // sorted out per pair by Meets.
    const int group = isStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
    // A pair needs each side's group in the other's mask. Clearing the static bit rules out static
    // against static, while characters sit in the default group and so still meet the level.
    const int mask = isStatic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                              : btBroadphaseProxy::AllFilter;
    if (btRigidBody* body = o.Body()) {
        // addRigidBody would reset gravity from the world; keep ours.
        const btVector3 g = body->getGravity();
        m_world->addRigidBody(body, group, mask);
        body->setGravity(g);
    } else {
        m_world->addCollisionObject(o.object.get(), group, mask);
    }
}

void PhysicsWorld::Extract(WorldObject& o) {
    if (!o.object || !o.object->getBroadphaseHandle()) return;
    if (btRigidBody* body = o.Body())
        m_world->removeRigidBody(body);
    else
        m_world->removeCollisionObject(o.object.get());
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    m_gravity = g;
    m_world->setGravity(ToBt(g));
    // Bullet passes new world gravity only to active bodies. This loop also reaches sleeping ones
    // and wakes them, or they would go on resting under the old pull.
    for (auto& o : m_objects)
        if (o->Dynamic() && o->rigidbody->m_useGravity) {
            o->Body()->setGravity(ToBt(g));
            o->Body()->activate(true);
        }
}

// ---- joints -------------------------------------------------------------------

void PhysicsWorld::TearDownJoints(const WorldObject& o) {
    if (o.kind != WorldObject::Kind::Body) return;
    const btRigidBody* body = o.Body();
    for (auto& j : m_joints) {
        if (!j->constraint) continue;
        if (&j->constraint->getRigidBodyA() == body || &j->constraint->getRigidBodyB() == body) {
            m_world->removeConstraint(j->constraint.get());
            j->constraint.reset();
            m_jointsPending = true;
        }
    }
}

void PhysicsWorld::BuildPendingJoints() {
    if (!m_jointsPending) return;
    // Cleared before the loop, because BuildJoint sets it again for a joint whose bodies are not
    // registered yet.
    m_jointsPending = false;
    for (auto& j : m_joints)
        if (!j->constraint) BuildJoint(*j);
}

void PhysicsWorld::BuildJoint(JointRecord& r) {
    Joint& joint = *r.joint;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    WorldObject* a = own ? own->m_link.record : nullptr;
    Rigidbody* other = joint.connectedBody.Get();
    WorldObject* b = other ? other->m_link.record : nullptr;
    // Waiting differs from the two returns below: those leave the flag alone, so such a joint is
    // tried again only when something else sets it.
    if (!a || (other && !b)) {
        m_jointsPending = true; // waits for its bodies
        return;
    }
    // A joint whose connected body is gone stays off rather than pinning
    // its body to the world.
    if (!other && r.hadConnectedBody) return;
    // This also covers a joint that names its own body, which has nothing to hold together.
    if (a == b) return;
    r.hadConnectedBody = other != nullptr;

    const Transform& t = joint.GetTransform();
    const WorldPose pose = physics::ComputeWorldPose(t);
    const Vector3 origin = t.TransformPoint(joint.anchor);
    // Builds a right-handed frame that keeps x exactly and takes from the hint only the part at
    // right angles to it. With x = (1, 0, 0) and hint (1, 1, 0), z becomes (0, 1, 0) and y becomes
    // (0, 0, -1).
    auto frameFrom = [](Vector3 x, Vector3 hint) {
        x = x.Normalized();
        // A normalised axis has length 1, so a shorter result means that there was no direction to
        // use.
        if (x.SqrMagnitude() < 0.5f) x = Vector3::Right();
        Vector3 z = hint - x * Vector3::Dot(hint, x);
        // A hint parallel to x leaves nothing for z, so any perpendicular will do. Up is crossed
        // in unless x is itself nearly vertical, where that product would vanish.
        if (z.SqrMagnitude() < 1e-6f) {
            z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::Up() : Vector3::Right());
        }
        z = z.Normalized();
        const Vector3 y = Vector3::Cross(z, x);
        // The constructor takes rows, so listing the components this way puts the three axes in
        // the columns.
        return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    };
    btRigidBody& bodyA = *a->Body();
    std::unique_ptr<btTypedConstraint> c;
    if (auto* cj = dynamic_cast<CharacterJoint*>(&joint)) {
        // Twist about X, swing 1 about Z, swing 2 about Y of the joint frame.
        btTransform frame(frameFrom(pose.rotation * cj->axis, pose.rotation * cj->swingAxis),
                          ToBt(origin));
        const float low = cj->lowTwistLimit * kDeg2Rad, high = cj->highTwistLimit * kDeg2Rad;
        // Bullet's twist range is symmetric: centre it by turning A's frame.
        btTransform frameA = frame;
        // For limits of -20 and 70 degrees, A's frame is turned by 25 and the span set below is 45
        // to either side. B keeps the unturned frame.
        frameA.setBasis(frame.getBasis() *
                        btMatrix3x3(btQuaternion(btVector3(1, 0, 0), (low + high) * 0.5f)));
        // Frames are made relative to the Bullet bodies rather than the transforms, since a body
        // with an offset sits at its collider's centre.
        const btTransform inA = bodyA.getWorldTransform().inverse() * frameA;
        std::unique_ptr<btConeTwistConstraint> cone;
        if (b)
            cone = std::make_unique<btConeTwistConstraint>(
                bodyA, *b->Body(), inA, b->Body()->getWorldTransform().inverse() * frame);
        else
            cone = std::make_unique<btConeTwistConstraint>(bodyA, inA);
        // Negative swing limits, or a high twist below the low one, become zero, which locks that
        // direction.
        cone->setLimit(std::max(cj->swing1Limit, 0.0f) * kDeg2Rad,
                       std::max(cj->swing2Limit, 0.0f) * kDeg2Rad,
                       std::max(high - low, 0.0f) * 0.5f);
        c = std::move(cone);
    } else if (auto* hj = dynamic_cast<HingeJoint*>(&joint)) {
        // Bullet hinges turn about Z of their frame.
        const Vector3 axis = (pose.rotation * hj->axis).Normalized();
        // Passing the axis as its own hint leads to the fallback for z, as only the turning axis
        // matters here.
        const btMatrix3x3 basis = frameFrom(axis, axis); // X = axis
        // A quarter turn about Y carries local Z onto the old X, so the new frame's Z is the hinge
        // axis.
        const btMatrix3x3 zAxis = basis * btMatrix3x3(btQuaternion(btVector3(0, 1, 0), kPi / 2));
        const btTransform frame(zAxis, ToBt(origin));
        const btTransform inA = bodyA.getWorldTransform().inverse() * frame;
        std::unique_ptr<btHingeConstraint> hinge;
        if (b)
            hinge = std::make_unique<btHingeConstraint>(
                bodyA, *b->Body(), inA, b->Body()->getWorldTransform().inverse() * frame);
        else
            hinge = std::make_unique<btHingeConstraint>(bodyA, inA);
        // With limits off, the hinge is left as constructed and turns freely.
        if (hj->useLimits) hinge->setLimit(hj->minLimit * kDeg2Rad, hj->maxLimit * kDeg2Rad);
        c = std::move(hinge);
    } else {
        return;
    }
    // Bullet's argument asks whether to disable collision between the linked bodies, hence the
    // negation.
    m_world->addConstraint(c.get(), !joint.enableCollision);
    r.constraint = std::move(c);
}

// ---- stepping -----------------------------------------------------------------

void PhysicsWorld::SortParentsFirst() {
    if (!m_orderDirty) return;
    m_orderDirty = false;
    // A tree goes where its oldest object went; within it, by depth, then
    // by age, as a stable sort by depth alone would order them.
    std::unordered_map<const Transform*, uint32_t> oldest;
    oldest.reserve(m_objects.size());
    for (const auto& o : m_objects) {
        auto [it, added] = oldest.try_emplace(o->place.root, o->id);
        if (!added) it->second = std::min(it->second, o->id);
    }
    std::vector<std::pair<std::array<uint32_t, 3>, std::unique_ptr<WorldObject>>> keyed;
    keyed.reserve(m_objects.size());
    for (auto& o : m_objects) {
        const std::array<uint32_t, 3> key{oldest[o->place.root],
                                          static_cast<uint32_t>(o->place.depth), o->id};
        // Ownership moves into the keyed list and back again; the records themselves stay put, so
        // component links and Bullet user pointers remain valid.
        keyed.emplace_back(key, std::move(o));
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        m_objects[i] = std::move(keyed[i].second);
}

// Copies transform poses into Bullet and returns whether it wrote any, which tells Raycast to
// refresh the bounds. Only the fixed step captures velocities, so a raycast does not overwrite the
// ones taken before the step.
bool PhysicsWorld::SyncIn(bool captureVelocities) {
    SortParentsFirst();
    bool moved = false;
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        WorldObject& o = *m_objects[i];
        const Transform& t = o.gameObject->GetTransform();
        if (o.gameObject->Layer() != o.layer) {
            o.layer = o.gameObject->Layer();
            Encode(o);
            if (btRigidBody* body = o.Body()) body->activate(true);
        }
        const uint64_t stamp = ChainStamp(t);
        if (o.Dynamic() && stamp == o.stamp) {
            // Nothing on its way up the tree changed since the body's pose
            // was last written there or taken: it is where the body is.
            if (captureVelocities) o.preStepVelocity = FromBt(o.Body()->getLinearVelocity());
            continue;
        }
        o.stamp = stamp;
        physics::TreePlace place;
        const WorldPose pose = physics::ComputeWorldPose(t, place);
        if (place != o.place) {
            o.place = place;
            // The new order is applied at the next call, since sorting now would disturb the
            // running loop.
            m_orderDirty = true;
        }
        // Scale is baked into the shapes, so a change means a rebuild. A body with no colliders
        // has nothing to rebuild.
        if (!SameScale(pose.scale, o.scale) && !o.colliders.empty()) {
            Build(o, pose); // takes the pose too
            moved = true;
            continue;
        }
        if (o.Dynamic()) {
            btRigidBody& body = *o.Body();
            // A changed stamp may still give the same world pose, for example when a transform is
            // set to its current value. Such a body is neither moved nor woken.
            if (Moved(o, pose)) {
                // Moved by game code: the body jumps there.
                const btTransform w = ShapeTransform(o, pose);
                body.setWorldTransform(w);
                body.setInterpolationWorldTransform(w);
                body.activate(true);
                o.lastPosition = pose.position;
                o.lastRotation = pose.rotation;
                moved = true;
            }
            if (captureVelocities) o.preStepVelocity = FromBt(body.getLinearVelocity());
        } else if (o.kind == WorldObject::Kind::Body || Moved(o, pose)) {
            // Only the world transform is written, not the interpolation one: for a kinematic
            // body, Bullet turns that gap into the velocity with which it pushes others. Kinematic
            // bodies are written even when still, while statics and triggers are written only
            // after a move.
            o.object->setWorldTransform(ShapeTransform(o, pose));
            o.lastPosition = pose.position;
            o.lastRotation = pose.rotation;
            moved = true;
        }
    }
    return moved;
}

void PhysicsWorld::SyncOut() {
    for (auto& po : m_objects) {
        WorldObject& o = *po;
        if (!o.Dynamic()) continue;
        const btRigidBody& body = *o.Body();
        if (!body.isActive()) continue; // asleep: where we left it
        btTransform w = body.getWorldTransform();
        // Undoes ShapeTransform, going from the shape's centre back to the transform's pose.
        if (o.hasOffset) w = w * o.offset.inverse();
        const Vector3 p = FromBt(w.getOrigin());
        const Quaternion r = FromBt(w.getRotation()).Normalized();
        Transform& t = o.gameObject->GetTransform();
        if (const Transform* parent = t.Parent()) {
            // The parent may itself be a body moved in this loop. It has to be written first, or
            // this local position would be measured from its old place.
            t.SetLocalPosition(parent->InverseTransformPoint(p));
            t.SetLocalRotation(physics::ComputeWorldRotation(*parent).Inverse() * r);
        } else {
            t.SetLocalPosition(p);
            t.SetLocalRotation(r);
        }
        o.lastPosition = p;
        o.lastRotation = r;
        // Taken after the writes, which change the stamp, so the next SyncIn sees the body's own
        // motion as already known. A parent written later would spoil the child's stamp.
        o.stamp = ChainStamp(t);
    }
}

namespace {
// A step of 0.02 seconds is simulated as four of 0.005.
constexpr int kSubsteps = 4;
} // namespace

void PhysicsWorld::AfterSubstep(btDynamicsWorld* world, btScalar /*dt*/) {
    static_cast<PhysicsWorld*>(world->getWorldUserInfo())->CollectContacts();
}

void PhysicsWorld::FixedUpdate(float dt) {
    if (dt <= 0) return;
    // Damping is worked out from the step length, so a new length means new settings for every
    // body. ApplySettings also wakes sleeping dynamic bodies.
    if (std::fabs(dt - m_lastDt) > 1e-7f) {
        m_lastDt = dt;
        for (auto& o : m_objects)
            if (o->kind == WorldObject::Kind::Body) ApplySettings(*o);
    }
    // An empty world (a menu, a test scene, the engine's own benchmark) costs
    // Bullet a full pipeline of empty passes per substep: only its clock moves.
    if (m_objects.empty() && m_joints.empty() && m_touching.empty() && m_pending.empty() &&
        m_world->getNumCollisionObjects() == 0 && m_world->getNumConstraints() == 0) {
        // The contact lists must be empty too, so that DeliverContacts still runs while either one
        // holds entries after the last object has gone.
        m_world->PassIdle(dt, dt / kSubsteps);
        return;
    }
    // Bodies take their transforms' poses first: a joint built from a pose
    // its object has since left would hold its bodies apart.
    SyncIn(true);
    BuildPendingJoints();
    // Substeps keep ragdoll joints together under a hard punch: a light limb
    // given a big impulse travels far in one step before its joints can pull
    // it back, and the figure comes apart. Forces given for the step act
    // over every substep (Bullet clears them once the whole step is done);
    // contacts are collected after each substep, so a touch that begins and
    // ends inside the step is still reported.
    m_world->stepSimulation(dt, kSubsteps, dt / kSubsteps);
    // Poses are written before contacts are delivered, so code run from there finds transforms
    // where the step left them.
    SyncOut();
    DeliverContacts();
}

// ---- queries ------------------------------------------------------------------

namespace {

struct MaskedClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    MaskedClosestRay(const btVector3& from, const btVector3& to, uint32_t mask)
        : ClosestRayResultCallback(from, to), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* o = static_cast<const WorldObject*>(obj->getUserPointer());
        // The ray's mask alone decides, as this override does not consult the broadphase groups.
        // Bodies with only an empty shape are passed over. For layer 2, a mask of 4 gives 4 >> 2 =
        // 1 and lets the object in.
        return o && !o->colliders.empty() && ((mask >> o->gameObject->Layer()) & 1u);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Read before the base call, which lowers the closest fraction. For a compound, Bullet
        // puts the child's index in the triangle field; without shape information it stays at -1.
        if (r.m_hitFraction <= m_closestHitFraction)
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    uint32_t mask;
    int child = -1;
};

} // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, LayerMask mask, float maxDistance) {
    const Vector3 dir = ray.direction.Normalized();
    // A zero direction or range finds nothing. The output is written only on success, so a miss
    // leaves the caller's hit as it was.
    if (dir.SqrMagnitude() < 0.5f || maxDistance <= 0) return false;
    // Game code may have moved things since the last step.
    if (SyncIn(false)) m_world->updateAabbs();
    BuildPendingJoints();
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * maxDistance);
    MaskedClosestRay cb(from, to, mask.bits);
    m_world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    auto* o = static_cast<const WorldObject*>(cb.m_collisionObject->getUserPointer());
    Collider* c = o->ColliderAt(cb.child);
    if (!c) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    // The direction has unit length, so the fraction scales straight to distance: 0.25 of a range
    // of 40 is 10.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = c;
    // For a trigger this is the body it rides on and for static colliders it is null, in which
    // case the collider's own transform is reported.
    hit.rigidbody = o->rigidbody;
    hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : &c->GetTransform();
    return true;
}

} // namespace ka
