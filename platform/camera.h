#pragma once
// The camera: where the scene is seen from, and the mapping between screen
// pixels and the world. The camera looks along its transform's forward (+Z)
// with its up along the transform's up. Screen points are in pixels with
// the origin at the bottom left, over Screen::Width x Screen::Height.

#include "platform/component.h"
#include "platform/math.h"

namespace ka {

class Camera final : public Behaviour {
    KA_COMPONENT(Camera)
public:
    /// Vertical field of view in degrees, on a screen of `referenceAspect`
    /// or wider; a narrower (taller) screen sees more above and below
    /// instead of less at the sides, so what stands at the picture's edges
    /// on a 16:9 phone stays in sight on a 21:9 one.
    float fieldOfView = 60.0f;
    /// Width over height the field of view is authored for (portrait 9:16).
    static constexpr float kReferenceAspect = 9.0f / 16.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// What the picture shows where nothing is drawn.
    Color backgroundColor = Color::Hex(0xcfe3f2);

    void VisitFields(FieldVisitor& v) override;

    /// The enabled, active camera of the object tagged "MainCamera", or
    /// else the first enabled, active camera; nullptr when there is none.
    static Camera* Main();

    /// The ray from the camera through the screen point (x, y); z is ignored.
    /// It starts on the near plane and has unit length.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    /// The world point's pixel position (x, y) and its distance in front of
    /// the camera along the view direction (z, negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    /// The point at screen (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    /// Screen width over height.
    float Aspect() const;
    /// The vertical field of view in degrees the screen's aspect gives.
    float EffectiveFieldOfView() const;
};

} // namespace ka
