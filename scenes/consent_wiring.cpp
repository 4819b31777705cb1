/*
 * Sets up consent for a run: a simulated consent platform backed by a record file in the data
 * directory, and the two handler objects that outlive scene loads. Installing the platform and
 * creating the objects are separate calls.
 */
#include "scenes/consent_wiring.h"

#include "ads/networks/adjust_handler.h"
#include "ads/networks/gdpr_work.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "services/ad_sim_network.h"

namespace ka {

// An empty directory gives an empty path; joining it would yield a plain "consent.json" in the
// working directory.
std::filesystem::path ConsentRecordFile(const std::filesystem::path& dataDir) {
    return dataDir.empty() ? std::filesystem::path{} : dataDir / "consent.json";
}

std::shared_ptr<SimulatedConsentPlatform>
InstallConsentPlatform(const std::filesystem::path& dataDir, ConsentSimSettings settings) {
    auto store = std::make_shared<ConsentStore>(ConsentRecordFile(dataDir));
    // On the run's simulation core, unless a test answers it by hand.
    std::shared_ptr<SimCallbacks> core = settings.manual ? nullptr : AdSimSystem::Ensure().Core();
    // The manual flag was read above, before the settings are moved away here.
    auto platform =
        std::make_shared<SimulatedConsentPlatform>(std::move(settings), store, std::move(core));
    // One object under two types: the general interface, and the simulation itself for code that
    // drives it.
    Services().Set<UserMessagingPlatform>(platform);
    Services().Set<SimulatedConsentPlatform>(platform);
    return platform;
}

// Each handler is checked separately, so repeated calls add only the one that is absent.
void EnsureConsentObjects() {
    if (!AdjustHandler::Instance) {
        GameObject& adjust = GameObject::Create("AdjustHandler");
        adjust.AddComponent<AdjustHandler>();
        DontDestroyOnLoad(adjust);
    }
    if (!GDPRWork::Instance) {
        GameObject& consent = GameObject::Create("GDPRWork");
        consent.AddComponent<GDPRWork>();
        DontDestroyOnLoad(consent);
    }
}

} // namespace ka
