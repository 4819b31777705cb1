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

// Each format keeps one of these as a static const beside its load handler, and TakeLoad picks one
// of the three lines from it. The interstitial leaves both flags false, so its event follows the
// line and an empty load sends no event. The rewarded format sets both. The app-open format gives
// no type, so its loads are only logged.
struct GoogleAdMobController::LoadReport {
    // TakeLoad appends the message directly, so the text must end with its own colon and space.
    const char* failedWithError; ///< followed by the error's message
    const char* empty;           ///< neither an advert nor an error
    const char* loaded;
    /// The format reports its loads to GameAnalytics, as this type and
    /// placement.
    std::optional<GAAdType> gaType;
    // Read only when gaType has a value, so a format that reports no loads can leave it out.
    const char* gaPlacement = "";
    bool gaFirst = false;   ///< the event goes before the line (rewarded)
    bool gaOnEmpty = false; ///< an empty load is reported as failed (rewarded)
};

// Runs on the main thread as part of the work LoadAnswer queued. The cases are tested in a fixed
// order: stale, error, empty, loaded. True tells the caller that the advert is now held and its
// event handlers should be attached; after false there is nothing to attach them to.
template <class Ad>
bool GoogleAdMobController::TakeLoad(FullScreenSlot& slot, const AdObject& info,
                                     const LoadReport& report, std::shared_ptr<Ad>& held,
                                     const std::shared_ptr<Ad>& ad,
                                     const std::optional<AdError>& error) {
    // If request 7 is still loading when request 8 takes the slot, the answer to 7 ends here. It
    // is neither logged nor reported, and whatever the slot holds for 8 stays as it is.
    if (!slot.Holds(info.id)) {
        // A newer request replaced this one: what it loaded is not kept.
        if (ad) ad->Destroy();
        return false;
    }
    // The line is logged whatever `event` says; the event also needs a gaType. A failed rewarded
    // load thus sends FailedShow and then logs, a failed interstitial load logs and then sends it,
    // and a failed app-open load only logs.
    const auto say = [&](const std::string& line, GAAdAction action, bool event) {
        event = event && report.gaType;
        if (event && report.gaFirst) AdEvent(action, *report.gaType, report.gaPlacement);
        PrintStatus(line);
        if (event && !report.gaFirst) AdEvent(action, *report.gaType, report.gaPlacement);
    };
    // A failed or empty load clears nothing: whatever set the flag clears it
    // itself, and another advert may be on screen now.
    if (error) {
        say(report.failedWithError + error->message, GAAdAction::FailedShow, true);
        return false;
    }
    if (!ad) {
        // Neither an advert nor an error: an empty slot, as after a failed load.
        say(report.empty, GAAdAction::FailedShow, report.gaOnEmpty);
        return false;
    }
    say(report.loaded, GAAdAction::Loaded, true);
    // `held` refers to the controller's own member, such as interstitialAd, so from here on the
    // show methods can see the advert. The caller attaches the handlers later in the same piece of
    // main-thread work, so no show can come in between.
    held = ad;
    slot.Loaded();
    return true;
}

// The order decides what a null result leaves behind. Before consent has settled, the format's
// current advert is untouched. Without an SDK service, the request has already been logged and the
// old advert destroyed.
std::shared_ptr<GoogleAdMobController::AdObject> GoogleAdMobController::BeginRequest(
    std::string_view requesting, FullScreenSlot& slot, void (GoogleAdMobController::*destroy)(),
    const std::string& unitId, const std::string& testUnitId, GAAdMobAdKind kind) {
    if (!GDPRWork::ConsentSettled()) return nullptr; // no request before consent has settled
    AdLayerState* rv = Orchestrator();
    AdMobSdk* sdk = Service<AdMobSdk>();
    PrintStatus(requesting);
    (this->*destroy)();
    if (!sdk) return nullptr;
    // The unit is chosen anew for each request, so a change of TestAds takes effect at the next
    // load and not on an advert already held. With no orchestrator the configured id is used.
    auto info = NewAdObject(rv && rv->TestAds ? testUnitId : unitId, static_cast<int>(kind));
    // Must come after the destroy step, which calls Drop on this same slot. The other way round,
    // Drop would fall on the new request.
    slot.Hold(info->id);
    return info;
}

// Ties the SDK's thread to the main one. The SDK calls the returned function, which queues work,
// and that work calls `loaded`, which passes the answer to TakeLoad. `info` goes along so that the
// answer can be matched to the request that asked for it.
template <class Ad>
admob::LoadCallback<Ad> GoogleAdMobController::LoadAnswer(
    std::shared_ptr<AdObject> info,
    void (GoogleAdMobController::*loaded)(std::shared_ptr<Ad>, std::optional<AdError>,
                                          std::shared_ptr<AdObject>)) {
    return [self = Ref<GoogleAdMobController>(this), info = std::move(info),
            loaded](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
        // The advert and the error are captured by value, because the SDK's callback may have
        // returned long before this work runs.
        Dispatch(self, [ad, error, info, loaded](GoogleAdMobController& c) {
            (c.*loaded)(ad, error, info);
        });
    };
}

// Interstitial.

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    // BeginRequest destroys the advert now held, so calling this while one is loaded throws it
    // away and starts afresh. Callers that might run during a show test OnScreen first.
    auto info = BeginRequest("Requesting Admob Interstitial ad", m_interstitial,
                             &GoogleAdMobController::DestroyInterstitialAd, Admob_Interstitial_Id,
                             TestUnits.TestInterstitialAdUnitId, GAAdMobAdKind::Interstitial);
    if (!info) return;
    // The service is used without a null test because BeginRequest has just returned null if there
    // was none.
    Service<AdMobSdk>()->LoadInterstitialAd(
        info->unitId, AdRequest{},
        LoadAnswer<InterstitialAd>(info, &GoogleAdMobController::OnInterstitialLoaded));
}

// Handles the answer to an interstitial request and, when the advert was held, attaches its
// events. Every handler that changes state carries `info` and tests it with `live` inside the
// queued work, not when the event is raised, since the advert may be replaced while the work
// waits.
void GoogleAdMobController::OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad,
                                                 std::optional<AdError> error,
                                                 std::shared_ptr<AdObject> info) {
    static const LoadReport kReport{
        "Admob Interstitial ad failed to load with error: ",
        "Admob Interstitial Unexpected error: Interstitial load event fired with null ad and "
        "null error.",
        "Admob Interstitial ad loaded.", GAAdType::Interstitial, "Interstitial"};
    if (!TakeLoad(m_interstitial, *info, kReport, interstitialAd, ad, error)) return;
    const Ref<GoogleAdMobController> self(this);
    auto live = [](GoogleAdMobController& c, const std::shared_ptr<AdObject>& i) {
        return c.m_interstitial.Live(i->id);
    };
    FullScreenContentEvents e;
    e.OnAdFullScreenContentOpened = [self, info, live] {
        // Set at once on the SDK's thread, which the atomic allows, so that main-thread checks see
        // the advert before the queued work has had its turn.
        ShowingAd = true;
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            FullScreenSlot::RaiseFlag();
            c.m_interstitial.Opened();
            AdEvent(GAAdAction::Clicked, GAAdType::Interstitial, "Interstitial");
            c.PrintStatus("Admob Interstitial ad opening.");
        });
    };
    e.OnAdFullScreenContentClosed = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            c.m_interstitial.OffScreen();
            c.PrintStatus("Admob Interstitial ad closed.");
            if (InterstitialAdHandler* holder = InterstitialAdHandler::Instance.Get())
                if (GameObject* panel = holder->InterBreakPanel.Get()) panel->SetActive(false);
            // The request destroys the closed advert and gives the slot a new id, so nothing after
            // this may rely on `info` being live. Once that has happened, a repeated close event
            // fails the live test and cannot reload or resume the timer again.
            c.RequestAndLoadInterstitialAd();
            c.m_interstitial.ReleaseFlag(c);
            ResumeLevelTimer();
        });
    };
    // Captures nothing and only logs, so it needs neither the controller nor the live test.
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
    // The message is logged outside the live test, so a failure of an advert since replaced still
    // appears in the log. No new load is started here. If the advert can no longer be shown, the
    // next ShowInterstitialAd takes its not-ready branch and asks for another.
    e.OnAdFullScreenContentFailed = [self, info, live](const AdError& error) {
        PrintStatusFromSdk("Interstitial ad failed to show with error: " + error.message);
        // It never showed: end the show as a close would, or the flag and
        // the paused level timer would stay for the rest of the run.
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            // A failure that reaches a slot with nothing on screen changes nothing. Without this
            // test it could resume a level timer that another advert had paused.
            if (!live(c, info) || !c.m_interstitial.OnScreen()) return;
            c.m_interstitial.OffScreen();
            c.m_interstitial.Refused(AdGate::DisplayFailed);
            // If the app-open advert is on screen, for example, the flag is left to that advert's
            // own close. Releasing it here would let a further advert start over it.
            if (!c.OtherOnScreen(&c.m_interstitial)) c.m_interstitial.ReleaseFlag(c);
            ResumeLevelTimer();
        });
    };
    // `value` is copied into the work because the reference is only good during the callback.
    // AdMob gives the amount in micros, millionths of the currency unit: 2500 stands for 0.0025.
    e.OnAdPaid = [self, info, live](const AdValue& value) {
        Dispatch(self, [info, live, value](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            c.PrintStatus(fmt::format("{0} (currency: {1}, value: {2}",
                                      "Interstitial ad received a paid event.", value.currencyCode,
                                      value.valueMicros));
            c.ReportPaid(value, *info);
        });
    };
    // The events are handed over only once all of them are set, because the move leaves `e`
    // unusable.
    ad->SetEvents(std::move(e));
}

// Once the ticket is taken, each path either refuses it with a reason or gives it to the slot with
// Showing. A new early return must do one or the other. With no orchestrator the method ends
// before taking one.
void GoogleAdMobController::ShowInterstitialAd() {
    AdLayerState* rv = Orchestrator();
    if (!rv) return;
    const AdDecisions::Ticket decision = AdDecisions::Take("Interstitial", kAdMobNetwork);
    const bool delayTimer = rv->Document().DelayAds_Work.DelayTimer;
    // With DelayTimer on, the request passes if either ShowAdNow or Direct_Interstitial_Call is
    // set. With DelayTimer off, neither is looked at.
    if (delayTimer && !rv->ShowAdNow && !rv->Direct_Interstitial_Call)
        return AdDecisions::Refuse(decision, AdGate::SpacingTimer);
    if (rv->AdsPurchased) AdDecisions::Refuse(decision, AdGate::AdsRemoved);
    if (!rv->AdsPurchased) {
        if (ShowingAdFlag::AdvertInProgress()) {
            // Another advert holds the screen, such as an app-open one put
            // up on return while this one's loading panel showed: this one
            // gives way rather than stand over it.
            PrintStatus("Showing Ad Thats Why Admob Interstitial Not Shown");
            AdDecisions::Refuse(decision, AdGate::AdOnScreen);
        } else if (interstitialAd && interstitialAd->CanShowAd()) {
            AdEvent(GAAdAction::Show, GAAdType::Interstitial, "Interstitial");
            // Marks this frame as one in which an advert was asked for. ShowAppOpenAd tests that
            // mark first, so an app-open advert asked for later in the same frame gives way.
            ShowingAdFlag::Starting(*this);
            // The ticket goes to the slot before Show, so that a show that fails can be recorded
            // against it by the failure handler's Refused.
            m_interstitial.Showing(decision);
            interstitialAd->Show();
            FullScreenSlot::RaiseFlag();
            // Undone by ResumeLevelTimer in the closed or the failed handler, whichever event
            // comes.
            PauseLevelTimer();
        } else {
            ToastMessage::ShowMessage(kNoAd);
            PrintStatus("Admob Interstitial ad is not ready yet.");
            AdDecisions::Refuse(decision, AdGate::NotReady);
            // Nothing shows: the flag is up for a second, as after a close,
            // unless another advert already holds it.
            if (!ShowingAd) {
                FullScreenSlot::RaiseFlag();
                m_interstitial.ReleaseFlag(*this);
            }
            // A request destroys the advert held, so it must not be made while that advert is
            // still on screen.
            if (!m_interstitial.OnScreen()) RequestAndLoadInterstitialAd();
        }
    }
    // Reached from every branch above, so an attempt that found no advert ready restarts the
    // spacing as well. A direct call let through while ShowAdNow was false leaves the timer
    // running as it was.
    if (delayTimer && rv->ShowAdNow) rv->ResetDelayAdTimer();
}

// Drop makes the slot let go of the advert's id, so work still queued from its events is ignored.
// The call does no harm with no advert held.
void GoogleAdMobController::DestroyInterstitialAd() {
    m_interstitial.Drop();
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = nullptr;
}

// Rewarded.

void GoogleAdMobController::RequestAndLoadRewardedAd() {
    auto info = BeginRequest("Requesting Admob Rewarded ad", m_rewarded,
                             &GoogleAdMobController::DestroyRewardedAd, Admob_Rewarded_Id,
                             TestUnits.TestRewardedAdUnitId, GAAdMobAdKind::Rewarded);
    if (!info) return;
    Service<AdMobSdk>()->LoadRewardedAd(
        info->unitId, AdRequest{},
        LoadAnswer<RewardedAd>(info, &GoogleAdMobController::OnRewardedLoaded));
}

void GoogleAdMobController::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad,
                                             std::optional<AdError> error,
                                             std::shared_ptr<AdObject> info) {
    // The last two values are gaFirst and gaOnEmpty: the event goes out before the line, and an
    // empty answer counts as FailedShow just like an error.
    static const LoadReport kReport{"Admob Rewarded ad failed to load with error: ",
                                    "Admob Rewarded ad failed to load",
                                    "Admob Reward ad loaded.",
                                    GAAdType::RewardedVideo,
                                    "Rewarded",
                                    true,
                                    true};
    if (!TakeLoad(m_rewarded, *info, kReport, rewardedAd, ad, error)) return;
    const Ref<GoogleAdMobController> self(this);
    auto live = [](GoogleAdMobController& c, const std::shared_ptr<AdObject>& i) {
        return c.m_rewarded.Live(i->id);
    };
    FullScreenContentEvents e;
    e.OnAdFullScreenContentOpened = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            AdEvent(GAAdAction::Clicked, GAAdType::RewardedVideo, "Rewarded");
            c.PrintStatus("Admob Reward ad opening.");
            FullScreenSlot::RaiseFlag();
            c.m_rewarded.Opened();
        });
    };
    e.OnAdFullScreenContentClosed = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            c.m_rewarded.OffScreen();
            c.PrintStatus("Admob Reward ad closed.");
            // Closed before the reward was earned: nothing is granted, and
            // the player is told why.
            if (c.m_rewarded.RewardStillToCome())
                ToastMessage::ShowMessage(toast_texts::kRewardNotEarned, 2.0f);
            // Must follow the RewardStillToCome test, because the request goes through
            // DestroyRewardedAd, which drops the slot state that test reads.
            c.RequestAndLoadRewardedAd();
            c.m_rewarded.ReleaseFlag(c);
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
            FullScreenSlot::RaiseFlag();
        });
    };
    e.OnAdFullScreenContentFailed = [self, info, live](const AdError& error) {
        PrintStatusFromSdk("Rewarded ad failed to show with error: " + error.message);
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info) || !c.m_rewarded.OnScreen()) return;
            c.m_rewarded.OffScreen();
            c.m_rewarded.Refused(AdGate::DisplayFailed);
            // The interstitial has no such step: only this slot carries a reward, and a show that
            // failed has earned none.
            c.m_rewarded.NothingWatched();
            if (!c.OtherOnScreen(&c.m_rewarded)) c.m_rewarded.ReleaseFlag(c);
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

// Unlike the interstitial, this path consults neither the spacing timer nor AdsPurchased, so a
// player who has removed adverts can still watch one for a reward. Nothing is returned; a caller
// that needs to know beforehand asks CanShowRewardedAd.
void GoogleAdMobController::ShowRewardedAd(std::function<void()> RewardCallback) {
    const Ref<GoogleAdMobController> self(this);
    m_rewarded.RewardedCallBack = std::move(RewardCallback);
    const AdDecisions::Ticket decision = AdDecisions::Take("Rewarded", kAdMobNetwork);
    if (rewardedAd && rewardedAd->CanShowAd()) {
        AdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Rewarded");
        ShowingAdFlag::Starting(*this);
        FullScreenSlot::RaiseFlag();
        PauseLevelTimer();
        m_rewarded.Showing(decision);
        // Identifies this show to the reward handler built on the next line, so it has to be
        // obtained before Show.
        const uint64_t show = m_rewarded.RewardShowStarts();
        // The lambda only writes the log line, through PrintStatusFromSdk because it may run on an
        // SDK thread. Granting RewardedCallBack is the slot's part.
        rewardedAd->Show(m_rewarded.RewardHandler<Reward>(
            Ref<Component>(this), show, "AdMob", {}, [](const Reward& reward) {
                PrintStatusFromSdk(fmt::format("Admob User earned Rewarded ad a reward: {0} {1} ",
                                               reward.amount, reward.type));
            }));
    } else {
        PrintStatus("Rewarded ad is not ready yet.");
        ToastMessage::ShowMessage(kNoAd);
        AdDecisions::Refuse(decision, AdGate::NotReady);
        // When the flag is already up, another advert or a pending clear owns it, and it is left
        // alone.
        if (!ShowingAd) {
            FullScreenSlot::RaiseFlag();
            m_rewarded.ReleaseFlag(*this);
        }
        // The reload is queued rather than made here, so it starts after this call has returned.
        // As with the interstitial, an advert on screen must not be replaced.
        if (!m_rewarded.OnScreen())
            Dispatch(self, [](GoogleAdMobController& c) { c.RequestAndLoadRewardedAd(); });
    }
}

// Looks only at the advert itself. It takes no ticket, starts no load and does not consider
// ShowingAd.
bool GoogleAdMobController::CanShowRewardedAd() const {
    return rewardedAd && rewardedAd->CanShowAd();
}

void GoogleAdMobController::DestroyRewardedAd() {
    m_rewarded.Drop();
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = nullptr;
}

// App-open.

bool GoogleAdMobController::IsAppOpenAdAvailable() const {
    // The pointer is tested before CanShowAd is called on it. The time test is strict, so an
    // advert is already stale at the very second it expires.
    return !isShowingAppOpenAd && appOpenAd && appOpenAd->CanShowAd() &&
           static_cast<double>(Time::RealtimeSinceStartup()) < appOpenExpireTime;
}

void GoogleAdMobController::RequestAndLoadAppOpenAd() {
    auto info = BeginRequest("Requesting Admob App Open ad", m_appOpen,
                             &GoogleAdMobController::DestroyAppOpenAd, Admob_AppOpen_Id,
                             TestUnits.TestAppOpenAdUnitId, GAAdMobAdKind::AppOpen);
    if (!info) return;
    Service<AdMobSdk>()->LoadAppOpenAd(
        info->unitId, AdRequest{},
        LoadAnswer<AppOpenAd>(info, &GoogleAdMobController::OnAppOpenLoaded));
}

void GoogleAdMobController::OnAppOpenLoaded(std::shared_ptr<AppOpenAd> ad,
                                            std::optional<AdError> error,
                                            std::shared_ptr<AdObject> info) {
    // With no GameAnalytics type, the three outcomes of an app-open load are logged and nothing
    // more.
    static const LoadReport kReport{
        "Admob App open ad failed to load with error: ", "Admob App open ad failed to load.",
        "Admob App Open ad loaded. Please background the app and return.", std::nullopt};
    if (!TakeLoad(m_appOpen, *info, kReport, appOpenAd, ad, error)) return;
    const Ref<GoogleAdMobController> self(this);
    // Counted from the moment the load is handled, in real seconds that a paused game does not
    // stop. An advert loaded at second 100 expires at 100 + 14400 = 14500.
    appOpenExpireTime = static_cast<double>(Time::RealtimeSinceStartup()) + APPOPEN_TIMEOUT;
    auto live = [](GoogleAdMobController& c, const std::shared_ptr<AdObject>& i) {
        return c.m_appOpen.Live(i->id);
    };
    FullScreenContentEvents e;
    e.OnAdFullScreenContentOpened = [self, info, live] {
        PrintStatusFromSdk("Admob App Open ad opened.");
        ShowingAd = true;
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            FullScreenSlot::RaiseFlag();
            c.m_appOpen.Opened();
        });
    };
    e.OnAdFullScreenContentClosed = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            c.m_appOpen.OffScreen();
            c.PrintStatus("Admob App Open ad Closed.");
            // Left true, this would make IsAppOpenAdAvailable false for good and no later app-open
            // advert could show.
            c.isShowingAppOpenAd = false;
            c.RequestAndLoadAppOpenAd();
            c.m_appOpen.ReleaseFlag(c);
            ResumeLevelTimer();
        });
    };
    e.OnAdImpressionRecorded = [] {
        PrintStatusFromSdk("Admob App Open ad recorded an impression.");
    };
    e.OnAdClicked = [] { PrintStatusFromSdk("App open ad recorded a click."); };
    e.OnAdFullScreenContentFailed = [self, info, live](const AdError& error) {
        // The message is copied out because `error` is only a reference valid during the callback.
        // Here the line is logged after the live test, so the failure of a replaced advert is not
        // logged.
        Dispatch(self, [info, live, message = error.message](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            c.PrintStatus("Admob App Open ad failed to present with error: " + message);
            c.m_appOpen.Refused(AdGate::DisplayFailed);
            // Read before OffScreen and the reload change the slot; the end of the handler still
            // needs to know whether this advert held the screen.
            const bool wasShowing = c.m_appOpen.OnScreen();
            c.m_appOpen.OffScreen();
            c.isShowingAppOpenAd = false;
            // RequestAndLoadAppOpenAd destroys the held advert too, but not when consent has yet
            // to settle. Doing it here drops the failed advert in either case.
            c.DestroyAppOpenAd();
            c.RequestAndLoadAppOpenAd();
            if (wasShowing) {
                // Only a show that had begun paused the timer and raised the flag, so only then
                // are they undone, and the flag only if no other advert is on screen.
                if (!c.OtherOnScreen(&c.m_appOpen)) c.m_appOpen.ReleaseFlag(c);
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

// Shows the held advert or, when none is usable and the screen is free, starts loading one for the
// next return. An advert that has just loaded is not shown from here by itself.
void GoogleAdMobController::ShowAppOpenAd() {
    const AdDecisions::Ticket decision = AdDecisions::Take("AppOpen", kAdMobNetwork);
    if (ShowingAdFlag::StartingThisFrame()) {
        // An advert asked for earlier in this frame (the interstitial of a
        // loading panel that ended as the app came back) has the screen.
        AdDecisions::Refuse(decision, AdGate::AdOnScreen);
        PrintStatus("Showing Ad Thats Why No Admob App Open Shown");
        return;
    }
    if (!IsAppOpenAdAvailable() || ShowingAd) {
        // When both reasons hold, the advert on screen is the one recorded.
        AdDecisions::Refuse(decision, ShowingAd ? AdGate::AdOnScreen : AdGate::NotReady);
        PrintStatus(std::string("The Varible !IsAppOpenAdAvailable value is =") +
                    TrueFalse(!IsAppOpenAdAvailable()));
        PrintStatus(std::string("The Varible ShowingAd value is =") + TrueFalse(ShowingAd));
        PrintStatus("Showing Ad Thats Why No Admob App Open Shown");
        // A refusal while an advert is on screen (or just closed) leaves
        // that advert and the flag alone.
        if (ShowingAd || isShowingAppOpenAd) return;
        // Reached with the flag down and no app-open advert showing, so the request can only
        // replace one that is absent, stale or not showable.
        RequestAndLoadAppOpenAd();
        return;
    }
    AdWatch::AppOpenShowing("AdMob");
    ShowingAdFlag::Starting(*this);
    // Set before Show and cleared by the closed and failed handlers; meanwhile
    // IsAppOpenAdAvailable answers false.
    isShowingAppOpenAd = true;
    m_appOpen.Showing(decision);
    appOpenAd->Show();
    PauseLevelTimer();
}

// Leaves isShowingAppOpenAd as it is; the closed and failed handlers reset it themselves.
void GoogleAdMobController::DestroyAppOpenAd() {
    m_appOpen.Drop();
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd = nullptr;
}

// Going to the background is only logged. On a return the checks run in turn: advert on screen,
// remote switch, adverts removed, rating panel. After them the on-pause record's type decides
// which format is shown.
void GoogleAdMobController::OnAppStateChanged(AppState state) {
    PrintStatus(std::string("Admob App State is ") + std::string(ToString(state)));
    if (state != AppState::Foreground) return;
    PrintStatus(std::string("Admob Status of Ad = ") + TrueFalse(ShowingAd));
    AdLayerState* rv = Orchestrator();
    // The return to the app is a request of its own in the studio's
    // records, on AdMob when the on-pause record's type says so.
    const auto& onPause = rv ? rv->Document().AppOpen.OnPause_AppOpen : OnPauseAppOpen{};
    // "AdmobInter" gives "Interstitial", for example. Any other type gives null; then `refuse`
    // records nothing and the end of the method shows nothing.
    const char* format = onPause.AdType == "Admob"        ? "AppOpen"
                         : onPause.AdType == "AdmobInter" ? "Interstitial"
                                                          : nullptr;
    const auto refuse = [&](AdGate gate) {
        if (format)
            RecordNetworkRefusal(kFromBackground, format, kAdMobNetwork, onPause.AdType, gate);
    };
    // The log line is written in any case, but the refusal is recorded only if the on-pause record
    // is switched on through AdStatus.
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
    // The conditional that set onPause yields a copy, which the const reference keeps alive to the
    // end of the method, so `type` stays valid during the calls below.
    const std::string& type = onPause.AdType;
    if (type == "Admob") {
        PrintStatus("Showing app open");
        // This switch covers the app-open format alone; the interstitial branch does not consult
        // it.
        if (!rv->All_AppOpen_Status) return refuse(AdGate::FormatSwitch);
        // Comes before ShowAppOpenAd, whose first step takes a ticket, so the request from the
        // background is opened by then.
        AdDecisions::Open(kFromBackground, "AppOpen", kAdMobNetwork, type);
        ShowAppOpenAd();
    } else if (type == "AdmobInter") {
        PrintStatus("Showing InterAd in app open");
        AdDecisions::Open(kFromBackground, "Interstitial", kAdMobNetwork, type);
        // The usual interstitial checks still apply, so a return to the app can be refused by the
        // spacing timer.
        ShowInterstitialAd();
    }
}

} // namespace ka
