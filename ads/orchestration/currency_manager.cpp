/*
 * Changes the stored coin balance and redraws its label from storage after each change. Rewarded
 * test adverts feed the same path: the controller's callback adds a fixed amount through
 * UpdateCurrencyAmount, which clamps the sum, stores it and refreshes the label.
 */
#include "ads/orchestration/currency_manager.h"

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui_text.h"
#include "progress/data_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace ka {

void CurrencyManager::VisitFields(FieldVisitor& v) {
    Field(v, "CurrencyText", CurrencyText);
    Field(v, "MAXManager", MAXManager);
    Field(v, "AdmobManager", AdmobManager);
}

void CurrencyManager::RegisterMethods(MethodTable<CurrencyManager>& t) {
    t.Add("UpdateCurrencyAmount", &CurrencyManager::UpdateCurrencyAmount)
        .Add("TestRewardedCallMAX", &CurrencyManager::TestRewardedCallMAX)
        .Add("TestRewardedCallAdmob", &CurrencyManager::TestRewardedCallAdmob)
        .Add("TestRewardedCallBack", &CurrencyManager::TestRewardedCallBack);
}

void CurrencyManager::Awake() {
    // The shared reference is replaced only when it is empty or already this object, so a
    // duplicate destroys its whole scene object and leaves the first in place.
    if (Instance && Instance.Get() != this) {
        Destroy(GetGameObject());
        return;
    }
    Instance = this;
}

void CurrencyManager::Start() {
    ShowBalance();
}

void CurrencyManager::ShowBalance() {
    // A balance never stored reads as 0.
    if (Text* label = CurrencyText.Get())
        label->text = std::to_string(PlayerPrefs::GetInt("TotalEarning", 0));
}

void CurrencyManager::UpdateCurrencyAmount(int Amount) {
    // A balance at the edge of the int range stays there instead of
    // wrapping round to the other sign.
    const int64_t sum = int64_t{PlayerPrefs::GetInt("TotalEarning", 0)} + Amount;
    // The sum is made in 64 bits so it cannot overflow before the clamp: 2147483640 plus 10 gives
    // 2147483650, stored as 2147483647.
    const auto balance = static_cast<int32_t>(std::clamp<int64_t>(
        sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // Through the player data when it is there, so its copy stays true.
    if (DataManager* data = DataManager::Instance.Get()) {
        data->TotalEarningGetSet(balance);
    } else {
        // Without player data the preference is written here and saved at once; a failed save is
        // logged, and the label is still refreshed.
        PlayerPrefs::SetInt("TotalEarning", balance);
        if (!PlayerPrefs::Save()) Log::Error("ads", "the coin balance could not be saved");
    }
    ShowBalance();
}

void CurrencyManager::TestRewardedCallMAX() {
    if (MaxMediationController* max = MAXManager.Get())
        max->ShowRewardedAd([self = Ref<CurrencyManager>(this)] {
            // The advert may outlast this manager, so the callback holds a Ref and tests it before
            // paying.
            if (self) self->TestRewardedCallBack();
        });
}

void CurrencyManager::TestRewardedCallAdmob() {
    if (GoogleAdMobController* admob = AdmobManager.Get())
        admob->ShowRewardedAd([self = Ref<CurrencyManager>(this)] {
            if (self) self->TestRewardedCallBack();
        });
}

void CurrencyManager::TestRewardedCallBack() {
    UpdateCurrencyAmount(10);
}

KA_REGISTER_COMPONENT(CurrencyManager)

} // namespace ka
