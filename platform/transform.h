#pragma once
// The pose of a scene object within its parent, and the tree of objects.

#include "platform/math.h"
#include "platform/object.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ka {

class GameObject;

/// Position, rotation and scale relative to the parent, with world-space
/// views. Non-uniform parent scale is applied to child positions; world
/// rotation ignores scale (no shear), as the game's content never needs it.
class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_owner; }

    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s);
    /// Local rotation as Euler angles in degrees.
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// The product of the local scales up the tree (approximate under rotation).
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    /// Turns so that forward points at `worldPoint`, up as near world up as it can be.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up()) {
        LookAt(target.Position(), worldUp);
    }
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    /// Rotates by Euler degrees about the local axes.
    void Rotate(const Vector3& eulerDegrees) {
        SetLocalRotation(m_localRotation * Quaternion::Euler(eulerDegrees));
    }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Rotation().Inverse() * world;
    }

    Transform* Parent() const { return m_parent; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise
    /// the local values are. nullptr makes it a root of its scene. Refused
    /// (returns false) when `parent` is this transform or one of its descendants.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    std::size_t ChildCount() const { return m_children.size(); }
    Transform* GetChild(std::size_t i) const { return m_children.at(i); }
    const std::vector<Transform*>& Children() const { return m_children; }
    /// A descendant by name or slash-separated path ("Arm/Fist"); nullptr if none.
    Transform* Find(std::string_view path) const;
    std::size_t SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;

    /// Bumped on every change of this transform's local values; systems that
    /// mirror poses (physics) compare it to see a user move.
    uint64_t Version() const { return m_version; }

private:
    friend class GameObject;
    friend class SceneGraph;
    void Touch() { ++m_version; }
    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition{};
    Quaternion m_localRotation{};
    Vector3 m_localScale = Vector3::One();
    uint64_t m_version = 0;
};

} // namespace ka
