#pragma once
// A simulated player for a many-player dry run: how long they play, whether
// they leave the app now and then, how often they watch a video to unlock a
// punch, how they answer the consent form and which age group they give.
// Everything is drawn from the player's own seed, so the same seed is the
// same player for every document compared.

#include <cstdint>
#include <string>
#include <vector>

namespace ka {

struct PlayerProfile {
    /// Seeds the player's run (the game's random numbers and the bot's
    /// choices).
    int64_t seed = 1;
    /// Levels the player completes before leaving.
    int levels = 1;
    /// Game seconds at which the app goes to the background, each time for
    /// `backgroundFor` seconds.
    std::vector<double> backgroundAt;
    double backgroundFor = 0;
    /// The chance that the player unlocks a reached punch with the video.
    float videos = 0;
    /// "accept" or "decline".
    std::string consent = "accept";
    /// "<13", "13-16", "16-18" or ">18".
    std::string age = ">18";

    /// The `play` arguments that make the bot play as this player.
    std::vector<std::string> PlayArguments() const;
};

/// Player `index` of a population seeded with `populationSeed`, playing at
/// most `maxLevels` levels. Draws with our own arithmetic, not the standard
/// library's distributions, whose results differ between libraries.
PlayerProfile DrawPlayerProfile(int64_t populationSeed, int index, int maxLevels);

} // namespace ka
