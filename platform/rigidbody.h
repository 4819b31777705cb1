#pragma once
// A body the physics world moves: mass, velocity, forces, and the switch
// between following its transform (kinematic) and being simulated.

#include "platform/component.h"
#include "platform/math.h"

namespace ka {

namespace physics {
struct WorldObject;
/// The engine-side record of a component; copies start without one, so
/// Instantiate copies settings, never simulation state.
template <class T> struct Link {
    T* record = nullptr;
    Link() = default;
    Link(const Link&) {}
    Link& operator=(const Link&) { return *this; }
};
} // namespace physics

/// How AddForce interprets its vector.
enum class ForceMode {
    Force,          ///< newtons, spread over the next physics step
    Impulse,        ///< newton-seconds, at once
    Acceleration,   ///< units/s², over the next step, whatever the mass
    VelocityChange, ///< units/s, at once, whatever the mass
};

/// A simulated body on its object. Its shape is the union of the enabled
/// colliders on the same object (colliders on other objects are not part of
/// it). Dynamic bodies write their pose into the transform after every step;
/// kinematic ones take the transform's pose before every step. Moving the
/// transform of a dynamic body teleports it. Main thread only.
class Rigidbody final : public Component {
    KA_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody&) = default;
    ~Rigidbody() override;

    float Mass() const { return m_mass; }
    /// Kilograms; values below 1e-4 are raised to it.
    void SetMass(float kg);
    bool IsKinematic() const { return m_isKinematic; }
    /// A body switched either way keeps its pose and starts at rest.
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool on);
    /// Linear drag per second (0 = none): v shrinks by 1 / (1 + drag·dt) a step.
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);

    /// Units per second, in world space.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    /// Radians per second about world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    /// The body's pose as the simulation holds it (the transform's after a step).
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// Where forces without a point act, in world space.
    Vector3 WorldCenterOfMass() const;

    /// Kinematic bodies and bodies outside the world ignore forces.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// A force at a world point: it pushes and, off the centre of mass, spins.
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void VisitFields(FieldVisitor& v) override {
        Field(v, "mass", m_mass);
        Field(v, "drag", m_drag);
        Field(v, "angularDrag", m_angularDrag);
        Field(v, "useGravity", m_useGravity);
        Field(v, "isKinematic", m_isKinematic);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    float m_mass = 1;
    float m_drag = 0;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    Vector3 m_velocity;        // kept while the body is outside the world
    Vector3 m_angularVelocity; // likewise
    physics::Link<physics::WorldObject> m_link;
};

} // namespace ka
