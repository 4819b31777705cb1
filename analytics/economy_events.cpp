/*
 * Turns a coin or purchase moment into one report per analytics service: a typed GameAnalytics
 * event, a nested-JSON AppMetrica event and a single flat text for Firebase. Wording that several
 * services share is built once, before the first report, so they cannot drift apart. A missing
 * GameAnalytics service skips only its own step; the AppMetrica and Firebase calls still run.
 */
#include "analytics/economy_events.h"

#include "analytics/app_matrica_events.h"
#include "analytics/event_reports.h"
#include "platform/gameanalytics.h"

namespace ka {
using namespace event_reports;

void EconomyEvents::LogResourceEvent(bool isAdd, float Ammount, std::string ItemType) {
    const S flowName = isAdd ? "Source_Coins" : "Sink_Coins";
    if (GameAnalyticsSdk* ga = GA())
        ga->NewResourceEvent(isAdd ? GAResourceFlowType::Source : GAResourceFlowType::Sink, "Coins",
                             Ammount, ItemType, "");
    // The flow name becomes a JSON key here, so an amount text "50" gives
    // {"Design":{"Source_Coins":"50"}}; Firebase gets both parts joined as "Source_Coins_50".
    AppMatricaEvents::Log_Design_Event({"Design", flowName, Num(Ammount)});
    ReportToFirebase(flowName + "_" + Num(Ammount));
}

void EconomyEvents::LogRewardEvent(float rewardAmount, std::string rewardType) {
    const S text = "VirtualCurrency_" + Num(rewardAmount) + "_Reward Type_" + rewardType + "_";
    if (GameAnalyticsSdk* ga = GA())
        ga->NewResourceEvent(GAResourceFlowType::Sink, "VirtualCurrency", rewardAmount, rewardType,
                             "");
    AppMatricaEvents::Log_Design_Event({"ShopPurchase", text});
    ReportToFirebase(text);
}

void EconomyEvents::LogShopPurchaseEvent(int price, std::string itemID, std::string itemName) {
    const S text =
        "Virtual Currency_" + Num(price) + "_Shop Purchase_" + itemID + "_Item Name_" + itemName;
    if (GameAnalyticsSdk* ga = GA())
        ga->NewBusinessEvent("Virtual Currency", price, "Shop Purchase", itemID, itemName);
    AppMatricaEvents::Log_Design_Event({"ShopPurchase", text});
    ReportToFirebase(text);
}

void EconomyEvents::LogIAPPurchaseEvent(int price, std::string itemID, std::string itemName) {
    // In AppMetrica this lands under "ShopPurchase", as rewards and shop purchases do, so the
    // leading "USD_" is what tells them apart.
    const S text =
        "USD_" + Num(price) + "_IAP Purchase__Item Id_" + itemID + "_Item Name_" + itemName;
    if (GameAnalyticsSdk* ga = GA())
        ga->NewBusinessEvent("USD", price, "IAP Purchase", itemID, itemName);
    AppMatricaEvents::Log_Design_Event({"ShopPurchase", text});
    ReportToFirebase(text);
}

} // namespace ka
