/*
 * Lets consent code run against plain fields that a test sets beforehand and reads afterwards. A
 * purpose question goes to the `purposes` map, then to the store, and ends as Unknown if neither
 * answers. Consent flags, purpose questions, full-screen shows and banner hides are recorded,
 * while advert event handlers are dropped, so showing an advert never calls back.
 */
#pragma once
// A MAX SDK that only answers what consent asks of it: the geography of its
// configuration and the purpose consents, read from a consent store as the
// real SDK reads the consent platform's TCF keys. Everything else is
// recorded and does nothing.

#include "platform/max.h"
#include "services/consent/consent_store.h"

#include <map>
#include <memory>
#include <vector>

namespace ka::test {

class FakeMaxSdk final : public MaxSdk {
public:
    MaxSdkConfiguration configuration;
    /// Where purpose answers come from; `purposes` wins for a purpose it holds.
    std::shared_ptr<ConsentStore> store;
    // Overrides by purpose number, for answers that a test wants without filling a store.
    std::map<int, MaxPurposeConsent> purposes;
    // Mutable because the const GetPurposeConsent appends to it; repeated questions are kept, in
    // order.
    mutable std::vector<int> purposesAsked;
    std::vector<bool> consentCalls;

    void InitializeSdk(std::function<void(const MaxSdkConfiguration&)> initialized) override {
        // Calls back before InitializeSdk returns, so `configuration` must be set first. An empty
        // callback is skipped.
        if (initialized) initialized(configuration);
    }
    // True even before InitializeSdk is called, so code that waits for initialization can't be
    // tested through this flag.
    bool IsInitialized() const override { return true; }
    MaxSdkConfiguration GetSdkConfiguration() const override { return configuration; }
    void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string>) override {}
    void SetVerboseLogging(bool) override {}
    void SetHasUserConsent(bool consent) override { consentCalls.push_back(consent); }
    MaxPurposeConsent GetPurposeConsent(int purpose) const override {
        // Recorded before the lookup, so a question that ends as Unknown is listed too.
        purposesAsked.push_back(purpose);
        if (auto it = purposes.find(purpose); it != purposes.end()) return it->second;
        // A store with no answer falls through to Unknown, which is kept apart from Denied. With
        // purposes {1: Denied} and a store that grants 1 and 3, purpose 1 gives Denied and 3 gives
        // Granted.
        if (store)
            if (const std::optional<bool> answer = store->Purpose(purpose))
                return *answer ? MaxPurposeConsent::Granted : MaxPurposeConsent::Denied;
        return MaxPurposeConsent::Unknown;
    }
    void Subscribe(MaxAdFormat, MaxAdEvents) override {}
    // Kept so that a test can call the listeners itself; nothing in this class calls them.
    std::vector<MaxImpressionListener> impressionListeners;
    void SubscribeImpressionRevenue(MaxImpressionListener listener) override {
        impressionListeners.push_back(std::move(listener));
    }
    void CreateBanner(const std::string&, MaxBannerPosition) override {}
    void SetBannerExtraParameter(const std::string&, const std::string&,
                                 const std::string&) override {}
    void UpdateBannerPosition(const std::string&, MaxBannerPosition) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override { ++bannerHides; }
    void CreateMRec(const std::string&, MaxAdViewPosition) override {}
    void SetMRecExtraParameter(const std::string&, const std::string&,
                               const std::string&) override {}
    void UpdateMRecPosition(const std::string&, MaxAdViewPosition) override {}
    void ShowMRec(const std::string&) override {}
    void HideMRec(const std::string&) override {}
    void LoadInterstitial(const std::string&) override {}
    // One flag serves all three full-screen formats, whatever the unit. A show neither checks nor
    // clears it, so an advert stays ready after being shown.
    bool IsInterstitialReady(const std::string&) const override { return fullScreenReady; }
    void ShowInterstitial(const std::string&, const std::string& placement) override {
        // The unit id is left out, so shows of two units with the same placement look alike.
        shows.push_back("interstitial " + placement);
    }
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) const override { return fullScreenReady; }
    void ShowRewardedAd(const std::string&, const std::string& placement) override {
        shows.push_back("rewarded " + placement);
    }
    void LoadAppOpenAd(const std::string&) override {}
    bool IsAppOpenAdReady(const std::string&) const override { return fullScreenReady; }
    void ShowAppOpenAd(const std::string&, const std::string& placement) override {
        shows.push_back("app_open " + placement);
    }

    /// Every full-screen format reads as loaded.
    bool fullScreenReady = false;
    /// Each full-screen show, "format placement".
    std::vector<std::string> shows;
    // Counts calls for all units together, including hides of a banner that was never shown.
    int bannerHides = 0;
    void ShowMediationDebugger() override {}
};

} // namespace ka::test
