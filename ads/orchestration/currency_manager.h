#pragma once
// The coin balance: the int stored under "TotalEarning", shown in a label.
// It keeps no copy of the balance. The first manager created is the shared
// one; a later one removes its own scene object while the first lives.
// Its test hooks show a rewarded advert that pays 10 coins.

#include "platform/engine.h"

namespace ka {

class GoogleAdMobController;
class MaxMediationController;
class Text;

class CurrencyManager final : public Component {
    KA_COMPONENT(CurrencyManager)
public:
    static inline Ref<CurrencyManager> Instance;

    /// Shows the coin balance.
    Ref<Text> CurrencyText;
    Ref<MaxMediationController> MAXManager;
    Ref<GoogleAdMobController> AdmobManager;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<CurrencyManager>& t);
    void Awake() override;
    void Start() override;

    /// Adds `Amount` (negative subtracts) to the stored balance and shows it.
    void UpdateCurrencyAmount(int Amount);
    void TestRewardedCallMAX();
    void TestRewardedCallAdmob();
    void TestRewardedCallBack();

private:
    void ShowBalance();
};

} // namespace ka
