/*
 * Draws simulated players and checks that they are repeatable, varied and within range. A profile
 * depends only on the population seed, the player's index and the longest session, so the
 * statistical checks give the same result on each run. The last test turns a hand-filled profile
 * into the command-line arguments that carry it to a game run.
 */
#include "studio/player_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace ka {
namespace {

TEST(PlayerProfileTest, ThePlayerIsFixedByThePopulationSeedAndIndex) {
    const PlayerProfile a = DrawPlayerProfile(7, 3, 12);
    const PlayerProfile b = DrawPlayerProfile(7, 3, 12);
    EXPECT_EQ(a.PlayArguments(), b.PlayArguments());
    // Neighbours and other populations are other players.
    EXPECT_NE(a.PlayArguments(), DrawPlayerProfile(7, 4, 12).PlayArguments());
    EXPECT_NE(a.seed, DrawPlayerProfile(8, 3, 12).seed);
}

TEST(PlayerProfileTest, APopulationHasTheMixOfPlayersItIsMeantToHave) {
    constexpr int kPlayers = 4000;
    constexpr int kMaxLevels = 12;
    std::map<std::string, int> ages;
    int declined = 0, away = 0, watchers = 0;
    std::map<int64_t, int> seeds;
    for (int i = 0; i < kPlayers; ++i) {
        const PlayerProfile p = DrawPlayerProfile(1, i, kMaxLevels);
        // With a maximum of 12, sessions run from 3 to 12 levels.
        ASSERT_GE(p.levels, kMaxLevels / 4);
        ASSERT_LE(p.levels, kMaxLevels);
        ASSERT_GT(p.seed, 0);
        // Each seed is a key, so a repeated one would leave fewer keys than players.
        ++seeds[p.seed];
        ++ages[p.age];
        declined += p.consent == "decline";
        watchers += p.videos > 0;
        ASSERT_GE(p.videos, 0.0f);
        ASSERT_LE(p.videos, 1.0f);
        if (!p.backgroundAt.empty()) {
            ++away;
            // A time away needs a length above zero; players who never leave are not checked for
            // one.
            ASSERT_GT(p.backgroundFor, 0);
        }
    }
    EXPECT_EQ(seeds.size(), static_cast<std::size_t>(kPlayers)) << "two players share a run";
    auto share = [](int n) { return static_cast<double>(n) / kPlayers; };
    // For 4000 draws at 0.20 the standard deviation is about 0.006, so 0.03 leaves room for chance
    // but not for a wrong share.
    EXPECT_NEAR(share(declined), 0.20, 0.03);
    EXPECT_NEAR(share(away), 0.35, 0.03);
    EXPECT_NEAR(share(watchers), 0.50, 0.03);
    EXPECT_NEAR(share(ages["<13"]), 0.05, 0.015);
    EXPECT_NEAR(share(ages[">18"]), 0.75, 0.03);
    EXPECT_EQ(ages.size(), 4u);
}

TEST(PlayerProfileTest, EverySessionLengthUpToTheLongestOccurs) {
    for (int maxLevels : {1, 2, 5}) {
        std::map<int, int> lengths;
        for (int i = 0; i < 500; ++i)
            ++lengths[DrawPlayerProfile(3, i, maxLevels).levels];
        EXPECT_EQ(lengths.rbegin()->first, maxLevels);
        // The map is sorted, so its ends are the shortest and longest sessions. Integer division
        // gives 0 for maxima 1 and 2, raised to 1, and 5 / 4 gives 1.
        EXPECT_EQ(lengths.begin()->first, std::max(1, maxLevels / 4));
    }
}

TEST(PlayerProfileTest, ArgumentsSayEverythingTheProfileHolds) {
    PlayerProfile p;
    p.seed = 42;
    p.levels = 5;
    p.backgroundAt = {12.5};
    p.backgroundFor = 3;
    p.videos = 0.5f;
    p.consent = "decline";
    p.age = "13-16";
    // The comparison covers order as well as content, and fractions are written with three
    // decimals.
    const std::vector<std::string> expected = {
        "--levels",         "5",     "--seed",       "42",    "--bot-consent",   "decline",
        "--bot-age",        "13-16", "--bot-videos", "0.500", "--background-at", "12.500",
        "--background-for", "3.000"};
    EXPECT_EQ(p.PlayArguments(), expected);
}

} // namespace
} // namespace ka
