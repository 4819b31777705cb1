#include "scenes/ad_simulation.h"

#include "ads/networks/google_admob_controller.h"
#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/ad_watch.h"
#include "ads/orchestration/remote_values.h"
#include "platform/admob.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "services/ad_sim_network.h"
#include "services/ads/ad_invariants.h"
#include "services/ads/ad_sim_overlay.h"
#include "services/ads/admob_sim.h"

namespace ka {
namespace {

/// The placement a full-screen test advert names on its card: the request
/// it answers, as the studio's records name it (an ad break is
/// "AdBreak_Interstitial"), else the orchestrator's last placement name of
/// the format, which the networks' reports carry.
std::string PlacementOf(std::string_view format) {
    const std::string_view decided = format == "App Open" ? "AppOpen" : format;
    if (const AdDecision* open = AdDecisions::Current(decided)) return open->placement;
    const RemoteValues* rv = RemoteValues::Instance.Get();
    if (!rv) return {};
    if (format == "Interstitial") return rv->Intersitital_PlacementName;
    if (format == "Rewarded") return rv->Rewarded_PlacementName;
    if (format == "App Open") return rv->AppOpen_PlacementName;
    return {};
}

} // namespace

std::shared_ptr<AdMobSim> InstallAdSimulation(const AdSimSettings& settings) {
    AdSimSystem* system = &AdSimSystem::Ensure();
    system->Stage()->placementName = [](std::string_view, std::string_view format) {
        return PlacementOf(format);
    };
    // The simulated networks' invariants are checked for the whole run.
    AdInvariants& invariants = AdInvariants::Ensure();
    invariants.showingAd = [] { return GoogleAdMobController::ShowingAd.load(); };
    // 1 is the value through which a player's adverts are removed.
    invariants.adsRemoved = [] { return PlayerPrefs::GetInt("RemoveAds", 0) == 1; };
    // The watch tells the checker what the controllers do; both are the
    // engine's, so neither outlives it.
    AdWatch& watch = AdWatch::Ensure();
    std::shared_ptr<AdInvariants> checker = Services().Share<AdInvariants>();
    watch.rewardGranted = [checker](std::string_view n) { checker->RewardGranted(n); };
    watch.appOpenShowing = [checker](std::string_view n) { checker->AppOpenShowing(n); };
    watch.callbackRuns = [checker] { checker->CallbackRuns(); };
    // A network a test drives by hand keeps a manual core of its own.
    const AdNetworkSimSettings& network = settings.Network("admob");
    auto admob = std::make_shared<AdMobSim>(network, system->Stage(),
                                            network.manual ? nullptr : system->Core());
    system->Add(admob);
    Services().Set<AdMobSdk>(admob);
    AdSimOverlay::Create(system->Stage());
    return admob;
}

} // namespace ka
