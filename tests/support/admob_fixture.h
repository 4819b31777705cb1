/*
 * Gives a test an engine in which the controller's network calls end in a simulator and its
 * reports end in plain vectors. The constructor installs the four SDK services, adds both
 * components to one object, sets the unit ids and steps a frame. A test then calls StartSdk,
 * drives the controller, releases the simulator's callbacks by name or all together, and reads
 * adEvents, revenues or the captured log lines. ShowingAd and the dispatcher's queue outlive a
 * fixture, so both are cleared on the way in and on the way out.
 */
#pragma once
// The AdMob controller on a simulated AdMob network in manual mode, with
// the orchestrator beside it and recording stand-ins for GameAnalytics,
// AppMetrica and Adjust. Nothing the network does happens until the test
// releases it; Frame() then runs the dispatcher's drain.

#include "ads/networks/google_admob_controller.h"
#include "ads/orchestration/remote_values.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "platform/adjust.h"
#include "platform/appmetrica.h"
#include "platform/gameanalytics.h"
#include "platform/log.h"
#include "services/ads/admob_sim.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ka::test {

// The enum's numeric value is the index, so the table must keep GAAdAction's order. There is no
// bounds check: a new enumerator needs a new entry here. Value 0 gives "Clicked" and value 5
// "Loaded".
inline const char* Name(GAAdAction a) {
    constexpr const char* k[] = {"Clicked",        "Show",    "FailedShow",
                                 "RewardReceived", "Request", "Loaded"};
    return k[static_cast<int>(a)];
}

// Covers values 0 to 6, under the same ordering rule as the action table.
inline const char* Name(GAAdType t) {
    constexpr const char* k[] = {"Video",     "RewardedVideo", "Playable", "Interstitial",
                                 "OfferWall", "Banner",        "AppOpen"};
    return k[static_cast<int>(t)];
}

class RecordingGameAnalytics final : public GameAnalyticsSdk {
public:
    struct Listener {
        GAAdMobAdKind kind;
        std::string unitId;
        uint64_t objectId;
    };
    /// "Loaded Banner Admob Banner": action, ad type, SDK, placement.
    std::vector<std::string> adEvents;
    std::vector<Listener> listeners;

    void Initialize() override {}
    void NewDesignEvent(std::string_view) override {}
    void NewProgressionEvent(GAProgressionStatus, std::string_view) override {}
    void NewProgressionEvent(GAProgressionStatus, std::string_view, std::string_view) override {}
    void NewProgressionEvent(GAProgressionStatus, std::string_view, int) override {}
    void NewResourceEvent(GAResourceFlowType, std::string_view, float, std::string_view,
                          std::string_view) override {}
    void NewBusinessEvent(std::string_view, int, std::string_view, std::string_view,
                          std::string_view) override {}
    void NewAdEvent(GAAdAction action, GAAdType type, std::string_view sdk,
                    std::string_view placement) override {
        adEvents.push_back(std::string(Name(action)) + " " + Name(type) + " " + std::string(sdk) +
                           " " + std::string(placement));
    }
    void SubscribeMaxImpressions() override {}
    void AttachAdMobImpressionListener(GAAdMobAdKind kind, std::string_view unit,
                                       uint64_t id) override {
        // The unit arrives as a view, so it is copied into a string that can outlive the call.
        listeners.push_back({kind, std::string(unit), id});
    }
    void HandleLog(std::string_view, std::string_view, GALogType) override {}

    // Matches the whole joined string, so another placement or letter case counts as another
    // event.
    int Count(std::string_view event) const {
        return static_cast<int>(std::count(adEvents.begin(), adEvents.end(), event));
    }
};

class RecordingAppMetrica final : public AppMetricaSdk {
public:
    // Both ReportEvent overloads append here, so the order is that of the calls across the two.
    std::vector<std::pair<std::string, std::string>> events; // name, JSON parameters
    std::vector<AppMetricaAdRevenue> revenues;

    void Activate(const AppMetricaConfig&) override {}
    void ReportEvent(std::string_view name) override { events.emplace_back(name, ""); }
    void ReportEvent(std::string_view name, std::string_view json) override {
        events.emplace_back(name, json);
    }
    void ReportAdRevenue(const AppMetricaAdRevenue& r) override { revenues.push_back(r); }
    void ReportError(std::string_view, std::string_view, std::string_view) override {}
    void SendEventsBuffer() override {}
};

class RecordingAdjust final : public AdjustSdk {
public:
    std::vector<AdjustAdRevenue> revenues;
    void TrackAdRevenue(const AdjustAdRevenue& r) override { revenues.push_back(r); }
    void TrackThirdPartySharing(const AdjustThirdPartySharing&) override {}
};

class AdMobFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    explicit AdMobFixture(AdNetworkSimSettings settings = ManualSettings()) {
        GoogleAdMobController::ShowingAd = false;
        AdSimSystem& system = engine.AddSystem(std::make_unique<AdSimSystem>());
        sim = std::make_shared<AdMobSim>(std::move(settings), system.Stage());
        system.Add(sim);
        // The services go in before the components are added below, so they are already there when
        // a component looks for one.
        m_sdk.emplace(sim);
        m_ga.emplace(ga);
        m_metrica.emplace(appMetrica);
        m_adjust.emplace(adjust);
        ThreadDispatcher::Initialize();
        ThreadDispatcher::Drain(); // whatever an earlier test left
        // Takes the same mutex as Lines and ClearLines, so a line logged on another thread can't
        // collide with a reader. The callback holds `this`, which is why the destructor has to
        // remove it.
        m_log = Log::AddListener([this](LogLevel, std::string_view domain, std::string_view m) {
            std::lock_guard lock(m_logMutex);
            if (domain == "ads") m_lines.emplace_back(m);
        });
        GameObject& go = GameObject::Create("RemoteValues");
        admob = &go.AddComponent<GoogleAdMobController>();
        // Set before the first frame below, and different for each format, so a recorded unit id
        // tells which format it came from.
        admob->Admob_Banner_Id = "banner-unit";
        admob->Admob_SquareBanner_Id = "square-unit";
        admob->Admob_Interstitial_Id = "inter-unit";
        admob->Admob_Rewarded_Id = "rewarded-unit";
        admob->Admob_AppOpen_Id = "appopen-unit";
        remote = &go.AddComponent<RemoteValues>();
        remote->ShowDebugLogs = true;
        // Lets the new components run their first frame here; the lines logged so far are then
        // dropped, so a test starts with an empty log.
        Frame();
        // The listener hears every line; the console stays quiet.
        Log::SetEnabled(false);
        m_lines.clear();
    }
    ~AdMobFixture() override {
        // Drains while the listener and all members still exist, since queued work may log or use
        // them.
        ThreadDispatcher::Drain();
        Log::RemoveListener(m_log);
        GoogleAdMobController::ShowingAd = false;
    }

    // The constructor's default argument. A derived fixture can take this value, change it and
    // pass it on.
    static AdNetworkSimSettings ManualSettings() {
        AdNetworkSimSettings s = AdSimSettings().Network("admob");
        s.manual = true;
        return s;
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }
    /// Releases the first pending callback named `what` and runs a frame.
    bool Release(std::string_view what) {
        // The frame runs even when nothing matched; false means no callback of that name was
        // waiting.
        const bool released = sim->Callbacks().ReleaseFirst(what);
        Frame();
        return released;
    }
    /// Releases everything pending, and what that leads to, frame by frame.
    int ReleaseAll() {
        int n = 0;
        // A frame may queue new callbacks, so rounds go on until one releases nothing and leaves
        // nothing pending. If rounds release 3, 1 and 0, the result is 4. The cap of 50 ends a
        // chain that keeps queuing more, such as a load that is retried forever.
        for (int round = 0; round < 50; ++round) {
            const int released = sim->Callbacks().ReleaseAll();
            Frame();
            n += released;
            if (released == 0 && sim->Callbacks().PendingCallbacks().empty()) break;
        }
        return n;
    }
    bool Pending(std::string_view what) const { return sim->Callbacks().Find(what).has_value(); }
    /// Starts the SDK and lets every preload finish.
    void StartSdk() {
        admob->InitializeAdmob();
        // The result is dropped, so a missing "initialize" callback does not fail the test here.
        Release("initialize");
        ReleaseAll();
    }
    /// The player closes the full-screen advert once the close button shows.
    void PlayerCloses() {
        // The cast cuts off a part frame, and the two extra frames make up for it: a delay of 1.01
        // s is 60.6 frames, cut to 60, and 62 frames last about 1.03 s.
        Frame(static_cast<int>(sim->Settings().closeDelay / kFrame) + 2);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(sim->Stage().Close(Time::UnscaledTime())) << "no advert could be closed";
    }

    std::vector<std::string> Lines() {
        // Returns a copy made under the lock, so callers can walk it while logging continues.
        std::lock_guard lock(m_logMutex);
        return m_lines;
    }
    bool Logged(std::string_view line) {
        const auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    void ClearLines() {
        std::lock_guard lock(m_logMutex);
        m_lines.clear();
    }

    // Declared first so that it is built before prefs, which installs its store only when an
    // engine is current, and destroyed after every other member.
    Engine engine;
    FreshPrefs prefs;
    std::shared_ptr<AdMobSim> sim;
    std::shared_ptr<RecordingGameAnalytics> ga = std::make_shared<RecordingGameAnalytics>();
    std::shared_ptr<RecordingAppMetrica> appMetrica = std::make_shared<RecordingAppMetrica>();
    std::shared_ptr<RecordingAdjust> adjust = std::make_shared<RecordingAdjust>();
    // Borrowed from the object made in the constructor; the fixture does not delete them.
    GoogleAdMobController* admob = nullptr;
    RemoteValues* remote = nullptr;

private:
    // Optional because the simulator they need is made only in the constructor's body. Being
    // declared after the engine, they are destroyed before it.
    std::optional<ScopedService<AdMobSdk>> m_sdk;
    std::optional<ScopedService<GameAnalyticsSdk>> m_ga;
    std::optional<ScopedService<AppMetricaSdk>> m_metrica;
    std::optional<ScopedService<AdjustSdk>> m_adjust;
    int m_log = 0;
    std::mutex m_logMutex;
    std::vector<std::string> m_lines;
};

} // namespace ka::test
