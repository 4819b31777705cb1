/*
 * Turns the MAX SDK's region and purpose answers into two integer preferences, region first and
 * personalisation second, with every setter saving the store at once so that the answers can be
 * read back without the SDK.
 */
#include "ads/networks/consent_manager.h"

#include "ads/orchestration/ad_layer_state.h"
#include "platform/max.h"
#include "platform/prefs.h"
#include "platform/services.h"

#include <string>

namespace ka {
namespace {

void StoreFlag(const char* key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    PlayerPrefs::Save();
}

const char* Text(bool value) {
    return value ? "True" : "False";
}

void DebugLog(const std::string& message) {
    if (AdLayerState::Current()) AdLayerState::Current()->DebugLog(message);
}

} // namespace

bool ConsentManager::isEurArea() {
    return PlayerPrefs::GetInt("Consent_isEurArea", 0) == 1;
}

void ConsentManager::isEurArea(bool value) {
    StoreFlag("Consent_isEurArea", value);
}

bool ConsentManager::isPersonalized() {
    return PlayerPrefs::GetInt("Consent_isPersonalized", 0) == 1;
}

void ConsentManager::isPersonalized(bool value) {
    StoreFlag("Consent_isPersonalized", value);
}

void ConsentManager::GatherConsent() {
    const MaxSdk* max = Service<MaxSdk>();
    const bool gdpr = max && max->GetSdkConfiguration().consentFlowUserGeography ==
                                 MaxConsentFlowUserGeography::Gdpr;
    isEurArea(gdpr);
    // Outside the region no purpose is asked, and the stored false replaces whatever an earlier
    // run left there.
    if (gdpr)
        CheckPurpose();
    else
        isPersonalized(false);
    DebugLog(std::string("isPersonalized = ") + Text(isPersonalized()) +
             ", isEurArea = " + Text(isEurArea()));
}

void ConsentManager::CheckPurpose() {
    const MaxSdk* max = Service<MaxSdk>();
    std::string acquired;
    // One character per purpose, in kPurposes order: with purpose 3 alone not granted the text is
    // "1101111", and with no SDK "0000000".
    for (int purpose : kPurposes)
        acquired +=
            max && max->GetPurposeConsent(purpose) == MaxPurposeConsent::Granted ? '1' : '0';
    DebugLog("Consent AquiredPurpose : " + acquired);
    // The literal needs one '1' for each entry of kPurposes; with a different count the comparison
    // could not succeed.
    isPersonalized(acquired == "1111111");
}

} // namespace ka
