#pragma once
// The Bullet world behind the physics components: registration of bodies,
// colliders and joints, the two-way pose sync around each fixed step, the
// layer collision matrix, contact reports and ray casts. Main thread only.

#include "platform/engine.h"
#include "platform/physics.h"
#include "runtime/physics/bullet_math.h"
#include "runtime/physics/object_pool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ka::physics {

/// One Bullet collision object and what it stands for.
struct WorldObject {
    enum class Kind : uint8_t {
        Static,  ///< a collider without a body; follows its transform
        Trigger, ///< a trigger collider, with or without a body; follows its transform
        Body,    ///< a Rigidbody with the solid colliders of its object
    };
    uint32_t id = 0; // never reused, so contact pairs outlive no object
    Kind kind = Kind::Static;
    bool kinematic = false; // Body
    bool character = false; // a character controller: meets triggers like a body
    GameObject* gameObject = nullptr;
    /// The body itself (Body) or the body a trigger rides on, else null.
    Rigidbody* rigidbody = nullptr;
    /// The shape's colliders, in compound child order when there are several.
    std::vector<Collider*> colliders;
    PooledObject object; // a btRigidBody for Body
    PooledShape shape;
    std::vector<PooledShape> childShapes;
    btTransform offset = btTransform::getIdentity(); // shape frame in the transform frame
    bool hasOffset = false;
    Vector3 scale = Vector3::One(); // lossy scale the shape was built for
    Vector3 lastPosition;           // transform pose last taken or written
    Quaternion lastRotation;
    Vector3 preStepVelocity;
    physics::TreePlace place; // as last seen; orders the sync, parents first
    /// The transform chain as it was when the pose was last synced either way;
    /// 0 until then. A dynamic body whose chain still reads so has not moved.
    uint64_t stamp = 0;
    int layer = 0; // the object's layer as last seen

    // What the per-pair filter needs, kept on the Bullet object itself so
    // the broadphase pass reads no other memory: flags and layer, the id of
    // the body it belongs to, and its scene object.
    static constexpr int kLayerBits = 31;
    static constexpr int kDynamic = 1 << 5;
    static constexpr int kTrigger = 1 << 6;
    static constexpr int kHasBody = 1 << 7;
    static constexpr int kCharacter = 1 << 8;
    void Encode() {
        int flags = layer & kLayerBits;
        if (Dynamic()) flags |= kDynamic;
        if (kind == Kind::Trigger) flags |= kTrigger;
        if (HasBody()) flags |= kHasBody;
        if (character) flags |= kCharacter;
        object->setUserIndex(flags);
        object->setUserIndex2(0);
        object->setUserIndex3(static_cast<int>(reinterpret_cast<uintptr_t>(gameObject) >> 3));
    }

    btRigidBody* Body() const {
        return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    bool Dynamic() const { return kind == Kind::Body && !kinematic; }
    bool HasBody() const { return kind == Kind::Body || rigidbody || character; }
    /// The collider a contact or a ray hit on the given compound child
    /// stands for; the first one when the shape is not a compound.
    Collider* ColliderAt(int childIndex) const {
        if (colliders.empty()) return nullptr;
        if (colliders.size() > 1 && childIndex >= 0 &&
            static_cast<std::size_t>(childIndex) < colliders.size())
            return colliders[static_cast<std::size_t>(childIndex)];
        return colliders[0];
    }
};

struct JointRecord {
    Joint* joint = nullptr;
    bool hadConnectedBody = false;
    std::unique_ptr<btTypedConstraint> constraint;
};

class Dispatcher;

/// Bullet's world, which can also let a step's time pass without stepping:
/// a world holding nothing has nothing to simulate, but its clock must move
/// as a step would move it, so that the substeps of later steps fall as
/// they would have.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    /// The time keeping of stepSimulation with a fixed substep, alone.
    void PassIdle(btScalar timeStep, btScalar fixedTimeStep) {
        m_fixedTimeStep = fixedTimeStep;
        m_localTime += timeStep;
        if (m_localTime >= fixedTimeStep) {
            const int substeps = int(m_localTime / fixedTimeStep);
            m_localTime -= substeps * fixedTimeStep;
        }
    }
};

} // namespace ka::physics

namespace ka {

class PhysicsWorld final : public EngineSystem {
    using WorldObject = physics::WorldObject;

public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world.
    static PhysicsWorld& Require();
    /// The current engine's world; nullptr without an engine (or while it ends).
    static PhysicsWorld* Find();

    /// Sync poses in, one Bullet step of `dt` scaled seconds, poses out, then
    /// the contact callbacks of pairs that started touching.
    void FixedUpdate(float dt) override;

    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    /// Mass, gravity, drag or the kinematic flag changed.
    void ApplyBodySettings(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    /// A dimension or the trigger flag changed.
    void RefreshCollider(Collider& c);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);

    bool Raycast(const Ray& ray, RaycastHit& hit, LayerMask mask, float maxDistance);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && ((m_layerMatrix[a] >> b) & 1u);
    }
    Vector3 Gravity() const { return m_gravity; }
    void SetGravity(const Vector3& g);

    /// Whether two objects take part in contacts at all: layers, body kinds,
    /// same owner.
    bool Meets(const btCollisionObject& a, const btCollisionObject& b) const {
        if (a.getUserIndex3() == b.getUserIndex3()) return false; // same scene object
        const int fa = a.getUserIndex(), fb = b.getUserIndex();
        if (a.getUserIndex2() != 0 && a.getUserIndex2() == b.getUserIndex2()) return false;
        if (!((m_layerMatrix[fa & WorldObject::kLayerBits] >> (fb & WorldObject::kLayerBits)) & 1u))
            return false;
        if ((fa | fb) & WorldObject::kTrigger) return (fa | fb) & WorldObject::kHasBody;
        // A character capsule stands for a figure that never walks into
        // anything; it must not shield the figure's limbs from what is
        // thrown at them.
        if (((fa & WorldObject::kCharacter) && (fb & WorldObject::kDynamic)) ||
            ((fb & WorldObject::kCharacter) && (fa & WorldObject::kDynamic)))
            return false;
        return (fa | fb) & WorldObject::kDynamic;
    }

    btDiscreteDynamicsWorld& Bullet() { return *m_world; }
    std::size_t ObjectCount() const { return m_objects.size(); }

private:
    WorldObject& NewObject(WorldObject::Kind kind, GameObject& go);
    void DestroyObject(WorldObject& o);
    /// Builds (or rebuilds) the shape from the colliders at the current scale
    /// and puts the object into the Bullet world at its transform's pose.
    void Build(WorldObject& o, const physics::WorldPose& pose);
    void Insert(WorldObject& o);
    void Extract(WorldObject& o);
    void ApplySettings(WorldObject& o);
    /// Refreshes the filter data on the Bullet object.
    void Encode(WorldObject& o);
    void TearDownJoints(const WorldObject& o);
    void BuildPendingJoints();
    void BuildJoint(physics::JointRecord& j);
    /// Transforms into the world; returns whether anything moved.
    bool SyncIn(bool captureVelocities);
    void SyncOut();
    /// New touches after a substep, kept for delivery after the step.
    void CollectContacts();
    /// Enter callbacks for the touches the step collected.
    void DeliverContacts();
    static void AfterSubstep(btDynamicsWorld* world, btScalar dt);

    struct PendingContact {
        bool trigger = false;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        Vector3 velocityA, velocityB;
        std::vector<ContactPoint> points; // normals towards a
    };
    std::vector<PendingContact> m_pending;
    void SortParentsFirst();
    btTransform ShapeTransform(const WorldObject& o, const physics::WorldPose& pose) const;

    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<physics::Dispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<physics::SteppedWorld> m_world;
    physics::ObjectPool m_pool; // outlive the objects below
    physics::ShapePool m_shapes;

    // Parents before children, each tree's objects together: the sync walks
    // every object's ancestors, which are then still in the cache.
    std::vector<std::unique_ptr<WorldObject>> m_objects;
    bool m_orderDirty = false;
    uint32_t m_nextId = 1;
    std::vector<std::unique_ptr<physics::JointRecord>> m_joints;
    bool m_jointsPending = false;
    std::array<uint32_t, 32> m_layerMatrix;
    Vector3 m_gravity{0, -9.81f, 0};
    float m_lastDt = 0.02f;

    // Pairs touching after the last step, as sorted (low id << 32 | high id).
    std::vector<uint64_t> m_touching;
    // The substep's touches and the next m_touching, kept between substeps.
    struct Touch {
        uint64_t key;
        const btPersistentManifold* manifold;
    };
    std::vector<Touch> m_touches;
    std::vector<uint64_t> m_touchingNext;
};

} // namespace ka
