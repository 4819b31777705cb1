/*
 * Checks ray casts and collider shape queries against known geometry. No test here advances the
 * engine: objects are placed, changed and queried at once, so the queries must see a new pose,
 * scale or active state without a physics step. The expected points follow from half sizes, radii
 * and the transform, worked out in world space. One RaycastHit is often reused, and a successful
 * cast replaces what it held.
 */
#include "fixture.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

using test::ExpectNear;
using test::PhysicsTest;

using RaycastTest = PhysicsTest;

// Starts at z = -10 with a unit direction, so a hit at z lies at distance z + 10.
const Ray kAlongZ{{0, 0, -10}, {0, 0, 1}};

// Three objects stand in line at z = -5, 0 and 5, so each mask makes a different one the nearest
// hit. The enemy's radius of 0.5 puts its near side at 4.5, at distance 14.5.
TEST_F(RaycastTest, RayIgnoresLayersOutsideItsMask) {
    GameObject& wall = StaticBox("wall", {0, 0, 0}, {2, 2, 1});
    wall.SetLayer(Layers::NameToLayer("Wall"));
    Rigidbody& enemy = Ball("enemy", {0, 0, 5});
    enemy.SetIsKinematic(true);
    enemy.GetGameObject().SetLayer(Layers::NameToLayer("Enemy"));
    GameObject& hidden = StaticBox("hidden", {0, 0, -5}, {1, 1, 1});
    hidden.SetLayer(Layers::NameToLayer("Ignore Raycast"));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, LayerMask::GetMask({"Enemy"})));
    EXPECT_EQ(hit.collider.Get(), enemy.GetComponent<SphereCollider>());
    EXPECT_EQ(hit.rigidbody.Get(), &enemy);
    EXPECT_EQ(hit.transform.Get(), &enemy.GetTransform());
    ExpectNear(hit.point, {0, 0, 4.5f}, 1e-3f);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit)) << "default layers skip \"Ignore Raycast\"";
    EXPECT_EQ(hit.transform.Get(), &wall.GetTransform());
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, LayerMask::Everything()));
    EXPECT_EQ(hit.transform.Get(), &hidden.GetTransform());

    RaycastHit untouched;
    // A marker that no real hit could produce. It shows that a cast that misses, through an empty
    // mask or by pointing away, leaves the caller's hit as it was.
    untouched.distance = -1;
    EXPECT_FALSE(Physics::Raycast(kAlongZ, untouched, LayerMask{}));
    EXPECT_FALSE(Physics::Raycast({{0, 0, -10}, {0, 0, -1}}, untouched));
    EXPECT_EQ(untouched.distance, -1);
}

TEST_F(RaycastTest, RaySeesFarAndSeesMovesActivationAndScaleWithoutAStep) {
    GameObject& far = StaticBox("far", {0, 0, 5000}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.transform.Get(), &far.GetTransform()) << "no distance limit to speak of";

    GameObject& near = StaticBox("near", {0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);

    // Half the box's depth is 0.5, and scaled by 4 it is 2, so the near face moves from -0.5 to
    // -2.
    near.GetTransform().SetLocalScale({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_NEAR(hit.point.z, -2.0f, 1e-3f) << "the shape grew with its scale";

    GameObject& parent = GameObject::Create("parent");
    near.GetTransform().SetParent(&parent.GetTransform());
    // The parent was at the origin when the box joined it, so this moves the box's centre to z =
    // 10 and its near face to 10 - 2 = 8.
    parent.GetTransform().SetPosition({0, 0, 10});
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_NEAR(hit.point.z, 8.0f, 1e-3f) << "moved with its new parent";

    near.SetActive(false);
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.transform.Get(), &far.GetTransform());
    // Made active again first, so the next miss can come from the disabled collider alone.
    near.SetActive(true);
    near.GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.transform.Get(), &far.GetTransform());
}

// Both colliders belong to one body, so the hit has to name the part that was struck as well as
// the body. The sphere's centre is 2 up, so a ray at y = 2 passes above the box and one at y = 0
// below the sphere.
TEST_F(RaycastTest, RayNamesTheColliderItHitOnABodyOfSeveral) {
    GameObject& prop = GameObject::Create("prop");
    auto& lower = prop.AddComponent<BoxCollider>();
    auto& upper = prop.AddComponent<SphereCollider>();
    upper.SetCenter({0, 2, 0});
    Rigidbody& rb = prop.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 2, -10}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider.Get(), &upper);
    EXPECT_EQ(hit.rigidbody.Get(), &rb);
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider.Get(), &lower);

    upper.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({{0, 2, -10}, {0, 0, 1}}, hit)) << "gone from the body's shape";
}

TEST_F(RaycastTest, ClosestPointAndBoundsFollowTheShapeAndItsPose) {
    GameObject& box = GameObject::Create("box");
    box.GetTransform().SetPosition({10, 0, 0});
    box.GetTransform().SetLocalScale({2, 1, 1});
    auto& bc = box.AddComponent<BoxCollider>();
    // The centre is in local units and is scaled too: 0.5 * 2 = 1, which puts the box's middle at
    // world x = 11.
    bc.SetCenter({0.5f, 0, 0});

    GameObject& capsule = GameObject::Create("capsule");
    capsule.GetTransform().SetEulerAngles({0, 0, 90}); // its Y axis along world -X
    auto& cc = capsule.AddComponent<CapsuleCollider>();
    cc.SetRadius(0.5f);
    cc.SetHeight(3);

    auto& sphere = GameObject::Create("sphere").AddComponent<SphereCollider>();
    // Moved after its collider was added, so the query has to follow the transform and not the
    // place of creation.
    sphere.GetTransform().SetPosition({0, 10, 0});

    struct Case {
        const Collider* collider;
        Vector3 query, closest;
    };
    // Outside points are brought to the surface: (11, 3, 3) is held to 0.5 in y and in z. The
    // capsule's height of 3 includes its caps, so it ends at x = 1.5.
    const Case cases[] = {
        {&bc, {20, 0, 0}, {12, 0, 0}},       // box from 10 + 1 (centre) ± 1 (scaled half size)
        {&bc, {11, 0.2f, 0}, {11, 0.2f, 0}}, // inside: the point itself
        {&bc, {11, 3, 3}, {11, 0.5f, 0.5f}},    {&cc, {5, 0, 0}, {1.5f, 0, 0}}, // end cap
        {&cc, {0.5f, 4, 0}, {0.5f, 0.5f, 0}},                                   // side
        {&sphere, {0, 10, -3}, {0, 10, -0.5f}},
    };
    for (const Case& c : cases)
        ExpectNear(c.collider->ClosestPoint(c.query), c.closest, 1e-4f,
                   c.collider->GetGameObject().Name().c_str());

    // Bounds are in world axes and extents are half sizes. The turned capsule is therefore long in
    // x, 1.5 to either side, although its own axis is Y.
    const Bounds b = bc.GetBounds();
    ExpectNear(b.center, {11, 0, 0}, 1e-4f);
    ExpectNear(b.extents, {1, 0.5f, 0.5f}, 1e-4f);
    const Bounds cb = cc.GetBounds();
    ExpectNear(cb.extents, {1.5f, 0.5f, 0.5f}, 1e-4f);
    ExpectNear(cb.Size(), {3, 1, 1}, 1e-4f);
}

} // namespace
} // namespace ka
