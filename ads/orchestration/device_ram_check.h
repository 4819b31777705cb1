#pragma once
// The RAM gate: closes every advert request on devices whose total or
// available memory is below the document's thresholds. Once open it stays
// open for the run (only RamCheck closes it). Memory comes from the Android
// activity manager; figures are in MiB. Main thread only.

#include "platform/engine.h"

namespace ka {

class DeviceRamCheck final : public Component {
    KA_COMPONENT(DeviceRamCheck)
public:
    static inline Ref<DeviceRamCheck> Instance;

    /// Minimum total memory, MiB.
    float deviceMemNeeded = 0;
    /// Last measured total memory, MiB.
    float totalMemoryMB = 0;
    /// Last measured available memory, MiB.
    float availableMemoryMB = 0;
    /// Minimum available memory, MiB.
    float No_Ads_Threshold = 0;
    bool Ram_Ok = false;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    /// Measures (unless already open) and updates Ram_Ok.
    void Native_RAM_Check();
    /// Re-evaluates Ram_Ok from the stored figures without measuring.
    void RamCheck();

private:
    /// Reads the activity manager's memory info; false when the bridge
    /// cannot answer (the stored figures stay).
    bool Measure();
};

} // namespace ka
