/*
 * Drives the MAX adverts: banner, MREC, interstitial, rewarded and app-open. Start subscribes
 * app-open, while InitializeAppLovin leads through the SDK callback, a short delay and the consent
 * wait to SetupFormats, which subscribes the other formats and begins their loading. The SDK event
 * handlers written here do no work themselves: they queue it through Post, which runs it later if
 * the controller still exists. Each show method takes a decision ticket and then shows, refuses or
 * fails over to AdMob. The full-screen formats also share one showing flag with the AdMob
 * controller, raised before a show and released by the close or display-failure handler.
 */
#include "ads/networks/max_mediation_controller.h"

#include "ads/networks/consent_answer.h"
#include "ads/networks/consent_manager.h"
#include "ads/networks/gdpr_work.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_revenue_report.h"
#include "ads/networks/showing_ad_flag.h"
#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/ad_layer_state.h"
#include "ads/orchestration/ad_watch.h"
#include "ads/orchestration/interstitial_ad_handler.h"
#include "ads/orchestration/remote_values_load.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "analytics/level_time_calculation.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ump.h"
#include "player/rate_us_controller.h"
#include "player/toast_message.h"
#include "player/toast_texts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ka {
namespace {

// Called after a full-screen show has been asked for. The hidden handlers, and display failures
// that are our own, resume the timer, so a new way for a show to end has to resume it too.
void PauseLevelTimer() {
    if (LevelTimeCalculation::Instance) LevelTimeCalculation::Instance->PauseLevelTimer();
}

void ResumeLevelTimer() {
    if (LevelTimeCalculation::Instance) LevelTimeCalculation::Instance->ResumeLevelTimer();
}

/// The loading panel of the interstitial placements, when there is one.
void HideInterstitialPanel() {
    // Either the handler or its panel may be absent, and then there is nothing to hide.
    InterstitialAdHandler* handler = InterstitialAdHandler::Instance.Get();
    if (handler && handler->InterBreakPanel) handler->InterBreakPanel->SetActive(false);
}

void PlacementEvent(MaxAdFormat format, const std::string& placement) {
    ReportMaxPlacement(format, placement);
}

MaxSdk* Sdk() {
    return Service<MaxSdk>();
}

// May be null, so callers check it before use or fall back to a default such as an empty placement
// name.
AdLayerState* Remote() {
    return AdLayerState::Current();
}

// Read from the preferences on each call, so a change made during play counts from the next check.
// A key that was never written reads as 0, meaning adverts are allowed.
bool AdsRemoved() {
    return PlayerPrefs::GetInt("RemoveAds", 0) != 0;
}

std::string ErrorName(const MaxErrorInfo& error) {
    return MaxErrorCodeName(error.code);
}

/// A display failure ends the show as a close would, unless it failed because
/// another advert holds the screen: that one's close clears the flag.
bool FlagIsOurs(const MaxErrorInfo& error) {
    // For example, FullscreenAdAlreadyShowing gives false, and the failure handlers then leave the
    // flag, the level timer and the loading panel alone; any other code gives true and they clean
    // up.
    return error.code != MaxErrorCode::FullscreenAdAlreadyShowing;
}

// The number is carried over as it is, so the two enums must give the same position the same value
// from 0 to 8. Anything outside, such as -1 or 9 from a stored field, becomes CenterLeft.
MaxAdViewPosition ViewPosition(MaxMediationController::MRECBannerPosition position) {
    const int value = static_cast<int>(position);
    if (value < 0 || value > 8) return MaxAdViewPosition::CenterLeft;
    return static_cast<MaxAdViewPosition>(value);
}

} // namespace

// Copies only the configured unit ids and the MREC position. Loaded flags, retry counts, waiting
// tickets and the show slots are left to their own defaults, because they describe adverts of the
// other object. m_bannerSide is built on this object, since a copied one would still belong to the
// source. A new configured field must be added here and in VisitFields.
MaxMediationController::MaxMediationController(const MaxMediationController& o)
    : Component(o), AppOpenAdUnitId(o.AppOpenAdUnitId), BannerAdUnitId(o.BannerAdUnitId),
      InterstitialAdUnitId(o.InterstitialAdUnitId), RewardedAdUnitId(o.RewardedAdUnitId),
      MRecAdUnitId(o.MRecAdUnitId), MREC_Banner_Pos(o.MREC_Banner_Pos), m_bannerSide(*this) {}

void MaxMediationController::VisitFields(FieldVisitor& v) {
    Field(v, "AppOpenAdUnitId", AppOpenAdUnitId);
    Field(v, "BannerAdUnitId", BannerAdUnitId);
    Field(v, "InterstitialAdUnitId", InterstitialAdUnitId);
    Field(v, "RewardedAdUnitId", RewardedAdUnitId);
    Field(v, "MRecAdUnitId", MRecAdUnitId);
    // The enum goes through an int and is written back whether or not the visitor changed it. No
    // range is checked here; ViewPosition does that when the MREC is created.
    int position = static_cast<int>(MREC_Banner_Pos);
    Field(v, "MREC_Banner_Pos", position);
    MREC_Banner_Pos = static_cast<MRECBannerPosition>(position);
}

// Invoke finds its target by these strings, so a name used there must be registered here with the
// same spelling: CallMaxAfterDelay for the start-up delay, LoadInterstitial and LoadRewardedAd for
// the retries.
void MaxMediationController::RegisterMethods(MethodTable<MaxMediationController>& t) {
    t.Add("CallMaxAfterDelay", &MaxMediationController::CallMaxAfterDelay)
        .Add("LoadInterstitial", &MaxMediationController::LoadInterstitial)
        .Add("LoadRewardedAd", &MaxMediationController::LoadRewardedAd)
        .Add("Show_Max_Debugger", &MaxMediationController::Show_Max_Debugger);
}

void MaxMediationController::PrintStatus(const std::string& message) const {
    if (AdLayerState* remote = Remote()) remote->DebugLog(message);
}

// Moves work from an SDK event onto the dispatcher's queue. The reference is tested when the work
// runs, not when it is queued, so work for a controller destroyed in between is dropped. The work
// receives the controller as an argument and needs no captured this.
void MaxMediationController::Post(Ref<MaxMediationController> self,
                                  std::function<void(MaxMediationController&)> work) {
    ThreadDispatcher::Enqueue([self = std::move(self), work = std::move(work)] {
        if (self) work(*self);
    });
}

void MaxMediationController::Start() {
    MaxSdk* sdk = Sdk();
    if (!sdk) return;
    AdLayerState* remote = Remote();
    // Only in test mode, and only when an advertising id could be read, is this device registered
    // as a test device.
    if (remote && remote->TestAds) {
        if (std::optional<std::string> id = AdLayerState::GetAdvertisingID())
            sdk->SetTestDeviceAdvertisingIdentifiers({*id});
    }
    // App-open is subscribed here and not in SetupFormats, so its handlers are in place before
    // initialisation and do not depend on the consent wait. SubscribeAppOpen uses the SDK without
    // a check and relies on the one above.
    SubscribeAppOpen();
    sdk->SetVerboseLogging(remote && remote->ShowDebugLogs);
}

void MaxMediationController::InitializeAppLovin() {
    if (MAXSdkInitialized) {
        PrintStatus("MAX SDK Already Initialized");
        return;
    }
    // The flag means that initialisation was asked for, not that it finished. Setting it before
    // the call makes a second call return at once while the first is still waiting for its answer.
    MAXSdkInitialized = true;
    MaxSdk* sdk = Sdk();
    if (!sdk) return;
    sdk->InitializeSdk([self = Ref<MaxMediationController>(this)](const MaxSdkConfiguration&) {
        ThreadDispatcher::Enqueue([self] {
            if (self) self->SdkInitialized();
        });
    });
}

void MaxMediationController::SdkInitialized() {
    PrintStatus("MAX SDK Initialized");
    // Goes by name through the method table, so the formats are set up a little after the SDK
    // reports ready rather than inside its callback.
    Invoke("CallMaxAfterDelay", 1.3f);
}

void MaxMediationController::CallMaxAfterDelay() {
    // Where consent is required, no advert is asked for before the player
    // has answered; the answer then decides what MAX is told.
    GDPRWork::WhenConsentSettled([self = Ref<MaxMediationController>(this)] {
        if (self) self->SetupFormats();
    });
}

void MaxMediationController::SetupFormats() {
    // Runs its body once. A second pass would subscribe the handlers again and create a second
    // banner and MREC.
    if (m_formatsReady) return;
    m_formatsReady = true;
    ConsentManager::GatherConsent();
    MaxSdk* sdk = Sdk();
    if (!sdk) return;
    const UserMessagingPlatform* ump = Service<UserMessagingPlatform>();
    // True only when the consent platform exists and reports Obtained; the stored answer then
    // decides. So an obtained refusal tells MAX false, while no platform or any other status tells
    // it true. This is told to MAX before any format below is created or loaded.
    const bool asked = ump && ump->GetConsentStatus() == ConsentStatus::Obtained;
    // Outside the region nothing was asked and nothing was refused.
    sdk->SetHasUserConsent(asked ? ConsentAnswer::Read().Granted() : true);
    AdLayerState* remote = Remote();
    // A player who bought the removal of adverts gets no banner, interstitial or MREC, but
    // rewarded adverts are set up regardless. Without a layer state nothing is known of a
    // purchase, and all four are set up.
    if (!remote || !remote->AdsPurchased) {
        SetupBanner();
        SetupInterstitial();
        SetupMRec();
    }
    SetupRewarded();
}

// Banner ---------------------------------------------------------------------

void MaxMediationController::SetupBanner() {
    // Dereferenced without a check: SetupFormats, the caller, has already returned if there is no
    // SDK. The same holds for the other setup methods it calls.
    MaxSdk& sdk = *Sdk();
    const Ref<MaxMediationController> self(this);
    MaxAdEvents events;
    events.onAdLoaded = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) {
            c.PrintStatus("MAX Banner ad loaded");
            c.BannerLoaded = true;
        });
    };
    events.onAdLoadFailed = [self](const std::string&, const MaxErrorInfo& error) {
        Post(self, [name = ErrorName(error)](MaxMediationController& c) {
            c.PrintStatus("MAX Banner ad failed to load with error code: " + name);
            // BannerLoaded follows the latest load result, so a failed load after a good one turns
            // it off again.
            c.BannerLoaded = false;
        });
    };
    events.onAdClicked = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) { c.PrintStatus("MAX Banner ad clicked"); });
    };
    events.onAdRevenuePaid = [self](const std::string&, const MaxAdInfo& info) {
        // The info is captured by value, because the queued work runs after the event has returned
        // and its reference may no longer be valid.
        Post(self, [info](MaxMediationController& c) {
            c.PrintStatus("MAX Banner ad revenue paid");
            ReportMaxRevenue(MaxAdFormat::Banner, info);
        });
    };
    sdk.Subscribe(MaxAdFormat::Banner, std::move(events));
    // The bottom centre is only the starting place; Show_MAX_Banner moves the banner to the
    // requested position before showing it.
    sdk.CreateBanner(BannerAdUnitId, MaxBannerPosition::BottomCenter);
}

void MaxMediationController::Show_MAX_Banner(MaxBannerPosition BannerPos) {
    // Taken before the checks, so that a refusal has a ticket to be recorded against.
    const AdDecisions::Ticket decision = AdDecisions::Take("Banner", kMaxNetwork);
    if (AdsRemoved()) return AdDecisions::Refuse(decision, AdGate::AdsRemoved);
    MaxSdk* sdk = Sdk();
    if (!sdk) return;
    sdk->UpdateBannerPosition(BannerAdUnitId, BannerPos);
    // Adaptive size is requested for the two centred edge positions only.
    if (BannerPos == MaxBannerPosition::BottomCenter || BannerPos == MaxBannerPosition::TopCenter)
        sdk->SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
    // The orchestrator shows only a loaded banner; one already up is moved.
    const bool wasShowing = std::exchange(isBannerShowing, true);
    sdk->ShowBanner(BannerAdUnitId);
    wasShowing ? AdDecisions::Kept(decision) : AdDecisions::OnScreen(decision);
}

void MaxMediationController::Hide_MAX_Banner() {
    if (AdsRemoved() || !isBannerShowing) return;
    // Clearing this makes the next show count as a new appearance. A hide with no banner up has
    // already returned above.
    isBannerShowing = false;
    if (MaxSdk* sdk = Sdk()) sdk->HideBanner(BannerAdUnitId);
}

// MREC -----------------------------------------------------------------------

void MaxMediationController::SetupMRec() {
    MaxSdk& sdk = *Sdk();
    const Ref<MaxMediationController> self(this);
    MaxAdEvents events;
    events.onAdLoaded = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) {
            c.PrintStatus("MAX MRec ad loaded");
            // A shown MREC appears once it has loaded.
            c.m_mrecLoaded = true;
            // Hands over the waiting ticket and leaves 0 in its place, so a later reload of the
            // same MREC does not report that request again.
            AdDecisions::OnScreen(std::exchange(c.m_mrecDecision, 0));
        });
    };
    events.onAdLoadFailed = [self](const std::string&, const MaxErrorInfo& error) {
        Post(self, [name = ErrorName(error)](MaxMediationController& c) {
            c.PrintStatus("MAX MRec ad failed to load with error code: " + name);
            // A waiting ticket is kept through a failed load, so a later successful load can still
            // answer it.
            c.m_mrecLoaded = false;
        });
    };
    events.onAdClicked = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) { c.PrintStatus("MAX MRec ad clicked"); });
    };
    events.onAdRevenuePaid = [self](const std::string&, const MaxAdInfo& info) {
        Post(self, [info](MaxMediationController& c) {
            c.PrintStatus("MAX MRec ad revenue paid");
            ReportMaxRevenue(MaxAdFormat::MRec, info);
        });
    };
    sdk.Subscribe(MaxAdFormat::MRec, std::move(events));
    sdk.CreateMRec(MRecAdUnitId, ViewPosition(MREC_Banner_Pos));
}

void MaxMediationController::ShowMaxSqaureBanner(MaxAdViewPosition MRecPos) {
    const AdDecisions::Ticket decision = AdDecisions::Take("SquareBanner", kMaxNetwork);
    if (AdsRemoved()) return AdDecisions::Refuse(decision, AdGate::AdsRemoved);
    MaxSdk* sdk = Sdk();
    if (!sdk) return;
    sdk->UpdateMRecPosition(MRecAdUnitId, MRecPos);
    // Asked for even when nothing has loaded yet; the MREC then appears on load, and the ticket
    // below waits for that moment.
    sdk->ShowMRec(MRecAdUnitId);
    // Not loaded yet: the request ends when it loads, or is hidden first.
    if (m_mrecLoaded) return AdDecisions::OnScreen(decision);
    // Only one request can wait. If ticket 7 is waiting when 8 arrives, 8 is stored and 7 is
    // refused as cancelled; the next load then puts 8 on screen.
    AdDecisions::Refuse(std::exchange(m_mrecDecision, decision), AdGate::Cancelled);
}

void MaxMediationController::HideMaxSqaureBanner() {
    if (AdsRemoved()) return;
    // Ends a request that was hidden before its advert loaded. With 0 left behind, a load that
    // arrives afterwards has no old ticket to report as shown.
    AdDecisions::Refuse(std::exchange(m_mrecDecision, 0), AdGate::Cancelled);
    if (MaxSdk* sdk = Sdk()) sdk->HideMRec(MRecAdUnitId);
}

// Interstitial -----------------------------------------------------------------

float MaxMediationController::RetryDelay(int attempt) {
    // Doubles the wait with each failure up to the sixth: attempt 1 gives 2, attempt 3 gives 8,
    // attempt 6 gives 64, and attempt 7 and later stay at 64.
    return std::pow(2.0f, static_cast<float>(std::min(6, attempt)));
}

void MaxMediationController::SetupInterstitial() {
    MaxSdk& sdk = *Sdk();
    const Ref<MaxMediationController> self(this);
    MaxAdEvents events;
    events.onAdLoaded = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) {
            c.PrintStatus("MAX Interstitial loaded");
            // A good load ends the run of failures, so the next failure starts again from the
            // shortest delay.
            c.interstitialRetryAttempt = 0;
        });
    };
    events.onAdLoadFailed = [self](const std::string&, const MaxErrorInfo& error) {
        Post(self, [name = ErrorName(error)](MaxMediationController& c) {
            // Counted before the delay is worked out, so the first failure passes 1 and not 0.
            const int attempt = ++c.interstitialRetryAttempt;
            c.PrintStatus("MAX Interstitial failed to load with error code: " + name);
            c.Invoke("LoadInterstitial", RetryDelay(attempt));
        });
    };
    events.onAdDisplayFailed = [self](const std::string&, const MaxErrorInfo& error,
                                      const MaxAdInfo&) {
        // The error is reduced here to a name and a yes or no, both held by value, so the queued
        // work needs nothing from the event's arguments.
        Post(self, [name = ErrorName(error), ours = FlagIsOurs(error)](MaxMediationController& c) {
            c.PrintStatus("MAX Interstitial failed to display with error code: " + name);
            // The request is answered and the slot marked off screen in both cases. Only the
            // shared state, meaning panel, flag and timer, depends on whether the failure was
            // ours.
            c.m_interstitial.Refused(ours ? AdGate::DisplayFailed : AdGate::AdOnScreen);
            c.m_interstitial.OffScreen(); // it never went up
            if (ours) {
                HideInterstitialPanel();
                c.m_interstitial.ReleaseFlag(c);
                ResumeLevelTimer();
            }
            c.LoadInterstitial();
        });
    };
    events.onAdDisplayed = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) { c.m_interstitial.Opened(); });
    };
    events.onAdHidden = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) {
            c.PrintStatus("MAX Interstitial dismissed");
            c.m_interstitial.OffScreen();
            HideInterstitialPanel();
            c.m_interstitial.ReleaseFlag(c);
            // Asks for the next advert as soon as this one closes, since a full-screen advert
            // serves one show.
            c.LoadInterstitial();
            ResumeLevelTimer();
        });
    };
    events.onAdRevenuePaid = [self](const std::string&, const MaxAdInfo& info) {
        Post(self, [info](MaxMediationController& c) {
            c.PrintStatus("MAX Interstitial revenue paid");
            // The panel is taken down here as well as at close, so whichever event comes first
            // removes it.
            HideInterstitialPanel();
            ReportMaxRevenue(MaxAdFormat::Interstitial, info);
        });
    };
    sdk.Subscribe(MaxAdFormat::Interstitial, std::move(events));
    LoadInterstitial();
}

void MaxMediationController::LoadInterstitial() {
    if (MaxSdk* sdk = Sdk()) sdk->LoadInterstitial(InterstitialAdUnitId);
}

void MaxMediationController::ShowInterstitial() {
    AdLayerState* remote = Remote();
    const AdDecisions::Ticket decision = AdDecisions::Take("Interstitial", kMaxNetwork);
    const bool delayTimer = remote && remote->Document().DelayAds_Work.DelayTimer;
    // With the delay timer on, a request passes only if the timer has run out (ShowAdNow) or it is
    // a direct call. Reading remote here is sound because delayTimer can be true only when remote
    // is not null.
    if (delayTimer && !remote->ShowAdNow && !remote->Direct_Interstitial_Call)
        return AdDecisions::Refuse(decision, AdGate::SpacingTimer);
    MaxSdk* sdk = Sdk();
    // Refuses without returning, so the timer reset at the end is still reached.
    if (AdsRemoved()) AdDecisions::Refuse(decision, AdGate::AdsRemoved);
    if (!AdsRemoved()) {
        if (ShowingAdFlag::AdvertInProgress()) {
            // Another advert holds the screen (an app-open one put up on
            // return while the loading panel showed): this one gives way,
            // and so does its fail-over.
            PrintStatus("Showing Ad Thats Why MAX Interstitial Not Shown");
            AdDecisions::Refuse(decision, AdGate::AdOnScreen);
        } else if (sdk && sdk->IsInterstitialReady(InterstitialAdUnitId)) {
            // The slot and the flag are set before the SDK is asked. The displayed event comes
            // later through the queue, and until then the flag is what tells other formats that
            // the screen is taken.
            ShowingAdFlag::Starting(*this);
            m_interstitial.Showing(decision);
            FullScreenSlot::RaiseFlag();
            const std::string placement = remote ? remote->Intersitital_PlacementName : "";
            sdk->ShowInterstitial(InterstitialAdUnitId, placement);
            PlacementEvent(MaxAdFormat::Interstitial, placement);
            PauseLevelTimer();
        } else if (remote && remote->Show_Intersitial_FailOver_Ads) {
            // The request passes to AdMob instead of being refused, so this ticket ends as a
            // fail-over.
            AdDecisions::FailOver(decision);
            if (GoogleAdMobController::Instance)
                GoogleAdMobController::Instance->ShowInterstitialAd();
            PrintStatus("MAX Interstitial Ad not ready. Showing Fail Over Ad");
        } else {
            AdDecisions::Refuse(decision, AdGate::NotReady);
        }
    }
    // An allowance from the timer is used up by the attempt, whether an advert showed, failed over
    // or was refused. A direct call made while ShowAdNow is false leaves the timer as it was.
    if (delayTimer && remote->ShowAdNow) remote->ResetDelayAdTimer();
}

// Rewarded -----------------------------------------------------------------------

void MaxMediationController::SetupRewarded() {
    MaxSdk& sdk = *Sdk();
    const Ref<MaxMediationController> self(this);
    MaxAdEvents events;
    events.onAdLoaded = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) {
            c.PrintStatus("MAX Rewarded ad loaded");
            c.rewardedRetryAttempt = 0;
        });
    };
    events.onAdLoadFailed = [self](const std::string&, const MaxErrorInfo& error) {
        Post(self, [name = ErrorName(error)](MaxMediationController& c) {
            // Rewarded keeps a retry count of its own, so interstitial failures do not lengthen
            // its delay.
            const int attempt = ++c.rewardedRetryAttempt;
            c.PrintStatus("MAX Rewarded ad failed to load with error code: " + name);
            c.Invoke("LoadRewardedAd", RetryDelay(attempt));
        });
    };
    events.onAdDisplayFailed = [self](const std::string&, const MaxErrorInfo& error,
                                      const MaxAdInfo&) {
        Post(self, [name = ErrorName(error), ours = FlagIsOurs(error)](MaxMediationController& c) {
            c.PrintStatus("MAX Rewarded ad failed to display with error code: " + name);
            c.m_rewarded.Refused(ours ? AdGate::DisplayFailed : AdGate::AdOnScreen);
            c.m_rewarded.OffScreen(); // it never went up
            if (ours) {
                // Ends the promised reward for a show that never went up. When another advert
                // holds the screen, this step is skipped along with the flag and the timer.
                c.m_rewarded.NothingWatched();
                c.m_rewarded.ReleaseFlag(c);
                ResumeLevelTimer();
            }
            c.LoadRewardedAd();
        });
    };
    events.onAdDisplayed = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) {
            c.PrintStatus("MAX Rewarded ad displayed");
            c.m_rewarded.Opened();
        });
    };
    events.onAdClicked = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) { c.PrintStatus("MAX Rewarded ad clicked"); });
    };
    events.onAdHidden = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) {
            c.PrintStatus("MAX Rewarded ad dismissed");
            // The slot goes off screen first, then the missing reward is checked, and only
            // afterwards is the flag released and the next advert requested.
            c.m_rewarded.OffScreen();
            // Closed before the reward was earned: nothing is granted, and
            // the player is told why.
            if (c.m_rewarded.RewardStillToCome())
                ToastMessage::ShowMessage(toast_texts::kRewardNotEarned, 2.0f);
            c.m_rewarded.ReleaseFlag(c);
            c.LoadRewardedAd();
            ResumeLevelTimer();
        });
    };
    // MAX names no show: the reward held when the event arrives is the one
    // earned.
    events.onAdReceivedReward = m_rewarded.RewardHandler<std::string, MaxReward, MaxAdInfo>(
        Ref<Component>(this), 0, "MAX", "MAX Rewarded ad received reward");
    events.onAdRevenuePaid = [self](const std::string&, const MaxAdInfo& info) {
        Post(self, [info](MaxMediationController& c) {
            c.PrintStatus("MAX Rewarded ad revenue paid");
            ReportMaxRevenue(MaxAdFormat::Rewarded, info);
        });
    };
    sdk.Subscribe(MaxAdFormat::Rewarded, std::move(events));
    LoadRewardedAd();
}

void MaxMediationController::LoadRewardedAd() {
    if (MaxSdk* sdk = Sdk()) sdk->LoadRewardedAd(RewardedAdUnitId);
}

// Answers for MAX alone, with the same test ShowRewardedAd makes. False does not mean that no
// reward can be had, because ShowRewardedAd may still fail over to AdMob.
bool MaxMediationController::CanShowRewardedAd() const {
    const MaxSdk* sdk = Service<MaxSdk>();
    return sdk && sdk->IsRewardedAdReady(RewardedAdUnitId);
}

void MaxMediationController::ShowRewardedAd(std::function<void()> RewardCallback) {
    // Stored before readiness is known, because both the MAX show and the fail-over take the
    // reward from here. It replaces the callback of any earlier request.
    m_rewarded.RewardedCallBack = std::move(RewardCallback);
    AdLayerState* remote = Remote();
    MaxSdk* sdk = Sdk();
    const AdDecisions::Ticket decision = AdDecisions::Take("Rewarded", kMaxNetwork);
    if (sdk && sdk->IsRewardedAdReady(RewardedAdUnitId)) {
        ShowingAdFlag::Starting(*this);
        m_rewarded.Showing(decision);
        FullScreenSlot::RaiseFlag();
        const std::string placement = remote ? remote->Rewarded_PlacementName : "";
        sdk->ShowRewardedAd(RewardedAdUnitId, placement);
        PlacementEvent(MaxAdFormat::Rewarded, placement);
        PauseLevelTimer();
        // Skips the load at the end: while this advert is up, its close or display failure asks
        // for the next one.
        return;
    }
    if (remote && remote->Show_Rewarded_FailOver_Ads) {
        AdDecisions::FailOver(decision); // AdMob takes it after this frame
        // Raised now although AdMob is called later, so that an app-open request running in
        // between finds the screen taken.
        FullScreenSlot::RaiseFlag();
        // After the current frame, with the callback stored now: a later
        // request replacing it does not change what this fail-over rewards.
        ThreadDispatcher::Enqueue([reward = m_rewarded.RewardedCallBack] {
            GoogleAdMobController* admob = GoogleAdMobController::Instance.Get();
            if (!admob) {
                ShowingAdFlag::ClearNow(); // no fail-over network: nothing shows
                return;
            }
            // Asked before the show call, because the show may use up the ready advert and change
            // the answer.
            const bool ready = admob->CanShowRewardedAd();
            admob->ShowRewardedAd(reward);
            // Nothing to show on AdMob either: the flag this fail-over
            // raised is let go as after a close, or no app-open advert
            // would show again.
            if (!ready) admob->ShowingAdStatus();
        });
        PrintStatus("MAX Rewarded Ad not ready. Showing Rewarded Fail Over");
    } else {
        AdDecisions::Refuse(decision, AdGate::NotReady);
    }
    // Reached only when MAX had nothing ready, so that a later request may find an advert.
    LoadRewardedAd();
}

// App-open -----------------------------------------------------------------------

void MaxMediationController::SubscribeAppOpen() {
    // No load events are followed for app-open. An advert is requested when a show finds none
    // ready, and again after a close or a display failure.
    const Ref<MaxMediationController> self(this);
    MaxAdEvents events;
    events.onAdDisplayed = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) { c.m_appOpen.Opened(); });
    };
    events.onAdHidden = [self](const std::string&, const MaxAdInfo&) {
        Post(self, [](MaxMediationController& c) {
            c.m_appOpen.OffScreen();
            c.m_appOpen.ReleaseFlag(c);
            // An empty unit id means the format is not configured, and then nothing is loaded.
            if (!c.AppOpenAdUnitId.empty())
                if (MaxSdk* sdk = Sdk()) sdk->LoadAppOpenAd(c.AppOpenAdUnitId);
            ResumeLevelTimer();
        });
    };
    events.onAdDisplayFailed = [self](const std::string&, const MaxErrorInfo& error,
                                      const MaxAdInfo&) {
        Post(self, [name = ErrorName(error), ours = FlagIsOurs(error)](MaxMediationController& c) {
            c.PrintStatus("MAX AppOpen ad failed to display with error code: " + name);
            c.m_appOpen.Refused(ours ? AdGate::DisplayFailed : AdGate::AdOnScreen);
            c.m_appOpen.OffScreen(); // it never went up
            // Cleared at once, as after its close.
            if (ours) {
                c.m_appOpen.ReleaseFlag(c);
                ResumeLevelTimer();
            }
            if (!c.AppOpenAdUnitId.empty())
                if (MaxSdk* sdk = Sdk()) sdk->LoadAppOpenAd(c.AppOpenAdUnitId);
        });
    };
    events.onAdRevenuePaid = [self](const std::string&, const MaxAdInfo& info) {
        Post(self, [info](MaxMediationController& c) {
            c.PrintStatus("MAX AppOpen ad revenue paid");
            ReportMaxRevenue(MaxAdFormat::AppOpen, info);
        });
    };
    Sdk()->Subscribe(MaxAdFormat::AppOpen, std::move(events));
}

void MaxMediationController::Show_MAX_AppOpenAd() {
    // Taken at once, while the caller's request is the current one, and carried by value into the
    // queued step, which answers it.
    const AdDecisions::Ticket decision = AdDecisions::Take("AppOpen", kMaxNetwork);
    if (AppOpenAdUnitId.empty()) return AdDecisions::Refuse(decision, AdGate::NotReady);
    // The show waits for the queue, so the conditions are tested inside the step, against the
    // state at that moment. OnApplicationPause makes some of the same checks earlier, but they may
    // have changed by then.
    Post(Ref<MaxMediationController>(this), [decision](MaxMediationController& c) {
        c.PrintStatus("Calling MAX App Open");
        AdLayerState* remote = Remote();
        // Removed ads and the app-open switch hold here as on AdMob.
        if (AdsRemoved()) return AdDecisions::Refuse(decision, AdGate::AdsRemoved);
        if (remote && !remote->All_AppOpen_Status)
            return AdDecisions::Refuse(decision, AdGate::FormatSwitch);
        // An advert that started between the request and this step keeps
        // the screen, as it does on AdMob: two full-screen adverts at once
        // would leave one of them unclosable.
        if (GoogleAdMobController::ShowingAd || ShowingAdFlag::StartingThisFrame()) {
            c.PrintStatus("Showing Ad Thats Why MAX App Open Not Shown");
            return AdDecisions::Refuse(decision, AdGate::AdOnScreen);
        }
        MaxSdk* sdk = Sdk();
        if (!sdk) return;
        if (!sdk->IsAppOpenAdReady(c.AppOpenAdUnitId)) {
            c.m_appOpen.ReleaseFlag(c);
            // This request is refused, but the load it starts can serve a later one.
            sdk->LoadAppOpenAd(c.AppOpenAdUnitId);
            return AdDecisions::Refuse(decision, AdGate::NotReady);
        }
        c.m_appOpen.Showing(decision);
        AdWatch::AppOpenShowing("MAX");
        ShowingAdFlag::Starting(c);
        FullScreenSlot::RaiseFlag();
        const std::string placement = remote ? remote->AppOpen_PlacementName : "";
        sdk->ShowAppOpenAd(c.AppOpenAdUnitId, placement);
        PlacementEvent(MaxAdFormat::AppOpen, placement);
        PauseLevelTimer();
    });
}

void MaxMediationController::OnApplicationPause(bool paused) {
    // Only the return to the app matters; going into the background does nothing.
    if (paused) return;
    AdLayerState* remote = Remote();
    if (!remote) return;
    const auto& onPause = remote->Document().AppOpen.OnPause_AppOpen;
    // The remote document must name MAX for this moment and have it switched on. Otherwise the
    // return is not a MAX request at all, and it leaves without recording a refusal.
    if (onPause.AdType != "MAX" || !onPause.AdStatus) return;
    // The return to the app is a request of its own in the studio's records.
    constexpr const char* kFromBackground = "AppOpen_FromBackGround";
    // Used for refusals made before the request is opened, when there is no ticket to refuse. It
    // records the same placement, format and network names that Open uses below.
    const auto refuse = [](AdGate gate) {
        RecordNetworkRefusal(kFromBackground, "AppOpen", kMaxNetwork, "MAX", gate);
    };
    if (GoogleAdMobController::ShowingAd) return refuse(AdGate::AdOnScreen);
    if (AdsRemoved()) return refuse(AdGate::AdsRemoved);
    if (!remote->All_AppOpen_Status) return refuse(AdGate::FormatSwitch);
    // The player is rating the game: no advert goes over the panel.
    if (RateUsController::PanelOpen()) return refuse(AdGate::RatingPanel);
    if (AppOpenAdUnitId.empty()) {
        PrintStatus("MAX AppOpen Ad Unit is Null");
        return refuse(AdGate::NotReady);
    }
    // Must come before the show call, whose Take names the same format and network to pick up the
    // request opened here.
    AdDecisions::Open(kFromBackground, "AppOpen", kMaxNetwork, "MAX");
    Show_MAX_AppOpenAd();
}

void MaxMediationController::Show_Max_Debugger() {
    if (MaxSdk* sdk = Sdk()) sdk->ShowMediationDebugger();
}

KA_REGISTER_COMPONENT(MaxMediationController)

} // namespace ka
