/*
 * Picks the camera to view through and converts between screen pixels and world space. The
 * conversions all build on the view's half-extents at distance 1, taken from the effective field
 * of view and the aspect, so they stay consistent with one another. Screen size is read on every
 * call, so a point computed before a resize does not fit after it.
 */
#include "platform/camera.h"

#include "platform/application.h"
#include "platform/engine.h"

#include <cmath>

namespace ka {

KA_REGISTER_COMPONENT(Camera)

void Camera::VisitFields(FieldVisitor& v) {
    Field(v, "fieldOfView", fieldOfView);
    Field(v, "nearClipPlane", nearClipPlane);
    Field(v, "farClipPlane", farClipPlane);
    Field(v, "backgroundColor", backgroundColor);
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    ForEachObjectOfType<Camera>([&](Camera& c) {
        // Disabled cameras never count, even tagged ones; with none enabled the result is nullptr.
        if (tagged || !c.Enabled()) return;
        if (c.GetGameObject().CompareTag("MainCamera")) tagged = &c;
        if (!first) first = &c;
    });
    return tagged ? tagged : first;
}

float Camera::Aspect() const {
    const int h = Screen::Height();
    return h > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(h) : 1.0f;
}

float Camera::EffectiveFieldOfView() const {
    const float aspect = Aspect();
    if (aspect >= kReferenceAspect || aspect <= 0) return fieldOfView;
    // Keeps the horizontal extent of the reference aspect on narrower screens: at half that
    // aspect, 60 degrees becomes about 98.
    const float halfH = std::tan(fieldOfView * kDeg2Rad * 0.5f) * kReferenceAspect / aspect;
    return 2 * std::atan(halfH) / kDeg2Rad;
}

namespace {

// Half-extents of the view at unit distance.
struct Frustum {
    float halfW, halfH;
};

Frustum UnitFrustum(const Camera& c) {
    const float halfH = std::tan(c.EffectiveFieldOfView() * kDeg2Rad * 0.5f);
    return {halfH * c.Aspect(), halfH};
}

} // namespace

Ray Camera::ScreenPointToRay(const Vector3& p) const {
    const Transform& t = GetTransform();
    const Frustum f = UnitFrustum(*this);
    const float nx = 2.0f * p.x / static_cast<float>(Screen::Width()) - 1.0f;
    const float ny = 2.0f * p.y / static_cast<float>(Screen::Height()) - 1.0f;
    const Vector3 dir = (t.Forward() + t.Right() * (nx * f.halfW) + t.Up() * (ny * f.halfH));
    // Uses `dir` before normalizing: its forward part is 1, so the origin lands on the near plane
    // even off-centre.
    const Vector3 origin = t.Position() + dir * nearClipPlane;
    return {origin, dir.Normalized()};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& w) const {
    const Transform& t = GetTransform();
    const Frustum f = UnitFrustum(*this);
    const Vector3 d = w - t.Position();
    const float z = Vector3::Dot(d, t.Forward());
    // Avoids dividing by zero in the camera's own plane. Points behind give negative z and
    // mirrored x and y, so check z first.
    if (std::fabs(z) < 1e-6f) return {0, 0, z};
    const float nx = Vector3::Dot(d, t.Right()) / (z * f.halfW);
    const float ny = Vector3::Dot(d, t.Up()) / (z * f.halfH);
    return {(nx + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
            (ny + 1.0f) * 0.5f * static_cast<float>(Screen::Height()), z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const {
    const Transform& t = GetTransform();
    const Frustum f = UnitFrustum(*this);
    const float nx = 2.0f * p.x / static_cast<float>(Screen::Width()) - 1.0f;
    const float ny = 2.0f * p.y / static_cast<float>(Screen::Height()) - 1.0f;
    // `p.z` is depth along forward, not distance from the eye, matching the z of
    // WorldToScreenPoint.
    return t.Position() +
           (t.Forward() + t.Right() * (nx * f.halfW) + t.Up() * (ny * f.halfH)) * p.z;
}

} // namespace ka
