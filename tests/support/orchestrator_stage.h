#pragma once
// The orchestrator as the ad placements find it: a RemoteValues with a RAM
// gate that passes, on a fresh preference store, no remote configuration
// service (so the document tree is the test's own). Apply() copies the
// test's document into the orchestrator as a completed fetch would.
// Frames step a fixed 1/60 s; Seconds() steps whole real seconds.

#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/remote_values.h"
#include "platform/engine.h"
#include "support/fresh_prefs.h"

#include <cmath>

namespace ka::test {

class OrchestratorStage {
public:
    static constexpr float kFrame = 1.0f / 60;

    OrchestratorStage() {
        GameObject& ads = GameObject::Create("RemoteValues");
        ram = &ads.AddComponent<DeviceRamCheck>();
        remote = &ads.AddComponent<RemoteValues>();
        engine.Step(kFrame);
        remote->ShowDebugLogs = false;
    }

    RemoteValuesLoad& Doc() { return remote->LoadRemoteValues; }

    /// Every format on, the gate open, then the document applied.
    void AllFormatsOn() {
        MainControlSwitch& on = Doc().Main_Control_Switch;
        on.All_AppOpen_Status = on.All_Banner_Status = on.All_SquareBanner_Status =
            on.All_Intersitial_Status = on.All_Rewarded_Status = true;
        Apply();
    }
    void Apply() { remote->GetServerPlacementInfoResponse(); }

    /// Closes the RAM gate for good: the device reads as too small.
    void CloseRamGate() {
        ram->Ram_Ok = false;
        ram->deviceMemNeeded = 1e12f;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    /// Steps 1/60 s frames until `seconds` of time have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    Engine engine;
    FreshPrefs prefs;
    DeviceRamCheck* ram = nullptr;
    RemoteValues* remote = nullptr;
};

} // namespace ka::test
