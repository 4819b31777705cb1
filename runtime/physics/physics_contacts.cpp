// Contacts: which pairs touch after a step, and what the components on each
// side are told (enter, stay, exit), kept apart from building and stepping
// the world.
#include "runtime/physics/physics_world.h"

#include "runtime/physics/collider_shape.h"
#include "runtime/physics/pair_dispatcher.h"
#include "runtime/scene_graph.h"

#include <algorithm>

namespace ka {

using physics::FromBt;
using physics::WorldObject;

namespace {

// A pair counts as touching once its shapes are this close, in world units;
// resting contacts hover around zero and must not flicker in and out.
constexpr float kContactOffset = 0.01f;

// A dynamic body answers with its stored preStepVelocity, because the solver has already changed
// Bullet's own velocity when contacts are collected. Other bodies give Bullet's current value, and
// objects of the remaining kinds count as still.
Vector3 VelocityOf(const WorldObject& o) {
    if (o.Dynamic()) return o.preStepVelocity;
    if (o.kind == WorldObject::Kind::Body) return FromBt(o.Body()->getLinearVelocity());
    return {};
}

// Asked again before each side is told, since a callback may have disabled or destroyed either
// collider in the meantime.
bool Live(const Ref<Collider>& c) {
    return c && c->IsActiveAndEnabled();
}

template <class F> void SendTo(GameObject& go, const char* hook, F&& call) {
    // Callbacks may add components: index, and re-read the size.
    for (std::size_t i = 0; i < go.Components().size(); ++i) {
        // Tested before every component: once a hook deactivates the object, the components after
        // it are not called.
        if (!go.ActiveInHierarchy()) return;
        Component& c = *go.Components()[i];
        if (!c.IsActiveAndEnabled()) continue;
        SceneGraph::Call(c, hook, [&] { call(c); });
    }
}

// Describes the contact as one side sees it, `other` being what it hit. The object reported is the
// one holding the other's rigidbody, or the collider's own where there is no body, so `other` must
// be set.
Collision CollisionFor(const Ref<Collider>& other, const Ref<Rigidbody>& otherBody,
                       const Vector3& ownVelocity, const Vector3& otherVelocity,
                       std::vector<ContactPoint> points) {
    Collision col;
    col.collider = other;
    col.rigidbody = otherBody;
    col.transform = otherBody ? &otherBody->GetTransform() : &other->GetTransform();
    col.gameObject = &col.transform->GetGameObject();
    col.relativeVelocity = ownVelocity - otherVelocity;
    col.ownVelocity = ownVelocity;
    col.contacts = std::move(points);
    return col;
}

} // namespace

// Gathers the touching manifolds, groups them by pair and queues a PendingContact for each pair
// that was not touching at the previous collection. No component is called here; the queue grows
// over the substeps until DeliverContacts empties it.
void PhysicsWorld::CollectContacts() {
    // Runs after every substep: the buffers are kept, so a step allocates
    // nothing here once they have grown to the scene's number of touches.
    std::vector<Touch>& touches = m_touches;
    touches.clear();
    const int n = m_dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        // One point under the offset is enough: a separation of 0.004 counts, 0.02 does not.
        bool touching = false;
        for (int p = 0; p < points && !touching; ++p)
            touching = m->getContactPoint(p).getDistance() < kContactOffset;
        if (!touching) continue;
        auto* a = static_cast<const WorldObject*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<const WorldObject*>(m->getBody1()->getUserPointer());
        if (!a || !b || !Meets(*m->getBody0(), *m->getBody1())) continue;
        // The lower id goes in the high half, so a pair has the same key whichever body Bullet
        // lists first: ids 7 and 3 both ways give 0x0000000300000007.
        const uint32_t lo = std::min(a->id, b->id), hi = std::max(a->id, b->id);
        touches.push_back({(uint64_t{lo} << 32) | hi, m});
    }
    // Brings the manifolds of one pair together for the grouping below, and makes `now` come out
    // ascending, which the binary search needs at the next collection.
    std::sort(touches.begin(), touches.end(),
              [](const Touch& x, const Touch& y) { return x.key < y.key; });

    std::vector<uint64_t>& now = m_touchingNext;
    now.clear();
    std::vector<PendingContact>& pending = m_pending;
    for (std::size_t i = 0; i < touches.size();) {
        // Finds the end of the run with this key: for keys 5, 5, 9 the first round covers entries
        // 0 and 1, the second entry 2.
        std::size_t end = i;
        while (end < touches.size() && touches[end].key == touches[i].key)
            ++end;
        const uint64_t key = touches[i].key;
        now.push_back(key);
        // m_touching holds the previous collection's keys. A pair found there is only carried
        // over, so a lasting contact is queued once.
        if (!std::binary_search(m_touching.begin(), m_touching.end(), key)) {
            // Started touching this step. Report from the lower id's side.
            const btPersistentManifold* first = touches[i].manifold;
            auto* a0 = static_cast<const WorldObject*>(first->getBody0()->getUserPointer());
            auto* b0 = static_cast<const WorldObject*>(first->getBody1()->getUserPointer());
            const bool swap = a0->id > b0->id;
            const WorldObject& a = swap ? *b0 : *a0;
            const WorldObject& b = swap ? *a0 : *b0;
            PendingContact pc;
            pc.trigger =
                a.kind == WorldObject::Kind::Trigger || b.kind == WorldObject::Kind::Trigger;
            int childA = -1, childB = -1;
            // Larger than any real distance, so the first point always replaces it and sets both
            // child indices.
            float deepest = 1e30f;
            for (std::size_t k = i; k < end; ++k) {
                const btPersistentManifold* m = touches[k].manifold;
                // Decided for each manifold, as those of one pair may list the bodies in different
                // orders. The normal and the child indices must be swapped together.
                const bool mSwap = m->getBody0()->getUserPointer() != &a;
                for (int p = 0; p < m->getNumContacts(); ++p) {
                    const btManifoldPoint& pt = m->getContactPoint(p);
                    // Bullet's normal points from body 1 to body 0.
                    const btVector3 normal = mSwap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                    const btVector3 mid =
                        (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                    // The normal now points from b towards a. Every point of a touching manifold
                    // is kept, even one beyond the contact offset.
                    pc.points.push_back({FromBt(mid), FromBt(normal), pt.getDistance()});
                    // Distances are negative when shapes overlap, so -0.03 beats 0.005. The
                    // deepest point picks the collider reported on each side.
                    if (pt.getDistance() < deepest) {
                        deepest = pt.getDistance();
                        childA = mSwap ? pt.m_index1 : pt.m_index0;
                        childB = mSwap ? pt.m_index0 : pt.m_index1;
                    }
                }
            }
            // Deepest first. Being stable, the sort keeps equal separations in the order met, so
            // the first point is the one that picked the colliders.
            std::stable_sort(pc.points.begin(), pc.points.end(),
                             [](const ContactPoint& x, const ContactPoint& y) {
                                 return x.separation < y.separation;
                             });
            pc.a = a.ColliderAt(childA);
            pc.b = b.ColliderAt(childB);
            pc.bodyA = a.rigidbody;
            pc.bodyB = b.rigidbody;
            pc.velocityA = VelocityOf(a);
            pc.velocityB = VelocityOf(b);
            if (pc.a && pc.b) pending.push_back(std::move(pc));
        }
        i = end;
    }
    // This step's keys become the ones to compare with next time, and the old buffer is reused. A
    // pair that parted is missing from them, so touching again queues it anew.
    m_touching.swap(now);
}

void PhysicsWorld::DeliverContacts() {
    // Everything is collected: callbacks may now move, disable or destroy.
    if (m_pending.empty()) return;
    // Moved out first, so contacts queued while callbacks run go to a fresh list and not into the
    // one being walked.
    std::vector<PendingContact> pending = std::move(m_pending);
    m_pending.clear();
    for (PendingContact& pc : pending) {
        if (!Live(pc.a) || !Live(pc.b)) continue;
        if (pc.trigger) {
            SendTo(pc.a->GetGameObject(), "OnTriggerEnter",
                   [&](Component& c) { c.OnTriggerEnter(*pc.b); });
            // The first side's hooks may have disabled or destroyed a collider; the second side is
            // then not told.
            if (!Live(pc.a) || !Live(pc.b)) continue;
            SendTo(pc.b->GetGameObject(), "OnTriggerEnter",
                   [&](Component& c) { c.OnTriggerEnter(*pc.a); });
            continue;
        }
        // Copied before the points are moved into forA. Each side gets normals pointing towards
        // itself.
        std::vector<ContactPoint> flipped = pc.points;
        for (ContactPoint& p : flipped)
            p.normal = -p.normal;
        const Collision forA =
            CollisionFor(pc.b, pc.bodyB, pc.velocityA, pc.velocityB, std::move(pc.points));
        SendTo(pc.a->GetGameObject(), "OnCollisionEnter",
               [&](Component& c) { c.OnCollisionEnter(forA); });
        if (!Live(pc.a) || !Live(pc.b)) continue;
        // Both velocities change places too: with 5 for A and 2 for B along an axis, A is told 3
        // and B is told -3.
        const Collision forB =
            CollisionFor(pc.a, pc.bodyA, pc.velocityB, pc.velocityA, std::move(flipped));
        SendTo(pc.b->GetGameObject(), "OnCollisionEnter",
               [&](Component& c) { c.OnCollisionEnter(forB); });
    }
}

// Keeps the matrix symmetric, so either layer's row gives the same answer. Ignoring 3 and 5 clears
// bit 5 in row 3 and bit 3 in row 5. Layers outside 0 to 31 change nothing.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        m_layerMatrix[a] &= ~(1u << b);
        m_layerMatrix[b] &= ~(1u << a);
    } else {
        m_layerMatrix[a] |= 1u << b;
        m_layerMatrix[b] |= 1u << a;
    }
    // Pairs kept apart may now meet and sleeping ones may have to part.
    for (auto& o : m_objects)
        if (o->Dynamic()) o->Body()->activate(true);
}

} // namespace ka
