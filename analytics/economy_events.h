#pragma once
// Coins and purchases reported as resource and business events: coins gained
// or spent, a rewarded currency, a shop purchase and an in-app purchase. Each
// operation reports to GameAnalytics, then AppMetrica, then Firebase, under
// the names each service's dashboards expect. Holds no state. Main thread
// only.

#include <string>

namespace ka {

class EconomyEvents {
public:
    void LogResourceEvent(bool isAdd, float Ammount, std::string ItemType);
    void LogRewardEvent(float rewardAmount, std::string rewardType);
    void LogShopPurchaseEvent(int price, std::string itemID, std::string itemName);
    void LogIAPPurchaseEvent(int price, std::string itemID, std::string itemName);

protected:
    EconomyEvents() = default;
    ~EconomyEvents() = default;
    EconomyEvents(const EconomyEvents&) = default;
    EconomyEvents& operator=(const EconomyEvents&) = default;
};

} // namespace ka
