#pragma once
// The world's collision dispatcher: Bullet's own, with the per-pair filter
// in front of it.

#include "runtime/physics/physics_world.h"

namespace ka::physics {

/// Drops contact work for pairs that do not meet (layers, body kinds) and
/// frees their manifolds, so a pair switched off mid-contact leaves no
/// stale points behind for the solver or the contact report.
class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const PhysicsWorld& world)
        : btCollisionDispatcher(config), m_world(world) {
        setNearCallback(&Near);
    }

private:
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d,
                     const btDispatcherInfo& info) {
        auto& self = static_cast<Dispatcher&>(d);
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!self.m_world.Meets(*a, *b)) {
            if (pair.m_algorithm) {
                pair.m_algorithm->~btCollisionAlgorithm();
                d.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }

    const PhysicsWorld& m_world;
};

} // namespace ka::physics
