/*
 * Checks a coin counter that keeps its balance in PlayerPrefs under "TotalEarning", mirrors it in
 * a text label and allows one live manager at a time.
 */
#include "ads/orchestration/currency_manager.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui_text.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

class CurrencyManagerTest : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;

    // Connects the label before the engine steps, because the manager has to find it when it first
    // shows the balance.
    CurrencyManager& Create(Text** label = nullptr) {
        GameObject& go = GameObject::Create("Coins");
        Text& text = go.AddComponent<Text>();
        CurrencyManager& coins = go.AddComponent<CurrencyManager>();
        coins.CurrencyText = &text;
        if (label) *label = &text;
        return coins;
    }
};

TEST_F(CurrencyManagerTest, AmountsAddToTheStoredBalanceAndTheLabelFollows) {
    Text* label = nullptr;
    CurrencyManager& coins = Create(&label);
    engine.Step(0.1f);
    EXPECT_EQ(label->text, "0") << "an absent balance reads 0";
    coins.UpdateCurrencyAmount(10);
    coins.UpdateCurrencyAmount(10);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalEarning", -1), 20);
    EXPECT_EQ(label->text, "20");
    coins.UpdateCurrencyAmount(-25);
    EXPECT_EQ(label->text, "-5") << "negative amounts subtract";
    PlayerPrefs::SetInt("TotalEarning", 2147483640);
    // 2147483640 + 100 would pass the 32-bit limit by 93, so the balance stops at 2147483647.
    coins.UpdateCurrencyAmount(100);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalEarning", 0), 2147483647) << "no wrap to negative";
    coins.TestRewardedCallBack();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalEarning", 0), 2147483647);
}

TEST_F(CurrencyManagerTest, TheLabelShowsTheStoredBalanceBeforeTheFirstFrame) {
    PlayerPrefs::SetInt("TotalEarning", 140);
    Text* label = nullptr;
    Create(&label);
    engine.Step(0.1f);
    EXPECT_EQ(label->text, "140");
}

TEST_F(CurrencyManagerTest, ASecondManagerRemovesItselfWhileTheFirstLives) {
    CurrencyManager& first = Create();
    GameObject* second = &Create().GetGameObject();
    // The Ref turns false once its object is destroyed, which the raw pointer could not tell.
    Ref<GameObject> secondRef = second;
    engine.Step(0.1f);
    EXPECT_EQ(CurrencyManager::Instance.Get(), &first);
    EXPECT_FALSE(secondRef) << "the second one's object is gone";

    // Removing the first manager empties Instance, so a later one can take the role instead of
    // removing itself.
    Destroy(first.GetGameObject());
    engine.Step(0.1f);
    EXPECT_FALSE(CurrencyManager::Instance);
    CurrencyManager& third = Create();
    engine.Step(0.1f);
    EXPECT_EQ(CurrencyManager::Instance.Get(), &third);
}

} // namespace
} // namespace ka
