/*
 * Shakes the camera by random offsets around a remembered position. ShakeCameraFunc stores that
 * position and raises a flag; while the flag is up, LateUpdate displaces the camera afresh until
 * the duration runs out, then puts it back.
 */
#include "gameplay/shake_camera.h"

namespace ka {
namespace {

// Draws from the enclosing cube until a point falls inside the sphere, which keeps the spread
// even; about half the draws pass.
Vector3 InsideUnitSphere() {
    for (;;) {
        const Vector3 p{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                        Random::Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1) return p;
    }
}

} // namespace

void ShakeCamera::VisitFields(FieldVisitor& v) {
    Field(v, "shakeDuration", shakeDuration);
    Field(v, "shakeIntensity", shakeIntensity);
    Field(v, "shakeMultiplayFactor", shakeMultiplayFactor);
    Field(v, "MainCam", MainCam);
    Field(v, "startShake", startShake);
}

void ShakeCamera::RegisterMethods(MethodTable<ShakeCamera>& t) {
    t.Add("ShakeCameraFunc", &ShakeCamera::ShakeCameraFunc);
}

void ShakeCamera::Start() {
    Instance = this;
}

void ShakeCamera::ShakeCameraFunc() {
    if (!MainCam) return;
    CamPos = MainCam->LocalPosition();
    startShake = true;
}

void ShakeCamera::LateUpdate() {
    if (!startShake || !MainCam) return;
    if (shakeDuration > 0) {
        MainCam->SetLocalPosition(CamPos + InsideUnitSphere() * shakeIntensity);
        shakeDuration -= Time::DeltaTime() * shakeMultiplayFactor;
    } else {
        // Later shakes get less than the first one's budget.
        startShake = false;
        // At the default factor of 0.5 this lasts 0.4 s, against 1 s for the default 0.5.
        shakeDuration = 0.2f;
        MainCam->SetLocalPosition(CamPos);
    }
}

KA_REGISTER_COMPONENT(ShakeCamera)

} // namespace ka
