#include "studio/player_profile.h"

#include <algorithm>
#include <cstdio>

namespace ka {
namespace {

/// SplitMix64: a small generator whose sequence is fixed by its seed on
/// every platform.
class Draws {
public:
    explicit Draws(uint64_t seed) : m_state(seed) {}
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    /// Uniform in [low, high].
    int Between(int low, int high) {
        return low + static_cast<int>(Unit() * static_cast<double>(high - low + 1));
    }

private:
    uint64_t m_state;
};

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}

} // namespace

PlayerProfile DrawPlayerProfile(int64_t populationSeed, int index, int maxLevels) {
    Draws draws(static_cast<uint64_t>(populationSeed) * 0x100000001B3ull +
                static_cast<uint64_t>(index));
    PlayerProfile p;
    // A positive seed that fits every seed option.
    p.seed = static_cast<int64_t>(draws.Next() >> 33) + 1;
    // Sessions run from a quarter of the longest to the longest: most
    // players stop before the studio's horizon, none plays past it.
    maxLevels = std::max(1, maxLevels);
    p.levels = draws.Between(std::max(1, maxLevels / 4), maxLevels);
    // About a third of players leave the app once (a message, a call), for
    // a few seconds to half a minute, somewhere in their session: that is
    // when an app-open advert may greet their return.
    if (draws.Unit() < 0.35) {
        const double session = 8.0 * p.levels + 10.0;
        p.backgroundAt.push_back(6.0 + draws.Unit() * session);
        p.backgroundFor = 2.0 + draws.Unit() * 28.0;
    }
    // Half never watch a video for a punch; the others at a rate of their own.
    p.videos = draws.Unit() < 0.5 ? 0.0f : static_cast<float>(0.25 + 0.75 * draws.Unit());
    // One player in five declines personalised adverts.
    p.consent = draws.Unit() < 0.2 ? "decline" : "accept";
    const double age = draws.Unit();
    p.age = age < 0.05 ? "<13" : age < 0.15 ? "13-16" : age < 0.25 ? "16-18" : ">18";
    return p;
}

std::vector<std::string> PlayerProfile::PlayArguments() const {
    std::vector<std::string> args = {"--levels",      std::to_string(levels),
                                     "--seed",        std::to_string(seed),
                                     "--bot-consent", consent,
                                     "--bot-age",     age};
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.3f", static_cast<double>(videos));
    args.insert(args.end(), {"--bot-videos", rate});
    for (double at : backgroundAt)
        args.insert(args.end(), {"--background-at", Seconds(at)});
    if (!backgroundAt.empty())
        args.insert(args.end(), {"--background-for", Seconds(backgroundFor)});
    return args;
}

} // namespace ka
