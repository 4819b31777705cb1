#pragma once
// The simulated MAX network of a desktop run, beside AdMob's on the same
// stage and engine system, reading the purpose consents from the consent
// platform's store; and the settings of a run's simulated consent platform
// and mediation, read from the same KEY=VALUE assignments as the networks'.

#include "services/ads/max_sim.h"
#include "services/consent/simulated_consent.h"

#include <memory>
#include <string>

namespace ka {

class EventJournal;

/// Takes "consent.KEY" and the MAX-only keys of `assignment`; false when
/// the key is not one of them (it is then the ad networks'), or, with
/// `error` set, when its value is bad.
bool ApplyConsentOrMediationSetting(std::string_view assignment, ConsentSimSettings& consent,
                                    MaxMediationSimSettings& mediation, std::string* error);

/// The MAX network's place in the consent flow, from the consent platform's region.
MaxConsentFlowUserGeography GeographyOf(const ConsentSimSettings& consent);

/// Installs the simulated MAX network into the current engine (after the
/// AdMob simulation, whose stage it shares); returns it so tests can drive it.
/// With a journal, what MAX is told of consent is journalled as "max".
std::shared_ptr<MaxSim> InstallMaxSimulation(const AdSimSettings& settings,
                                             MaxMediationSimSettings mediation,
                                             std::shared_ptr<ConsentStore> consent,
                                             std::shared_ptr<EventJournal> journal = nullptr);

} // namespace ka
