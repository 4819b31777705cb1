// The AdMob controller's full-screen formats: the interstitial, the rewarded
// advert and the app-open advert, and the return to the app that shows one.

#include "ads/networks/google_admob_controller.h"

#include "ads/networks/gdpr_work.h"
#include "ads/networks/google_admob_shared.h"
#include "ads/orchestration/ad_watch.h"
#include "ads/orchestration/interstitial_ad_handler.h"
#include "ads/orchestration/remote_values_load.h"
#include "player/rate_us_controller.h"
#include "player/toast_message.h"
#include "player/toast_texts.h"

#include <fmt/format.h>

#include <utility>

namespace ka {

using namespace admob;
using namespace admob_controller;

// Interstitial.

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    if (!GDPRWork::ConsentSettled()) return; // no request before consent has settled
    const Ref<GoogleAdMobController> self(this);
    AdLayerState* rv = Orchestrator();
    AdMobSdk* sdk = Service<AdMobSdk>();
    PrintStatus("Requesting Admob Interstitial ad");
    DestroyInterstitialAd();
    if (!sdk) return;
    const std::string unitId = rv && rv->TestAds ? TestInterstitialAdUnitId : Admob_Interstitial_Id;
    auto info = NewAdObject(unitId, static_cast<int>(GAAdMobAdKind::Interstitial));
    m_interstitial = info;
    sdk->LoadInterstitialAd(
        unitId, AdRequest{},
        [self, info](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
            Dispatch(self, [ad, error, info](GoogleAdMobController& c) {
                c.OnInterstitialLoaded(ad, error, info);
            });
        });
}

void GoogleAdMobController::OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad,
                                                 std::optional<AdError> error,
                                                 std::shared_ptr<AdObject> info) {
    const Ref<GoogleAdMobController> self(this);
    if (m_interstitial != info) {
        // A newer request replaced this one: what it loaded is not kept.
        if (ad) ad->Destroy();
        return;
    }
    if (error) {
        PrintStatus("Admob Interstitial ad failed to load with error: " + error->message);
        AdEvent(GAAdAction::FailedShow, GAAdType::Interstitial, "Interstitial");
        return;
    }
    if (!ad) {
        // Neither an advert nor an error: an empty slot, as after a failed load.
        PrintStatus("Admob Interstitial Unexpected error: Interstitial load event fired with "
                    "null ad and null error.");
        return;
    }
    PrintStatus("Admob Interstitial ad loaded.");
    AdEvent(GAAdAction::Loaded, GAAdType::Interstitial, "Interstitial");
    interstitialAd = ad;
    auto live = [](GoogleAdMobController& c, const std::shared_ptr<AdObject>& i) {
        return c.m_interstitial == i && c.interstitialAd;
    };
    FullScreenContentEvents e;
    e.OnAdFullScreenContentOpened = [self, info, live] {
        ShowingAd = true;
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            c.SetShowingAd();
            AdDecisions::OnScreen(std::exchange(info->decision, 0));
            AdEvent(GAAdAction::Clicked, GAAdType::Interstitial, "Interstitial");
            c.PrintStatus("Admob Interstitial ad opening.");
        });
    };
    e.OnAdFullScreenContentClosed = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            info->onScreen = false;
            c.PrintStatus("Admob Interstitial ad closed.");
            if (InterstitialAdHandler* holder = InterstitialAdHandler::Instance.Get())
                if (GameObject* panel = holder->InterBreakPanel.Get()) panel->SetActive(false);
            c.RequestAndLoadInterstitialAd();
            c.ShowingAdStatus();
            ResumeLevelTimer();
        });
    };
    e.OnAdImpressionRecorded = [] {
        PrintStatusFromSdk("Admob Interstitial ad recorded an impression.");
    };
    e.OnAdClicked = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            AdEvent(GAAdAction::Clicked, GAAdType::Interstitial, "Interstitial");
            c.PrintStatus("Admob Interstitial ad recorded a click.");
        });
    };
    e.OnAdFullScreenContentFailed = [self, info, live](const AdError& error) {
        PrintStatusFromSdk("Interstitial ad failed to show with error: " + error.message);
        // It never showed: end the show as a close would, or the flag and
        // the paused level timer would stay for the rest of the run.
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info) || !info->onScreen) return;
            info->onScreen = false;
            AdDecisions::Refuse(std::exchange(info->decision, 0), AdGate::DisplayFailed);
            if (!c.OtherOnScreen(info.get())) c.ShowingAdStatus();
            ResumeLevelTimer();
        });
    };
    e.OnAdPaid = [self, info, live](const AdValue& value) {
        Dispatch(self, [info, live, value](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            c.PrintStatus(fmt::format("{0} (currency: {1}, value: {2}",
                                      "Interstitial ad received a paid event.", value.currencyCode,
                                      value.valueMicros));
            c.ReportPaid(value, *info);
        });
    };
    ad->SetEvents(std::move(e));
}

void GoogleAdMobController::ShowInterstitialAd() {
    AdLayerState* rv = Orchestrator();
    if (!rv) return;
    const AdDecisions::Ticket decision = AdDecisions::Take("Interstitial", kAdMobNetwork);
    const bool delayTimer = rv->Document().DelayAds_Work.DelayTimer;
    if (delayTimer && !rv->ShowAdNow && !rv->Direct_Interstitial_Call)
        return AdDecisions::Refuse(decision, AdGate::SpacingTimer);
    if (rv->AdsPurchased) AdDecisions::Refuse(decision, AdGate::AdsRemoved);
    if (!rv->AdsPurchased) {
        if (AdvertInProgress()) {
            // Another advert holds the screen, such as an app-open one put
            // up on return while this one's loading panel showed: this one
            // gives way rather than stand over it.
            PrintStatus("Showing Ad Thats Why Admob Interstitial Not Shown");
            AdDecisions::Refuse(decision, AdGate::AdOnScreen);
        } else if (interstitialAd && interstitialAd->CanShowAd()) {
            AdEvent(GAAdAction::Show, GAAdType::Interstitial, "Interstitial");
            FullScreenStarting();
            m_interstitial->onScreen = true;
            m_interstitial->decision = decision;
            interstitialAd->Show();
            SetShowingAd();
            PauseLevelTimer();
        } else {
            ToastMessage::ShowMessage(kNoAd);
            PrintStatus("Admob Interstitial ad is not ready yet.");
            AdDecisions::Refuse(decision, AdGate::NotReady);
            // Nothing shows: the flag is up for a second, as after a close,
            // unless another advert already holds it.
            if (!ShowingAd) {
                SetShowingAd();
                ShowingAdStatus();
            }
            if (!(m_interstitial && m_interstitial->onScreen)) RequestAndLoadInterstitialAd();
        }
    }
    if (delayTimer && rv->ShowAdNow) rv->ResetDelayAdTimer();
}

void GoogleAdMobController::DestroyInterstitialAd() {
    if (m_interstitial)
        AdDecisions::Refuse(std::exchange(m_interstitial->decision, 0), AdGate::Cancelled);
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = nullptr;
    m_interstitial = nullptr;
}

// Rewarded.

void GoogleAdMobController::RequestAndLoadRewardedAd() {
    if (!GDPRWork::ConsentSettled()) return; // no request before consent has settled
    const Ref<GoogleAdMobController> self(this);
    AdLayerState* rv = Orchestrator();
    AdMobSdk* sdk = Service<AdMobSdk>();
    PrintStatus("Requesting Admob Rewarded ad");
    DestroyRewardedAd();
    if (!sdk) return;
    const std::string unitId = rv && rv->TestAds ? TestRewardedAdUnitId : Admob_Rewarded_Id;
    auto info = NewAdObject(unitId, static_cast<int>(GAAdMobAdKind::Rewarded));
    m_rewarded = info;
    sdk->LoadRewardedAd(unitId, AdRequest{},
                        [self, info](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                            Dispatch(self, [ad, error, info](GoogleAdMobController& c) {
                                c.OnRewardedLoaded(ad, error, info);
                            });
                        });
}

void GoogleAdMobController::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad,
                                             std::optional<AdError> error,
                                             std::shared_ptr<AdObject> info) {
    const Ref<GoogleAdMobController> self(this);
    if (m_rewarded != info) {
        if (ad) ad->Destroy();
        return;
    }
    // A failed load clears nothing: whatever set the flag clears it itself,
    // and another advert may be on screen now.
    if (error) {
        AdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "Rewarded");
        PrintStatus("Admob Rewarded ad failed to load with error: " + error->message);
        return;
    }
    if (!ad) {
        AdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "Rewarded");
        PrintStatus("Admob Rewarded ad failed to load");
        return;
    }
    AdEvent(GAAdAction::Loaded, GAAdType::RewardedVideo, "Rewarded");
    PrintStatus("Admob Reward ad loaded.");
    rewardedAd = ad;
    auto live = [](GoogleAdMobController& c, const std::shared_ptr<AdObject>& i) {
        return c.m_rewarded == i && c.rewardedAd;
    };
    FullScreenContentEvents e;
    e.OnAdFullScreenContentOpened = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            AdEvent(GAAdAction::Clicked, GAAdType::RewardedVideo, "Rewarded");
            c.PrintStatus("Admob Reward ad opening.");
            c.SetShowingAd();
            AdDecisions::OnScreen(std::exchange(info->decision, 0));
        });
    };
    e.OnAdFullScreenContentClosed = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            info->onScreen = false;
            c.PrintStatus("Admob Reward ad closed.");
            // Closed before the reward was earned: nothing is granted, and
            // the player is told why.
            if (c.m_rewardShow != 0) ToastMessage::ShowMessage(toast_texts::kRewardNotEarned, 2.0f);
            c.RequestAndLoadRewardedAd();
            c.ShowingAdStatus();
            ResumeLevelTimer();
        });
    };
    e.OnAdImpressionRecorded = [] {
        PrintStatusFromSdk("Admob Reward ad recorded an impression.");
    };
    e.OnAdClicked = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            AdEvent(GAAdAction::Clicked, GAAdType::RewardedVideo, "Rewarded");
            c.SetShowingAd();
        });
    };
    e.OnAdFullScreenContentFailed = [self, info, live](const AdError& error) {
        PrintStatusFromSdk("Rewarded ad failed to show with error: " + error.message);
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info) || !info->onScreen) return;
            info->onScreen = false;
            AdDecisions::Refuse(std::exchange(info->decision, 0), AdGate::DisplayFailed);
            c.m_rewardShow = 0; // nothing was watched: nothing to earn
            if (!c.OtherOnScreen(info.get())) c.ShowingAdStatus();
            ResumeLevelTimer();
        });
    };
    e.OnAdPaid = [self, info, live](const AdValue& value) {
        Dispatch(self, [info, live, value](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            c.PrintStatus(
                fmt::format("Rewarded ad paid {0} {1}.", value.currencyCode, value.valueMicros));
            c.ReportPaid(value, *info);
        });
    };
    ad->SetEvents(std::move(e));
}

void GoogleAdMobController::ShowRewardedAd(std::function<void()> RewardCallback) {
    const Ref<GoogleAdMobController> self(this);
    RewardedCallBack = std::move(RewardCallback);
    const AdDecisions::Ticket decision = AdDecisions::Take("Rewarded", kAdMobNetwork);
    if (rewardedAd && rewardedAd->CanShowAd()) {
        AdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Rewarded");
        FullScreenStarting();
        SetShowingAd();
        PauseLevelTimer();
        m_rewarded->onScreen = true;
        m_rewarded->decision = decision;
        const uint64_t show = m_nextShow++;
        m_rewardShow = show;
        rewardedAd->Show([self, show](const Reward& reward) {
            PrintStatusFromSdk(fmt::format("Admob User earned Rewarded ad a reward: {0} {1} ",
                                           reward.amount, reward.type));
            // Granted for the show that earned it, once, whatever the
            // controller holds by the time this runs.
            Dispatch(self, [show](GoogleAdMobController& c) {
                if (c.m_rewardShow != show) return;
                c.m_rewardShow = 0;
                std::function<void()> grant = std::move(c.RewardedCallBack);
                c.RewardedCallBack = nullptr;
                if (!grant) return;
                AdWatch::RewardGranted("AdMob");
                grant();
            });
        });
    } else {
        PrintStatus("Rewarded ad is not ready yet.");
        ToastMessage::ShowMessage(kNoAd);
        AdDecisions::Refuse(decision, AdGate::NotReady);
        if (!ShowingAd) {
            SetShowingAd();
            ShowingAdStatus();
        }
        if (!(m_rewarded && m_rewarded->onScreen))
            Dispatch(self, [](GoogleAdMobController& c) { c.RequestAndLoadRewardedAd(); });
    }
}

bool GoogleAdMobController::CanShowRewardedAd() const {
    return rewardedAd && rewardedAd->CanShowAd();
}

void GoogleAdMobController::DestroyRewardedAd() {
    if (m_rewarded) AdDecisions::Refuse(std::exchange(m_rewarded->decision, 0), AdGate::Cancelled);
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = nullptr;
    m_rewarded = nullptr;
}

// App-open.

bool GoogleAdMobController::IsAppOpenAdAvailable() const {
    return !isShowingAppOpenAd && appOpenAd && appOpenAd->CanShowAd() &&
           static_cast<double>(Time::RealtimeSinceStartup()) < appOpenExpireTime;
}

void GoogleAdMobController::RequestAndLoadAppOpenAd() {
    if (!GDPRWork::ConsentSettled()) return; // no request before consent has settled
    const Ref<GoogleAdMobController> self(this);
    AdLayerState* rv = Orchestrator();
    AdMobSdk* sdk = Service<AdMobSdk>();
    PrintStatus("Requesting Admob App Open ad");
    DestroyAppOpenAd();
    if (!sdk) return;
    const std::string unitId = rv && rv->TestAds ? TestAppOpenAdUnitId : Admob_AppOpen_Id;
    auto info = NewAdObject(unitId, static_cast<int>(GAAdMobAdKind::AppOpen));
    m_appOpen = info;
    sdk->LoadAppOpenAd(unitId, AdRequest{},
                       [self, info](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                           Dispatch(self, [ad, error, info](GoogleAdMobController& c) {
                               c.OnAppOpenLoaded(ad, error, info);
                           });
                       });
}

void GoogleAdMobController::OnAppOpenLoaded(std::shared_ptr<AppOpenAd> ad,
                                            std::optional<AdError> error,
                                            std::shared_ptr<AdObject> info) {
    const Ref<GoogleAdMobController> self(this);
    if (m_appOpen != info) {
        if (ad) ad->Destroy();
        return;
    }
    if (error) {
        // Clears nothing: no app-open advert of this request is on screen,
        // and another advert may be.
        PrintStatus("Admob App open ad failed to load with error: " + error->message);
        return;
    }
    if (!ad) {
        PrintStatus("Admob App open ad failed to load.");
        return;
    }
    PrintStatus("Admob App Open ad loaded. Please background the app and return.");
    appOpenAd = ad;
    appOpenExpireTime = static_cast<double>(Time::RealtimeSinceStartup()) + APPOPEN_TIMEOUT;
    auto live = [](GoogleAdMobController& c, const std::shared_ptr<AdObject>& i) {
        return c.m_appOpen == i && c.appOpenAd;
    };
    FullScreenContentEvents e;
    e.OnAdFullScreenContentOpened = [self, info, live] {
        PrintStatusFromSdk("Admob App Open ad opened.");
        ShowingAd = true;
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            c.SetShowingAd();
            AdDecisions::OnScreen(std::exchange(info->decision, 0));
        });
    };
    e.OnAdFullScreenContentClosed = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            info->onScreen = false;
            c.PrintStatus("Admob App Open ad Closed.");
            c.isShowingAppOpenAd = false;
            c.RequestAndLoadAppOpenAd();
            ShowingAdFlag::ClearNow();
            ResumeLevelTimer();
        });
    };
    e.OnAdImpressionRecorded = [] {
        PrintStatusFromSdk("Admob App Open ad recorded an impression.");
    };
    e.OnAdClicked = [] { PrintStatusFromSdk("App open ad recorded a click."); };
    e.OnAdFullScreenContentFailed = [self, info, live](const AdError& error) {
        Dispatch(self, [info, live, message = error.message](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            c.PrintStatus("Admob App Open ad failed to present with error: " + message);
            AdDecisions::Refuse(std::exchange(info->decision, 0), AdGate::DisplayFailed);
            const bool wasShowing = info->onScreen;
            info->onScreen = false;
            c.isShowingAppOpenAd = false;
            c.DestroyAppOpenAd();
            c.RequestAndLoadAppOpenAd();
            if (wasShowing) {
                if (!c.OtherOnScreen(nullptr)) ShowingAdFlag::ClearNow();
                ResumeLevelTimer();
            }
        });
    };
    e.OnAdPaid = [self, info, live](const AdValue& value) {
        Dispatch(self, [info, live, value](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            c.PrintStatus(fmt::format("{0} (currency: {1}, value: {2}",
                                      "App open ad received a paid event.", value.currencyCode,
                                      value.valueMicros));
            c.ReportPaid(value, *info);
        });
    };
    ad->SetEvents(std::move(e));
}

void GoogleAdMobController::ShowAppOpenAd() {
    const AdDecisions::Ticket decision = AdDecisions::Take("AppOpen", kAdMobNetwork);
    if (FullScreenStartingThisFrame()) {
        // An advert asked for earlier in this frame (the interstitial of a
        // loading panel that ended as the app came back) has the screen.
        AdDecisions::Refuse(decision, AdGate::AdOnScreen);
        PrintStatus("Showing Ad Thats Why No Admob App Open Shown");
        return;
    }
    if (!IsAppOpenAdAvailable() || ShowingAd) {
        AdDecisions::Refuse(decision, ShowingAd ? AdGate::AdOnScreen : AdGate::NotReady);
        PrintStatus(std::string("The Varible !IsAppOpenAdAvailable value is =") +
                    TrueFalse(!IsAppOpenAdAvailable()));
        PrintStatus(std::string("The Varible ShowingAd value is =") + TrueFalse(ShowingAd));
        PrintStatus("Showing Ad Thats Why No Admob App Open Shown");
        // A refusal while an advert is on screen (or just closed) leaves
        // that advert and the flag alone.
        if (ShowingAd || isShowingAppOpenAd) return;
        RequestAndLoadAppOpenAd();
        return;
    }
    AdWatch::AppOpenShowing("AdMob");
    FullScreenStarting();
    isShowingAppOpenAd = true;
    m_appOpen->onScreen = true;
    m_appOpen->decision = decision;
    appOpenAd->Show();
    PauseLevelTimer();
}

void GoogleAdMobController::DestroyAppOpenAd() {
    if (m_appOpen) AdDecisions::Refuse(std::exchange(m_appOpen->decision, 0), AdGate::Cancelled);
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd = nullptr;
    m_appOpen = nullptr;
}

void GoogleAdMobController::OnAppStateChanged(AppState state) {
    PrintStatus(std::string("Admob App State is ") + std::string(ToString(state)));
    if (state != AppState::Foreground) return;
    PrintStatus(std::string("Admob Status of Ad = ") + TrueFalse(ShowingAd));
    AdLayerState* rv = Orchestrator();
    // The return to the app is a request of its own in the studio's
    // records, on AdMob when the on-pause record's type says so.
    const auto& onPause = rv ? rv->Document().AppOpen.OnPause_AppOpen : OnPauseAppOpen{};
    const char* format = onPause.AdType == "Admob"        ? "AppOpen"
                         : onPause.AdType == "AdmobInter" ? "Interstitial"
                                                          : nullptr;
    const auto refuse = [&](AdGate gate) {
        if (format)
            RecordNetworkRefusal(kFromBackground, format, kAdMobNetwork, onPause.AdType, gate);
    };
    if (ShowingAd) {
        PrintStatus("Showing Ad Thats Why Admob App Open Not Shown");
        if (onPause.AdStatus) refuse(AdGate::AdOnScreen);
        return;
    }
    if (!rv || !rv->AppOpenFromBackGroundStatus()) {
        PrintStatus("Admob App Open is Off From Remote Setting.");
        return;
    }
    if (RemoveAdsPreference()) return refuse(AdGate::AdsRemoved);
    // The player is rating the game: no advert goes over the panel.
    if (RateUsController::PanelOpen()) return refuse(AdGate::RatingPanel);
    const std::string& type = onPause.AdType;
    if (type == "Admob") {
        PrintStatus("Showing app open");
        if (!rv->All_AppOpen_Status) return refuse(AdGate::FormatSwitch);
        AdDecisions::Open(kFromBackground, "AppOpen", kAdMobNetwork, type);
        ShowAppOpenAd();
    } else if (type == "AdmobInter") {
        PrintStatus("Showing InterAd in app open");
        AdDecisions::Open(kFromBackground, "Interstitial", kAdMobNetwork, type);
        ShowInterstitialAd();
    }
}

} // namespace ka
