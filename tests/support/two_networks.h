#pragma once
// Both simulated networks in manual mode with the orchestrator, its RAM gate
// and both controllers, every format on and no loading panel, as the
// placements find them; every decision recorded is kept. Nothing a network
// does happens until Settle() releases it.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/ad_watch.h"
#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/remote_values.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "platform/engine.h"
#include "scenes/ad_simulation.h"
#include "scenes/max_simulation.h"
#include "services/ads/admob_sim.h"
#include "services/ads/max_sim.h"
#include "services/consent/consent_store.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ka::test {

inline constexpr float kFrame = 1.0f / 60;

/// `assignments` are --ads-sim settings.
class TwoNetworks {
public:
    explicit TwoNetworks(const std::vector<std::string>& assignments = {}) {
        GoogleAdMobController::ShowingAd = false;
        AdSimSettings settings;
        for (const std::string& a : assignments) {
            std::string error;
            EXPECT_TRUE(settings.SetAssignment(a, &error)) << error;
        }
        settings.Network("admob").manual = true;
        settings.Network("max").manual = true;
        admobSim = InstallAdSimulation(settings);
        maxSim = InstallMaxSimulation(settings, {}, std::make_shared<ConsentStore>());
        InstallThreadDispatcher();
        ThreadDispatcher::Initialize();
        GameObject& ads = GameObject::Create("Ads");
        ram = &ads.AddComponent<DeviceRamCheck>();
        remote = &ads.AddComponent<RemoteValues>();
        admob = &ads.AddComponent<GoogleAdMobController>();
        max = &ads.AddComponent<MaxMediationController>();
        remote->AdmobManager = admob;
        remote->MAXManager = max;
        Frames(1);
        remote->ShowDebugLogs = false;
        MainControlSwitch& on = remote->LoadRemoteValues.Main_Control_Switch;
        on.All_AppOpen_Status = on.All_Banner_Status = on.All_SquareBanner_Status =
            on.All_Intersitial_Status = on.All_Rewarded_Status = true;
        remote->LoadRemoteValues.Interstitial_LoadingPanel.ShowPanel = false;
        remote->GetServerPlacementInfoResponse();
        listener =
            AdWatch::Ensure().AddDecisionSink([this](const AdDecision& d) { seen.push_back(d); });
    }
    ~TwoNetworks() {
        AdWatch::Ensure().RemoveDecisionSink(listener);
        GoogleAdMobController::ShowingAd = false;
    }

    /// Both SDKs up, MAX's formats set up, every first load answered.
    void Start() {
        admob->InitializeAdmob();
        max->InitializeAppLovin();
        Settle();
        Frames(static_cast<int>(1.4f / kFrame));
        Settle();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    /// Every pending callback of both networks, and what they lead to.
    void Settle() {
        for (int round = 0; round < 20; ++round) {
            const int released =
                admobSim->Callbacks().ReleaseAll() + maxSim->Callbacks().ReleaseAll();
            Frames(1);
            if (released == 0) break;
        }
    }
    const AdSimStage::FullScreen* Shown() const { return admobSim->Stage().Current(); }
    /// The one decision recorded so far.
    AdDecision Only() {
        EXPECT_EQ(seen.size(), 1u);
        AdDecision d = seen.empty() ? AdDecision{} : seen.back();
        seen.clear();
        return d;
    }

    Engine engine;
    test::FreshPrefs prefs;
    std::shared_ptr<AdMobSim> admobSim;
    std::shared_ptr<MaxSim> maxSim;
    DeviceRamCheck* ram = nullptr;
    RemoteValues* remote = nullptr;
    GoogleAdMobController* admob = nullptr;
    MaxMediationController* max = nullptr;
    std::vector<AdDecision> seen;
    int listener = 0;
};

} // namespace ka::test
