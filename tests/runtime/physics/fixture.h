#pragma once
// A stepped engine at 60 physics steps a second and helpers to place
// bodies and colliders, shared by the physics tests.

#include "platform/engine.h"
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka::test {

constexpr float kStep = 1.0f / 60.0f;

/// Notes every contact callback its object receives, with the step number.
class ContactRecorder final : public Component {
    KA_COMPONENT(ContactRecorder)
public:
    struct Entry {
        std::string kind; // "trigger" or "collision"
        std::string other;
        uint64_t frame;
        Collision collision; // for collisions
    };
    std::vector<Entry> entries;
    bool destroySelfOnCollision = false;

    void OnTriggerEnter(Collider& other) override {
        entries.push_back({"trigger", other.GetGameObject().Name(), Time::FrameCount(), {}});
    }
    void OnCollisionEnter(const Collision& c) override {
        entries.push_back({"collision", c.gameObject->Name(), Time::FrameCount(), c});
        if (destroySelfOnCollision) Destroy(GetGameObject());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;

    PhysicsTest() { Time::SetFixedDeltaTime(kStep); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kStep);
    }

    static GameObject& StaticBox(std::string name, Vector3 position, Vector3 size) {
        GameObject& go = GameObject::Create(std::move(name));
        go.GetTransform().SetPosition(position);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }
    /// A floor whose top face is at y = 0.
    static GameObject& Ground() { return StaticBox("ground", {0, -0.5f, 0}, {40, 1, 40}); }

    static Rigidbody& Ball(std::string name, Vector3 position, float radius = 0.5f,
                           float mass = 1.0f) {
        GameObject& go = GameObject::Create(std::move(name));
        go.GetTransform().SetPosition(position);
        go.AddComponent<SphereCollider>().SetRadius(radius);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        return rb;
    }
};

inline void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

} // namespace ka::test
