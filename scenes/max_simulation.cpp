/*
 * Sets up the simulated MAX network and sorts the run's KEY=VALUE assignments between the consent
 * and mediation settings. InstallMaxSimulation joins the network to the AdSimSystem, shares its
 * stage and publishes it as the engine's MaxSdk service.
 */
#include "scenes/max_simulation.h"

#include "platform/engine.h"
#include "platform/services.h"
#include "services/ad_sim_network.h"
#include "services/journal/event_journal.h"

namespace ka {

// The result says whether the key belongs here, not whether the value was accepted: a refused
// value still returns true, with the reason in error if the caller passed one. The split is at the
// first '=', so "consent.geography=other" reaches Apply as "geography" and "other", and a value
// may itself contain '='.
bool ApplyConsentOrMediationSetting(std::string_view assignment, ConsentSimSettings& consent,
                                    MaxMediationSimSettings& mediation, std::string* error) {
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    constexpr std::string_view kConsent = "consent.";
    if (key.starts_with(kConsent)) {
        std::string why;
        if (consent.Apply(key.substr(kConsent.size()), value, &why)) return true;
        if (error) *error = "--ads-sim consent." + why;
        return true;
    }
    if (!MaxMediationSimSettings::Knows(key)) return false;
    std::string why;
    if (!mediation.Set(key, value, &why) && error) *error = "--ads-sim " + why;
    return true;
}

// Any text other than "other" or "unknown" counts as Gdpr.
MaxConsentFlowUserGeography GeographyOf(const ConsentSimSettings& consent) {
    if (consent.geography == "other") return MaxConsentFlowUserGeography::Other;
    if (consent.geography == "unknown") return MaxConsentFlowUserGeography::Unknown;
    return MaxConsentFlowUserGeography::Gdpr;
}

std::shared_ptr<MaxSim> InstallMaxSimulation(const AdSimSettings& settings,
                                             MaxMediationSimSettings mediation,
                                             std::shared_ptr<ConsentStore> consent,
                                             std::shared_ptr<EventJournal> journal) {
    AdSimSystem* system = &AdSimSystem::Ensure();
    // A network a test drives by hand keeps a manual core of its own.
    const AdNetworkSimSettings& network = settings.Network("max");
    // A manual network gets no shared core.
    auto max = std::make_shared<MaxSim>(network, std::move(mediation), std::move(consent),
                                        system->Stage(), network.manual ? nullptr : system->Core());
    // The listener captures the shared pointer by value, so the journal lives as long as the
    // listener does. Each call appends a small JSON object such as {"consent":true}.
    if (journal)
        max->Record().SetConsentListener([journal](bool consent) {
            journal->Append("max", "set_has_user_consent", "",
                            std::string("{\"consent\":") + (consent ? "true" : "false") + "}");
        });
    system->Add(max);
    Services().Set<MaxSdk>(max);
    return max;
}

} // namespace ka
