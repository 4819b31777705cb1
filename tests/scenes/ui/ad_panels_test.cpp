/*
 * Loads the gameplay scene twice in one engine to tell apart what persists from what is rebuilt.
 * The two advert panel holders must be the same objects after the second load, while the coin
 * label is looked up again and has to show the total carried over from the first level.
 */
#include "scenes/ui/ad_panels.h"

#include "ads/orchestration/ad_break_handler.h"
#include "ads/orchestration/ad_break_panel_handler.h"
#include "ads/orchestration/currency_manager.h"
#include "ads/orchestration/interstitial_ad_handler.h"
#include "ads/orchestration/interstitial_panel_handler.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scenes/gameplay_scene.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;

class AdPanelsScene : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;

    void SetUp() override { RegisterGamePlayScene(); }
    void Load() {
        SceneManager::LoadScene(kGamePlaySceneName);
        // Twelve frames, 0.2 seconds, let the loaded scene start up before anything is looked up.
        for (int i = 0; i < 12; ++i)
            engine.Step(kFrame);
    }
};

TEST_F(AdPanelsScene, PanelsAreMadeOnceAndOutliveLevelsWhileEachLevelHasItsCoinLabel) {
    PlayerPrefs::SetInt("TotalEarning", 30);
    Load();
    InterstitialAdHandler* holder = InterstitialAdHandler::Instance.Get();
    AdBreakPanelHandler* breaks = AdBreakPanelHandler::Instance.Get();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(breaks, nullptr);
    ASSERT_TRUE(holder->InterBreakPanel);
    EXPECT_FALSE(holder->InterBreakPanel->ActiveSelf());
    auto* loading = holder->InterBreakPanel->GetComponent<InterstitialPanelHandler>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->FillerImage);
    ASSERT_TRUE(breaks->AdBreakPanel);
    auto* countdown = breaks->AdBreakPanel->GetComponent<AdBreakHandler>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->FillerImage && countdown->TimerCountNumber);

    CurrencyManager* coins = CurrencyManager::Instance.Get();
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(coins->CurrencyText);
    EXPECT_EQ(coins->CurrencyText->text, "30");

    // The stored 30 plus 10 makes 40, the figure the next level's label must show after the
    // reload.
    coins->UpdateCurrencyAmount(10);
    Load();
    EXPECT_EQ(InterstitialAdHandler::Instance.Get(), holder);
    EXPECT_EQ(AdBreakPanelHandler::Instance.Get(), breaks);
    // Fetched anew, since the instance found before the reload belonged to the earlier level's
    // scene.
    CurrencyManager* next = CurrencyManager::Instance.Get();
    ASSERT_NE(next, nullptr) << "the next level's label takes over";
    ASSERT_TRUE(next->CurrencyText);
    EXPECT_TRUE(next->CurrencyText->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(next->CurrencyText->text, "40");
}

} // namespace
} // namespace ka
