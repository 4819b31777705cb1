// Physics step cost for 1, 10, 50 and 200 falling 11-body ragdolls: through
// the engine's components (pose sync, contact reports, the frame around the
// step) against the same bodies and joints stepped in a bare Bullet world in
// the same run.

#include "platform/engine.h"
#include "platform/physics.h"
#include "runtime/physics/physics_world.h"

#include "bench/support/interleaved.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace ka;

// Each benchmark size builds its figures as game objects in OursWorld, then RawWorld copies the
// resulting Bullet bodies and joints into a second world. BM_Ragdolls steps the two in turn with
// separate clocks and puts both back to the standing pose every kResetSteps steps. The copy keeps
// pointers to the engine's collision objects and reads its reset poses through them, so the
// engine's world must be built first, reset first and outlive the copy. Results go into maps keyed
// by figure count, which main prints at the end.
constexpr float kDt = 1.0f / 60.0f;
// Bodies go back to standing every few seconds so that both sides measure
// the same mix of falling, tumbling and resting.
constexpr int kResetSteps = 240;
const int kSizes[] = {1, 10, 50, 200};

struct LimbLayout {
    int parent; // -1: the figure's root object
    Vector3 local;
    float radius, height;
    int direction;
    bool hinge;
    Vector3 anchor, axis;
    float mass;
};
// A parent must come before its children, because BuildFigure looks up the parent among the bodies
// already built. Each position is relative to the parent limb: the third entry stands 1.0 + 0.35 +
// 0.4 = 1.75 above the root.
constexpr LimbLayout kLimbs[] = {
    {-1, {0, 1.0f, 0}, 0.15f, 0.5f, 0, false, {}, {}, 8},
    {0, {0, 0.35f, 0}, 0.15f, 0.45f, 1, false, {0, -0.2f, 0}, {0, 1, 0}, 6},
    {1, {0, 0.4f, 0}, 0.12f, 0.3f, 1, false, {0, -0.15f, 0}, {0, 1, 0}, 3},
    {1, {-0.32f, 0.1f, 0}, 0.07f, 0.35f, 0, false, {0.17f, 0, 0}, {1, 0, 0}, 2},
    {3, {-0.34f, 0, 0}, 0.06f, 0.3f, 0, true, {0.17f, 0, 0}, {0, 1, 0}, 1.5f},
    {1, {0.32f, 0.1f, 0}, 0.07f, 0.35f, 0, false, {-0.17f, 0, 0}, {1, 0, 0}, 2},
    {5, {0.34f, 0, 0}, 0.06f, 0.3f, 0, true, {-0.17f, 0, 0}, {0, 1, 0}, 1.5f},
    {0, {-0.12f, -0.3f, 0}, 0.08f, 0.45f, 1, false, {0, 0.2f, 0}, {0, 1, 0}, 4},
    {7, {0, -0.45f, 0}, 0.07f, 0.45f, 1, true, {0, 0.22f, 0}, {1, 0, 0}, 3},
    {0, {0.12f, -0.3f, 0}, 0.08f, 0.45f, 1, false, {0, 0.2f, 0}, {0, 1, 0}, 4},
    {9, {0, -0.45f, 0}, 0.07f, 0.45f, 1, true, {0, 0.22f, 0}, {1, 0, 0}, 3},
};
constexpr int kLimbCount = static_cast<int>(std::size(kLimbs));

// The grid is sized for the largest run, so figure i stands in the same place at every size. With
// 200 figures a side is ceil(14.14) = 15, and figure 16 goes to column 1, row 1, at x = 2, z = 2.
Vector3 FigureOrigin(int i) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(kSizes[3]))));
    return {2.0f * static_cast<float>(i % side), 0, 2.0f * static_cast<float>(i / side)};
}

// Gives whole rounds only: 1 figure gets 11 rounds (2640 steps), 10 get 2 (480), and 50 and 200
// get 1 (240). Figures must not be zero, since it is a divisor.
int StepsFor(int figures) {
    return kResetSteps * std::max(1, 10 / figures + (figures < 50 ? 1 : 0));
}

std::map<int, double> g_oursUs, g_rawUs, g_ratio;

// ---- through the engine ---------------------------------------------------------

struct Figure {
    std::vector<Rigidbody*> bodies;
};

Figure BuildFigure(const Vector3& origin) {
    GameObject& root = GameObject::Create("enemy");
    root.GetTransform().SetPosition(origin);
    Figure f;
    for (const LimbLayout& s : kLimbs) {
        Transform& parent = s.parent < 0 ? root.GetTransform() : f.bodies[s.parent]->GetTransform();
        GameObject& limb = GameObject::Create("limb", parent);
        limb.GetTransform().SetLocalPosition(s.local);
        auto& capsule = limb.AddComponent<CapsuleCollider>();
        capsule.SetRadius(s.radius);
        capsule.SetHeight(s.height);
        capsule.SetDirection(s.direction);
        auto& rb = limb.AddComponent<Rigidbody>();
        rb.SetMass(s.mass);
        if (s.parent >= 0) {
            Joint* j;
            if (s.hinge) {
                auto& h = limb.AddComponent<HingeJoint>();
                h.useLimits = true;
                j = &h;
            } else {
                j = &limb.AddComponent<CharacterJoint>();
            }
            // The joint's fields are filled in here, before OursWorld's first step builds the
            // Bullet joints that RawWorld copies.
            j->connectedBody = f.bodies[s.parent];
            j->anchor = s.anchor;
            j->axis = s.axis;
        }
        f.bodies.push_back(&rb);
    }
    return f;
}

// Local poses are enough to restore a figure, because its root has no Rigidbody and stays at its
// origin. Velocities are cleared as well, or the figure would start the new round with the motion
// it ended the last one with.
void Reset(std::vector<Figure>& figures) {
    for (Figure& f : figures)
        for (int l = 0; l < kLimbCount; ++l) {
            Rigidbody& rb = *f.bodies[l];
            rb.GetTransform().SetLocalPosition(kLimbs[l].local);
            rb.GetTransform().SetLocalRotation(Quaternion::Identity());
            rb.SetVelocity({});
            rb.SetAngularVelocity({});
        }
}

/// The engine's ragdolls in a live engine.
struct OursWorld {
    Engine engine;
    std::vector<Figure> figures;
    explicit OursWorld(int n) {
        Time::SetFixedDeltaTime(kDt);
        GameObject& ground = GameObject::Create("ground");
        // The box is 1 high and centred at -0.5, so its top surface lies at y = 0.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
        for (int i = 0; i < n; ++i)
            figures.push_back(BuildFigure(FigureOrigin(i)));
        engine.Step(kDt); // wakes, starts, builds the joints
    }
};

// ---- bare Bullet ------------------------------------------------------------------

std::unique_ptr<btCollisionShape> CopyShape(const btCollisionShape& shape) {
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& c = static_cast<const btCapsuleShape&>(shape);
        // Bullet's capsule constructors take the length between the centres of the two caps,
        // without the radii, so a half height of 0.1 becomes 0.2 here.
        const float h = 2 * c.getHalfHeight();
        if (c.getUpAxis() == 0) return std::make_unique<btCapsuleShapeX>(c.getRadius(), h);
        if (c.getUpAxis() == 2) return std::make_unique<btCapsuleShapeZ>(c.getRadius(), h);
        return std::make_unique<btCapsuleShape>(c.getRadius(), h);
    }
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& b = static_cast<const btBoxShape&>(shape);
        // The constructor expects half extents that include the margin. Setting the margin
        // afterwards changes how that size is split between core and margin, not the outer size.
        auto copy = std::make_unique<btBoxShape>(b.getHalfExtentsWithMargin());
        copy->setMargin(b.getMargin());
        return copy;
    }
    // Null tells RawWorld to leave this object out of the copy.
    return nullptr;
}

/// A bare Bullet world holding copies of another world's bodies and joints,
/// in the same order and with the same settings.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Members are destroyed in reverse order, so joints go before the bodies they link, and bodies
    // before the shapes they point to.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<const btCollisionObject*> sources; // the engine's, for each of ours
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    explicit RawWorld(btDiscreteDynamicsWorld& from) {
        world.setGravity(from.getGravity());
        std::map<const btCollisionObject*, btRigidBody*> copies;
        for (int i = 0; i < from.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = from.getCollisionObjectArray()[i];
            auto shape = CopyShape(*o->getCollisionShape());
            if (!shape) continue;
            const btRigidBody* b = btRigidBody::upcast(o);
            // Mass 0 makes a static body in Bullet, which is what the ground stays; a moving body
            // gets its mass and inertia below.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
            if (b && b->getInvMass() > 0) {
                const btVector3 inv = b->getInvInertiaDiagLocal();
                // Bullet stores inverses, so they are turned back for the constructor: a stored
                // 0.125 gives a mass of 8.
                info.m_mass = 1 / b->getInvMass();
                info.m_localInertia = btVector3(1 / inv.x(), 1 / inv.y(), 1 / inv.z());
            }
            info.m_startWorldTransform = o->getWorldTransform();
            auto copy = std::make_unique<btRigidBody>(info);
            if (b) {
                copy->setDamping(b->getLinearDamping(), b->getAngularDamping());
                copy->setCcdMotionThreshold(b->getCcdMotionThreshold());
                copy->setCcdSweptSphereRadius(b->getCcdSweptSphereRadius());
            }
            world.addRigidBody(copy.get());
            copies[o] = copy.get();
            // Pushed together with the copy, so that sources[i] and objects[i] describe the same
            // body; Reset relies on this.
            sources.push_back(o);
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(copy));
        }
        for (int i = 0; i < from.getNumConstraints(); ++i) {
            btTypedConstraint* c = from.getConstraint(i);
            // Throws if a joint refers to a body that was left out of the copy above.
            btRigidBody& a = *copies.at(&c->getRigidBodyA());
            btRigidBody& b = *copies.at(&c->getRigidBodyB());
            if (auto* cone = dynamic_cast<btConeTwistConstraint*>(c)) {
                auto copy = std::make_unique<btConeTwistConstraint>(a, b, cone->getAFrame(),
                                                                    cone->getBFrame());
                copy->setLimit(cone->getSwingSpan1(), cone->getSwingSpan2(), cone->getTwistSpan());
                joints.push_back(std::move(copy));
            } else if (auto* hinge = dynamic_cast<btHingeConstraint*>(c)) {
                auto copy = std::make_unique<btHingeConstraint>(a, b, hinge->getAFrame(),
                                                                hinge->getBFrame());
                copy->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit());
                joints.push_back(std::move(copy));
            } else {
                continue;
            }
            // The true turns off collisions between the two linked bodies, whose capsules may
            // overlap at the joint.
            world.addConstraint(joints.back().get(), true);
        }
    }
    // The world holds plain pointers and is destroyed after these members, so everything is taken
    // out while it still exists, joints first.
    ~RawWorld() {
        for (auto& j : joints)
            world.removeConstraint(j.get());
        for (auto& o : objects)
            world.removeRigidBody(static_cast<btRigidBody*>(o.get()));
    }

    /// Back to where the engine's figures were just reset to, so that both
    /// worlds step the same poses from each reset on and so do the same work.
    void Reset() {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            auto& b = static_cast<btRigidBody&>(*objects[i]);
            if (b.isStaticObject()) continue;
            const auto& o = *static_cast<const physics::WorldObject*>(sources[i]->getUserPointer());
            // The pose is taken from the game object, where the engine-side Reset has just written
            // it, and not from the engine's Bullet body.
            const Transform& t = o.gameObject->GetTransform();
            btTransform w(physics::ToBt(t.Rotation()), physics::ToBt(t.Position()));
            // The offset applies in the object's own space, hence on the right of the product.
            if (o.hasOffset) w = w * o.offset;
            b.setWorldTransform(w);
            b.setInterpolationWorldTransform(w);
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.clearForces();
            // Forces the body awake; one that fell asleep while resting would otherwise stay
            // frozen in its new pose.
            b.activate(true);
        }
    }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Both worlds step in turn, so that a busy machine slows both alike. The
// benchmark's own time is ours; the counters give both per step.
void BM_Ragdolls(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Must come before raw, which copies this world and keeps pointers into it; being declared
    // second, raw is also destroyed first.
    OursWorld ours(n);
    RawWorld raw(PhysicsWorld::Find()->Bullet());

    double oursTotal = 0, rawTotal = 0;
    // A round is the steps from one reset to the next; the figure is the
    // median of the rounds' ratios.
    double oursRound = 0, rawRound = 0;
    std::vector<double> ratios;
    int steps = 0;
    for (auto _ : state) {
        if (steps % kResetSteps == 0) {
            // Closes the round just finished. At step 0 nothing has been timed yet, so no ratio is
            // added.
            if (rawRound > 0) ratios.push_back(oursRound / rawRound);
            oursRound = rawRound = 0;
            // The engine's figures go first, because raw.Reset() reads their new transforms. Both
            // resets run before the clocks start and count for neither side.
            Reset(ours.figures);
            raw.Reset();
        }
        auto t0 = std::chrono::steady_clock::now();
        ours.engine.Step(kDt);
        const double o = Seconds(t0);
        t0 = std::chrono::steady_clock::now();
        // The same four substeps the engine takes, so the ratio is its overhead.
        raw.world.stepSimulation(kDt, 4, kDt / 4);
        const double r = Seconds(t0);
        state.SetIterationTime(o);
        oursTotal += o;
        rawTotal += r;
        oursRound += o;
        rawRound += r;
        ++steps;
    }
    // The last round has no reset after it to close it. For 1 figure the loop adds 10 ratios and
    // this one makes 11; for 50 or 200 figures it is the only one.
    if (rawRound > 0) ratios.push_back(oursRound / rawRound);
    g_ratio[n] = ka::bench::detail::Median(ratios);
    g_oursUs[n] = oursTotal / steps * 1e6;
    g_rawUs[n] = rawTotal / steps * 1e6;
    state.counters["ours_us"] = g_oursUs[n];
    state.counters["raw_us"] = g_rawUs[n];
}

} // namespace

int main(int argc, char** argv) {
    ka::Log::SetEnabled(false);
    // Registered at run time because the iteration count depends on the size. Manual time makes
    // the benchmark report the engine's step alone, without the resets or the bare world's step.
    for (int n : kSizes)
        benchmark::RegisterBenchmark(("BM_Ragdolls/" + std::to_string(n)).c_str(), BM_Ragdolls)
            ->Arg(n)
            ->Iterations(StepsFor(n))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int n : kSizes) {
        // A size that a command-line filter left out reads as 0 and is skipped.
        if (g_rawUs[n] <= 0) continue;
        std::printf("ragdoll_%d us_per_step ours %.1f raw %.1f\n", n, g_oursUs[n], g_rawUs[n]);
        std::printf("ratio ragdoll_%d %.2f\n", n, g_ratio[n]);
    }
    return 0;
}
