/*
 * Runs the AdMob side on the main thread: starts the SDK once consent has settled, requests the
 * banner and the square banner, and passes paid impressions on to the analytics services. SDK
 * events may arrive on other threads, so the handlers copy what they need and queue the work
 * through Dispatch, which drops it if the controller has gone. Every banner request makes its own
 * AdObject, and queued work compares it with the current one to ignore events of a replaced view.
 * That object also carries the decision ticket, which is swapped for 0 by the first load, failure
 * or destruction.
 */
#include "ads/networks/google_admob_controller.h"

#include "ads/networks/adjust_handler.h"
#include "ads/networks/appmetrica_analytics.h"
#include "ads/networks/gdpr_work.h"
#include "ads/networks/google_admob_shared.h"
#include "ads/networks/max_banner_side.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/remote_values_load.h"
#include "ads/orchestration/thread_dispatcher.h"

#include <fmt/format.h>

#include <utility>

namespace ka {

using namespace admob;
using namespace admob_controller;

// The test units are visited under flat names although they live inside TestUnits, so the string,
// not the C++ path, is what the visitor sees.
void GoogleAdMobController::VisitFields(FieldVisitor& v) {
    Field(v, "Admob_Banner_Id", Admob_Banner_Id);
    Field(v, "Admob_SquareBanner_Id", Admob_SquareBanner_Id);
    Field(v, "Admob_Interstitial_Id", Admob_Interstitial_Id);
    Field(v, "Admob_Rewarded_Id", Admob_Rewarded_Id);
    Field(v, "Admob_AppOpen_Id", Admob_AppOpen_Id);
    Field(v, "TestBannerAdUnitId", TestUnits.TestBannerAdUnitId);
    Field(v, "TestInterstitialAdUnitId", TestUnits.TestInterstitialAdUnitId);
    Field(v, "TestRewardedAdUnitId", TestUnits.TestRewardedAdUnitId);
    Field(v, "TestAppOpenAdUnitId", TestUnits.TestAppOpenAdUnitId);
    Field(v, "TestDeviceId", TestUnits.TestDeviceId);
}

void GoogleAdMobController::RegisterMethods(MethodTable<GoogleAdMobController>& t) {
    t.Add("OffAdNow", &GoogleAdMobController::OffAdNow);
    t.Add("AdmobInspector", &GoogleAdMobController::AdmobInspector);
}

void GoogleAdMobController::Awake() {
    // The first controller keeps the place; a second one does not take it over while the first is
    // set.
    if (!Instance) Instance = this;
}

void GoogleAdMobController::Start() {
    AdMobSdk* sdk = Service<AdMobSdk>();
    if (!sdk) return;
    sdk->SetiOSAppPauseOnBackground(true);
    RequestConfiguration config;
    config.testDeviceIds = {kSimulatorId, TestUnits.TestDeviceId};
    sdk->SetRequestConfiguration(config);
    // With this off the SDK raises its events on its own threads, which is why the handlers below
    // queue their work before touching controller state.
    sdk->SetRaiseAdEventsOnMainThread(false);
    // The callback holds a Ref and not a bare this, because a queued state change can run after
    // the component has been destroyed.
    Ref<GoogleAdMobController> self(this);
    m_appStateSubscription = sdk->SubscribeAppStateChanged([self](AppState state) {
        // The notifier raises on an SDK thread; the rule shows adverts, so
        // it runs on the main thread like every other state change.
        ThreadDispatcher::Enqueue([self, state] {
            if (GoogleAdMobController* c = self.Get()) c->OnAppStateChanged(state);
        });
    });
}

void GoogleAdMobController::OnDestroy() {
    // The id is 0 when Start found no SDK, and then there is nothing to unsubscribe.
    if (AdMobSdk* sdk = Service<AdMobSdk>(); sdk && m_appStateSubscription)
        sdk->UnsubscribeAppStateChanged(m_appStateSubscription);
    m_appStateSubscription = 0;
}

void GoogleAdMobController::PrintStatus(std::string_view message) {
    if (AdLayerState* rv = Orchestrator()) rv->DebugLog(message);
}

// Takes the message by value because it must live until the queue runs it; the orchestrator is
// looked up at that point, on the main thread.
void GoogleAdMobController::PrintStatusFromSdk(std::string message) {
    ThreadDispatcher::Enqueue([message = std::move(message)] {
        if (AdLayerState* rv = Orchestrator()) rv->DebugLog(message);
    });
}

// The way from an SDK thread to the controller: self is resolved when the queued work runs, not
// when it is queued, so work for a destroyed controller is dropped and the rest gets a valid
// reference.
void GoogleAdMobController::Dispatch(const Ref<GoogleAdMobController>& self,
                                     std::function<void(GoogleAdMobController&)> work) {
    ThreadDispatcher::Enqueue([self, work = std::move(work)] {
        if (GoogleAdMobController* c = self.Get()) work(*c);
    });
}

std::shared_ptr<GoogleAdMobController::AdObject>
GoogleAdMobController::NewAdObject(std::string unitId, int kind) {
    auto info = std::make_shared<AdObject>();
    // One counter serves ad objects of all kinds, so an id is not shared between, say, a banner
    // and a rewarded ad.
    info->id = m_nextAdObject++;
    info->unitId = std::move(unitId);
    // The kind arrives as an int and is cast back unchecked, so callers must pass the value of a
    // GAAdMobAdKind.
    info->kind = static_cast<GAAdMobAdKind>(kind);
    return info;
}

// The asking slot is left out so that its own show does not count against it; a null self checks
// the three slots alike.
bool GoogleAdMobController::OtherOnScreen(const FullScreenSlot* self) const {
    for (const FullScreenSlot* slot : {&m_interstitial, &m_rewarded, &m_appOpen})
        if (slot != self && slot->OnScreen()) return true;
    return false;
}

// Start-up.

void GoogleAdMobController::InitializeAdmob() {
    if (SdkInitialized) {
        PrintStatus("Admob SDK Already Initialized");
        return;
    }
    // Where consent is required, the SDK starts (and preloads) only once
    // the player has answered.
    if (!GDPRWork::ConsentSettled()) {
        // The wait comes back through this same method. Consent is marked settled before the
        // waiting work runs, so the check above passes then, and if several calls were waiting,
        // those after the first find SdkInitialized set and just log.
        GDPRWork::WhenConsentSettled([self = Ref<GoogleAdMobController>(this)] {
            if (self) self->InitializeAdmob();
        });
        return;
    }
    AdMobSdk* sdk = Service<AdMobSdk>();
    // Leaving here keeps SdkInitialized false, so a later call can try again.
    if (!sdk) return;
    Ref<GoogleAdMobController> self(this);
    sdk->Initialize([self](const InitializationStatus&) {
        ThreadDispatcher::Enqueue([self] {
            GoogleAdMobController* c = self.Get();
            if (!c) return;
            c->PrintStatus("Admob Initialization completed.");
            // Removed ads stop the interstitial and app-open preloads, while the rewarded ad below
            // is loaded either way.
            if (PlayerPrefs::GetInt("RemoveAds", 0) == 0) {
                c->RequestAndLoadInterstitialAd();
                c->RequestAndLoadAppOpenAd();
            }
            c->RequestAndLoadRewardedAd();
        });
    });
    // Set when initialisation is asked for, not when it completes, so a second call in between
    // does not start the SDK again. True therefore does not mean that the preloads have begun.
    SdkInitialized = true;
}

// Banners.

void GoogleAdMobController::RequestBannerAd(AdSize AdType, AdPosition adPosition) {
    if (!GDPRWork::ConsentSettled()) return; // no request before consent has settled
    AdLayerState* rv = Orchestrator();
    AdMobSdk* sdk = Service<AdMobSdk>();
    if (!rv || !sdk) return;
    // Taken after the early returns, so those leave no decision open. From here on each way out
    // must settle the ticket: refuse it, or hand it to the ad object for the load events to
    // answer.
    const AdDecisions::Ticket decision = AdDecisions::Take("Banner", kAdMobNetwork);
    if (rv->AdsPurchased) {
        PrintStatus("Banner Not Shown. Because You have Purchased Banner Ads.");
        return AdDecisions::Refuse(decision, AdGate::AdsRemoved);
    }
    const std::string unitId = rv->TestAds ? TestUnits.TestBannerAdUnitId : Admob_Banner_Id;
    PrintStatus("Requesting Admob Banner ad");
    // The old view goes before m_banner is replaced, because DestroyBannerAd finds the older
    // request's ticket through m_banner and cancels it.
    if (bannerView) DestroyBannerAd();
    bannerView = sdk->CreateBannerView(unitId, AdType, adPosition);
    if (!bannerView) return AdDecisions::Refuse(decision, AdGate::LoadFailed);
    m_banner = NewAdObject(unitId, static_cast<int>(GAAdMobAdKind::Banner));
    m_banner->decision = decision;
    AdRequest request;
    AttachBannerHandlers(bannerView, m_banner, adPosition);
    // A collapsible banner needs an edge to fold towards, so for positions other than bottom and
    // top this stays null and the request goes out plain.
    const char* extra = adPosition == AdPosition::Bottom ? "bottom"
                        : adPosition == AdPosition::Top  ? "top"
                                                         : nullptr;
    const OtherVaribles& other = rv->Document().Other_Varibles;
    // The orchestrator's own switch applies at any level; otherwise the remote rule decides by
    // level. With Collapsible_Banner_Level at 5, a player at level 4 gets a plain request and one
    // at level 5 a collapsible one.
    if (rv->Collapsible_Banner) {
        if (extra) request.extras["collapsible"] = extra;
    } else if (other.Collapsible_Banner_AfterLevels &&
               rv->User_Current_Level >= other.Collapsible_Banner_Level) {
        if (extra) request.extras["collapsible"] = extra;
    }
    // Comes last: the handlers are attached and m_banner is current, so even a load event raised
    // at once is heard and passes the live check.
    bannerView->LoadAd(request);
}

void GoogleAdMobController::AttachBannerHandlers(const std::shared_ptr<BannerView>& view,
                                                 std::shared_ptr<AdObject> info,
                                                 AdPosition position) {
    const Ref<GoogleAdMobController> self(this);
    // Each queued handler acts only while its view is still the current one.
    auto live = [](GoogleAdMobController& c, const std::shared_ptr<AdObject>& i) {
        // Compares the ad objects by pointer. The handlers share ownership of info, so its address
        // cannot be reused by a newer object while an old event is still queued.
        return c.m_banner == i && c.bannerView;
    };
    BannerViewEvents e;
    e.OnBannerAdLoaded = [self, info, position, live] {
        Dispatch(self, [info, position, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            AdEvent(GAAdAction::Loaded, GAAdType::Banner, "Banner");
            c.PrintStatus("Admob Banner ad loaded.");
            // The ticket is swapped for 0, so a further load event of the same view does not
            // answer the request a second time.
            AdDecisions::OnScreen(std::exchange(info->decision, 0));
            // Must follow the ticket's answer: the check may destroy this banner, and
            // DestroyBannerAd would refuse as cancelled a ticket that was still open.
            c.CollapsibleCheck(position);
        });
    };
    e.OnBannerAdLoadFailed = [self, info, live](const AdError& error) {
        // Message and code are copied here because error is a reference that need not outlive the
        // callback, while the work runs later.
        Dispatch(self, [info, live, message = error.message,
                        code = error.code](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            AdEvent(GAAdAction::FailedShow, GAAdType::Banner, "Banner");
            c.PrintStatus("Admob Banner ad failed to load with error: " + message);
            AdDecisions::Refuse(std::exchange(info->decision, 0), LoadRefusal(code));
        });
    };
    // This handler and the opened and closed ones just write to the log, so they need neither the
    // controller nor the live check.
    e.OnAdImpressionRecorded = [] {
        PrintStatusFromSdk("Admob Banner ad recorded an impression.");
    };
    e.OnAdClicked = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            AdEvent(GAAdAction::Clicked, GAAdType::Banner, "Banner");
            c.PrintStatus("Admob Banner ad recorded a click.");
        });
    };
    e.OnAdFullScreenContentOpened = [] { PrintStatusFromSdk("Admob Banner ad opening."); };
    e.OnAdFullScreenContentClosed = [] { PrintStatusFromSdk("Admob Banner ad closed."); };
    e.OnAdPaid = [self, info, live](const AdValue& value) {
        Dispatch(self, [info, live, value](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            // Show is sent for the paid event, not for the load, so a banner that loads without a
            // paid impression reports Loaded alone.
            AdEvent(GAAdAction::Show, GAAdType::Banner, "Banner");
            c.PrintStatus(
                fmt::format("Banner view paid {0} {1}.", value.currencyCode, value.valueMicros));
            c.ReportPaid(value, *info);
        });
    };
    view->SetEvents(std::move(e));
}

// Runs after a banner has loaded and enforces the remote level rule: at or past the level a banner
// that is not collapsible is removed, and MAX's banner takes its edge if one is loaded. Below the
// level, or with the rule off, whatever has loaded stays.
void GoogleAdMobController::CollapsibleCheck(AdPosition position) {
    AdLayerState* rv = Orchestrator();
    if (!rv || !bannerView) return;
    const OtherVaribles& other = rv->Document().Other_Varibles;
    if (!other.Collapsible_Banner_AfterLevels ||
        rv->User_Current_Level < other.Collapsible_Banner_Level)
        return;
    if (bannerView->IsCollapsible()) {
        PrintStatus("Collapsible Banner ad loaded.");
        return;
    }
    PrintStatus("Collapsible Banner ad NOT loaded.");
    // Done before the MAX banner is looked at, so the two networks' banners do not share the edge.
    // It also clears bannerView and m_banner, so neither may be used further down.
    DestroyBannerAd();
    // The MAX controller, or the stand-in a test gives.
    MaxMediationController* max = rv->MAXManager.Get();
    // When m_maxSide is set it alone decides; otherwise the controller must exist and have a
    // banner. A true result without m_maxSide therefore means max is not null, which the max->
    // call below relies on.
    const bool maxLoaded = m_maxSide ? m_maxSide->BannerLoaded() : max && max->BannerLoaded;
    if (!maxLoaded) return;
    PrintStatus("Collapsible Banner ad NOT loaded.Showing MAX Banner.");
    // The MAX banner is placed at the top or bottom centre alone, so for other positions nothing
    // replaces the removed banner.
    if (position != AdPosition::Bottom && position != AdPosition::Top) return;
    const bool bottom = position == AdPosition::Bottom;
    if (m_maxSide)
        m_maxSide->Show_MAX_Banner(bottom ? MaxBannerEdge::BottomCenter : MaxBannerEdge::TopCenter);
    else
        max->Show_MAX_Banner(bottom ? MaxBannerPosition::BottomCenter
                                    : MaxBannerPosition::TopCenter);
}

void GoogleAdMobController::DestroyBannerAd() {
    if (!bannerView) return;
    // Cancels a request that is still waiting for its load; once a load or failure has answered
    // it, the ticket here is already 0.
    if (m_banner) AdDecisions::Refuse(std::exchange(m_banner->decision, 0), AdGate::Cancelled);
    bannerView->Destroy();
    bannerView = nullptr;
    // Clearing the object is what makes the view's events still in the queue fail the live check.
    m_banner = nullptr;
}

void GoogleAdMobController::RequestSquareBannerAd(AdPosition SquareBannerPos) {
    if (!GDPRWork::ConsentSettled()) return; // no request before consent has settled
    AdLayerState* rv = Orchestrator();
    AdMobSdk* sdk = Service<AdMobSdk>();
    if (!rv || !sdk) return;
    const AdDecisions::Ticket decision = AdDecisions::Take("SquareBanner", kAdMobNetwork);
    if (rv->AdsPurchased) {
        PrintStatus("Square Banner Not Shown. Because You have Purchased Square Banner Ads.");
        return AdDecisions::Refuse(decision, AdGate::AdsRemoved);
    }
    PrintStatus("Requesting Admob Square Banner ad");
    const std::string unitId = rv->TestAds ? TestUnits.TestBannerAdUnitId : Admob_SquareBanner_Id;
    // As for the banner, the old view goes while m_squareBanner still holds its ticket.
    if (SquarebannerView) DestroySquareBannerAd();
    SquarebannerView = sdk->CreateBannerView(unitId, AdSize::MediumRectangle(), SquareBannerPos);
    if (!SquarebannerView) return AdDecisions::Refuse(decision, AdGate::LoadFailed);
    m_squareBanner = NewAdObject(unitId, static_cast<int>(GAAdMobAdKind::Banner));
    // Both banners have the kind Banner; this mark is what ReportPaid tells them apart by.
    m_squareBanner->squareBanner = true;
    m_squareBanner->decision = decision;
    AttachSquareBannerHandlers(SquarebannerView, m_squareBanner);
    // The request carries no extras: the square banner has no collapsible form here, and its load
    // handler makes no such check.
    SquarebannerView->LoadAd(AdRequest{});
}

// Mirrors the banner's handlers but tests m_squareBanner, so both banners can be up together, and
// replacing one does not make the other's events stale.
void GoogleAdMobController::AttachSquareBannerHandlers(const std::shared_ptr<BannerView>& view,
                                                       std::shared_ptr<AdObject> info) {
    const Ref<GoogleAdMobController> self(this);
    auto live = [](GoogleAdMobController& c, const std::shared_ptr<AdObject>& i) {
        return c.m_squareBanner == i && c.SquarebannerView;
    };
    BannerViewEvents e;
    e.OnBannerAdLoaded = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            AdEvent(GAAdAction::Loaded, GAAdType::Banner, "SquareBanner");
            c.PrintStatus("Admob Square Banner ad loaded.");
            AdDecisions::OnScreen(std::exchange(info->decision, 0));
        });
    };
    e.OnBannerAdLoadFailed = [self, info, live](const AdError& error) {
        Dispatch(self, [info, live, message = error.message,
                        code = error.code](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            AdEvent(GAAdAction::FailedShow, GAAdType::Banner, "SquareBanner");
            c.PrintStatus("Admob Square Banner ad failed to load with error: " + message);
            AdDecisions::Refuse(std::exchange(info->decision, 0), LoadRefusal(code));
        });
    };
    e.OnAdImpressionRecorded = [] {
        PrintStatusFromSdk("Admob Square Banner ad recorded an impression.");
    };
    e.OnAdClicked = [self, info, live] {
        Dispatch(self, [info, live](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            AdEvent(GAAdAction::Clicked, GAAdType::Banner, "SquareBanner");
            c.PrintStatus("Admob Square Banner ad recorded a click.");
        });
    };
    e.OnAdFullScreenContentOpened = [] { PrintStatusFromSdk("Admob Square Banner ad opening."); };
    e.OnAdFullScreenContentClosed = [] { PrintStatusFromSdk("Admob Square Banner ad closed."); };
    e.OnAdPaid = [self, info, live](const AdValue& value) {
        Dispatch(self, [info, live, value](GoogleAdMobController& c) {
            if (!live(c, info)) return;
            AdEvent(GAAdAction::Show, GAAdType::Banner, "SquareBanner");
            c.PrintStatus(fmt::format("Square Banner view paid {0} {1}.", value.currencyCode,
                                      value.valueMicros));
            c.ReportPaid(value, *info);
        });
    };
    view->SetEvents(std::move(e));
}

void GoogleAdMobController::DestroySquareBannerAd() {
    if (!SquarebannerView) return;
    // Settles a ticket still open before the object that holds it is let go.
    if (m_squareBanner)
        AdDecisions::Refuse(std::exchange(m_squareBanner->decision, 0), AdGate::Cancelled);
    SquarebannerView->Destroy();
    SquarebannerView = nullptr;
    m_squareBanner = nullptr;
}

// The in-progress flag.

void GoogleAdMobController::ShowingAdStatus() {
    // The delayed clear runs on this component, unlike OffAdNow, which needs no owner.
    ShowingAdFlag::ClearSoon(*this);
}

void GoogleAdMobController::OffAdNow() {
    ShowingAdFlag::ClearNow();
}

// Paid events.

void GoogleAdMobController::ReportPaid(const AdValue& value, AdObject& info) {
    // May be null, in which case the reports still go out, with an empty placement.
    AdLayerState* rv = Orchestrator();
    // Comes before the switch because Adjust gets the same record whatever the kind, app-open
    // included.
    AdjustHandler::SendAdmobRevEvent(value);
    if (!info.gaSubscribed) {
        // One listener per ad object: it hears every later impression itself.
        info.gaSubscribed = true;
        if (GameAnalyticsSdk* ga = Service<GameAnalyticsSdk>())
            ga->AttachAdMobImpressionListener(info.kind, info.unitId, info.id);
    }
    // The empty placement for when there is no orchestrator, declared outside the switch so that
    // the references bound to it stay valid in each case.
    const std::string none;
    using F = AppmetricaAnalytics::AdFormat;
    switch (info.kind) {
    case GAAdMobAdKind::Banner:
        if (info.squareBanner) {
            const std::string& placement = rv ? rv->SquareBanner_PlacementName : none;
            PlacementEvent(PlacementFormat::SquareBanner, placement);
            AppmetricaAnalytics::ReportRevenue_Admob(value, F::MREC, Admob_SquareBanner_Id,
                                                     placement);
        } else {
            const std::string& placement = rv ? rv->Banner_PlacementName : none;
            PlacementEvent(PlacementFormat::Banner, placement);
            AppmetricaAnalytics::ReportRevenue_Admob(value, F::Banner, Admob_Banner_Id, placement);
        }
        break;
    case GAAdMobAdKind::Interstitial: {
        // The name is read when the event is handled, not when the advert was requested, so a
        // placement changed in between is reported under its new name.
        const std::string& placement = rv ? rv->Intersitital_PlacementName : none;
        PlacementEvent(PlacementFormat::Interstitial, placement);
        AppmetricaAnalytics::ReportRevenue_Admob(value, F::Interstitial, Admob_Interstitial_Id,
                                                 placement);
        break;
    }
    case GAAdMobAdKind::Rewarded: {
        const std::string& placement = rv ? rv->Rewarded_PlacementName : none;
        PlacementEvent(PlacementFormat::Rewarded, placement);
        AppmetricaAnalytics::ReportRevenue_Admob(value, F::Rewarded, Admob_Rewarded_Id, placement);
        break;
    }
    // App-open sends its placement event but, unlike the other kinds, no AppMetrica revenue from
    // here.
    case GAAdMobAdKind::AppOpen:
        PlacementEvent(PlacementFormat::AppOpen, rv ? rv->AppOpen_PlacementName : none);
        break;
    }
}

void GoogleAdMobController::AdmobInspector() {
    Log::Info("ads", "Opening ad Inspector.");
    AdMobSdk* sdk = Service<AdMobSdk>();
    if (!sdk) return;
    // The callback captures nothing and logs through the queue, so it works from any thread and
    // after this controller has gone. An empty error means that the inspector opened.
    sdk->OpenAdInspector([](std::optional<AdError> error) {
        PrintStatusFromSdk(error ? "Ad Inspector failed to open with error: " + error->message
                                 : std::string("Ad Inspector opened successfully."));
    });
}

KA_REGISTER_COMPONENT(GoogleAdMobController)

} // namespace ka
