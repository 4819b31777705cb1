/*
 * Registers one simulated consent platform, with its store, under two service types, and creates
 * the two consent objects that outlive scene loads.
 */
#include "scenes/consent_wiring.h"

#include "ads/networks/adjust_handler.h"
#include "ads/networks/gdpr_work.h"
#include "platform/engine.h"
#include "platform/services.h"

namespace ka {

std::filesystem::path ConsentRecordFile(const std::filesystem::path& dataDir) {
    // An empty directory must stay an empty path: joining it would give a relative "consent.json"
    // in the working directory.
    return dataDir.empty() ? std::filesystem::path{} : dataDir / "consent.json";
}

std::shared_ptr<SimulatedConsentPlatform>
InstallConsentPlatform(const std::filesystem::path& dataDir, ConsentSimSettings settings) {
    auto store = std::make_shared<ConsentStore>(ConsentRecordFile(dataDir));
    auto platform = std::make_shared<SimulatedConsentPlatform>(std::move(settings), store);
    // Both keys hold the same object, so either lookup sees one state.
    Services().Set<UserMessagingPlatform>(platform);
    Services().Set<SimulatedConsentPlatform>(platform);
    return platform;
}

void EnsureConsentObjects() {
    // A set Instance skips creation, so repeated calls add no duplicate.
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
