#pragma once
// The consent side of a run: the consent platform behind the game (the
// simulated one on the desktop, its answers in the data directory), and the
// run-wide objects that gather and report consent.

#include "services/consent/simulated_consent.h"

#include <filesystem>
#include <memory>

namespace ka {

/// The record of the player's answer in `dataDir`.
std::filesystem::path ConsentRecordFile(const std::filesystem::path& dataDir);

/// Sets the simulated consent platform, with its store in `dataDir` (none:
/// memory only), as the current engine's consent platform.
std::shared_ptr<SimulatedConsentPlatform>
InstallConsentPlatform(const std::filesystem::path& dataDir, ConsentSimSettings settings);

/// The consent flow and the Adjust reporter, made once per run; they
/// survive scene loads.
void EnsureConsentObjects();

} // namespace ka
