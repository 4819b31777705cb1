/*
 * Stores position, rotation and scale relative to a parent and derives world values by walking up
 * the parent chain. World setters convert into the parent's space and then go through the local
 * setters, which assert the main thread and call Touch(). SetParent keeps both ends of the link in
 * step, and the upward walks here end only because it refuses cycles.
 */
#include "platform/transform.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "runtime/scene_graph.h"

#include <algorithm>

namespace ka {

void Transform::SetLocalPosition(const Vector3& p) {
    KA_ASSERT_MAIN_THREAD();
    m_localPosition = p;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    KA_ASSERT_MAIN_THREAD();
    // Rotations are multiplied along the chain, so a length other than one would build up with
    // depth.
    m_localRotation = q.Normalized();
    Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
    KA_ASSERT_MAIN_THREAD();
    m_localScale = s;
    Touch();
}

Vector3 Transform::Position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    return m_parent ? (m_parent->Rotation() * m_localRotation).Normalized() : m_localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so local is inverse(parent) * world; the order of the
    // factors matters.
    SetLocalRotation(m_parent ? m_parent->Rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::LossyScale() const {
    // Multiplies component by component and ignores rotations, so under a rotated, unevenly scaled
    // parent the result is only an approximation.
    Vector3 s = m_localScale;
    for (const Transform* t = m_parent; t; t = t->m_parent)
        s = Vector3::Scale(s, t->m_localScale);
    return s;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotate, then translate; InverseTransformPoint undoes these in reverse, starting
    // from the topmost ancestor.
    Vector3 p = m_localRotation * Vector3::Scale(local, m_localScale) + m_localPosition;
    return m_parent ? m_parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = m_parent ? m_parent->InverseTransformPoint(world) : world;
    p = m_localRotation.Inverse() * (p - m_localPosition);
    // An axis scaled to nothing has no inverse and maps to 0. Otherwise, with position (1,0,0),
    // scale 2 and no rotation or parent, world (5,0,0) gives (5 - 1) / 2 = 2 on x.
    auto div = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.0f; };
    return {div(p.x, m_localScale.x), div(p.y, m_localScale.y), div(p.z, m_localScale.z)};
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    KA_ASSERT_MAIN_THREAD();
    if (parent == m_parent) return true;
    // Parenting to itself or to a descendant would close a loop, and walks such as Root() would
    // never end.
    if (parent == this || (parent && parent->IsChildOf(*this))) return false;
    // Read before relinking, because these getters follow m_parent.
    const Vector3 pos = Position();
    const Quaternion rot = Rotation();
    const Vector3 scale = LossyScale();
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        if (&parent->GetGameObject().GetScene() != &GetGameObject().GetScene())
            SceneGraph::MoveToScene(GetGameObject(), parent->GetGameObject().GetScene());
    }
    if (worldPositionStays) {
        m_localPosition = parent ? parent->InverseTransformPoint(pos) : pos;
        m_localRotation = parent ? (parent->Rotation().Inverse() * rot).Normalized() : rot;
        const Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // Unlike the point conversion, a vanishing parent scale leaves the value undivided, so the
        // object does not collapse to zero.
        auto div = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : v; };
        // Each of the object's axes is stretched by the parent's scale along
        // the direction that axis takes in the parent's frame, not along the
        // parent's axis of the same name: a flat blob laid on a long, thin
        // floor must stay a flat blob.
        const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
        float local[3] = {scale.x, scale.y, scale.z};
        for (int i = 0; i < 3; ++i) {
            // Example: unit scale, turned 90 degrees about Z, under a parent scaled (4,1,1). The
            // object's right axis lies along the parent's Y and keeps 1; its up axis lies along
            // the parent's X and becomes 0.25.
            const Vector3 d = m_localRotation * axes[i];
            const Vector3 shrunk{div(d.x, ps.x), div(d.y, ps.y), div(d.z, ps.z)};
            const float stretch = shrunk.Magnitude();
            local[i] = stretch > 1e-12f ? local[i] * stretch : local[i];
        }
        m_localScale = {local[0], local[1], local[2]};
    }
    Touch();
    SceneGraph::RefreshActive(GetGameObject());
    return true;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

Transform* Transform::Find(std::string_view path) const {
    // Takes one name per step, so "a/b" is child "b" of the first child named "a"; a later sibling
    // also named "a" is not tried. An empty path gives null.
    const Transform* cur = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children)
            if (c->GetGameObject().Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

std::size_t Transform::SiblingIndex() const {
    if (!m_parent) return 0;
    auto& sib = m_parent->m_children;
    return static_cast<std::size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

} // namespace ka
