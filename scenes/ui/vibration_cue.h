#pragma once
// What a desktop shows where a phone would vibrate: a phone icon at the
// screen's edge that jiggles for as long as the vibration would last.

#include "platform/engine.h"
#include "platform/rect_transform.h"

#include <cstdint>

namespace ka {

struct VibratorCall;

class VibrationCue final : public Behaviour {
    KA_COMPONENT(VibrationCue)
public:
    Ref<RectTransform> phone;

    void VisitFields(FieldVisitor& v) override { Field(v, "phone", phone); }
    void Awake() override;
    void Update() override;

    /// Shows (or, for a cancel, hides) the cue for one vibrator call.
    static void Show(const VibratorCall& call);
    /// Puts the cue on a canvas of its own that survives scene loads.
    static void Build();

private:
    static inline Ref<VibrationCue> s_instance;
    float m_until = -1;
    Vector2 m_rest;
};

} // namespace ka
