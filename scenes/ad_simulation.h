#pragma once
// The simulated ad networks of a desktop run: the engine system that paces
// their callbacks, the overlay that draws their adverts over the game, and
// AdMob's simulation in the registry, where the controller finds it.

#include "services/ads/ad_sim_settings.h"

#include <memory>

namespace ka {

class AdMobSim;

/// Installs the simulation into the current engine; returns the AdMob
/// network so that callers (tests) can drive it.
std::shared_ptr<AdMobSim> InstallAdSimulation(const AdSimSettings& settings);

} // namespace ka
