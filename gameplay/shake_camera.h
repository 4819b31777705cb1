#pragma once
// Shakes the gameplay camera about where it stood when the shake began.

#include "platform/engine.h"

namespace ka {

class ShakeCamera final : public Behaviour {
    KA_COMPONENT(ShakeCamera)
public:
    static inline Ref<ShakeCamera> Instance;

    /// What is left of the shake; drains by `shakeMultiplayFactor` a second.
    float shakeDuration = 0.5f;
    /// Radius of the random offset, in world units.
    float shakeIntensity = 0.5f;
    float shakeMultiplayFactor = 0.5f;
    Ref<Transform> MainCam;
    bool startShake = false;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<ShakeCamera>& t);
    void Start() override;
    /// After every Update, so the shake sits on the frame's final camera pose.
    void LateUpdate() override;

    /// Starts (or restarts) a shake about the camera's present local position.
    void ShakeCameraFunc();

private:
    Vector3 CamPos;
};

} // namespace ka
