/*
 * Forwards the static physics calls to the current engine's world, so an engine with a physics
 * world must exist before they are used.
 */
#include "platform/physics.h"

#include "runtime/physics/physics_world.h"

namespace ka {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, LayerMask mask, float maxDistance) {
    return PhysicsWorld::Require().Raycast(ray, hit, mask, maxDistance);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld::Require().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // The world answers whether the layers collide, hence the negation.
    return !PhysicsWorld::Require().LayersCollide(a, b);
}

Vector3 Physics::Gravity() {
    return PhysicsWorld::Require().Gravity();
}

void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld::Require().SetGravity(g);
}

} // namespace ka
