/*
 * Simulates the AdMob SDK: requests are answered by delayed callbacks whose outcome is drawn from
 * the network's settings. A load is recorded, decided at once by Decide and posted with its
 * format's latency; the posted work then reaches the game's handler through Raise, either directly
 * or by way of the main thread. Each banner view and each full-screen load has its own strand, so
 * Destroy can cancel that object's pending work alone. Initialization, app state and the ad
 * inspector share the SDK strand. Ad objects refer to the simulation weakly, and their methods do
 * nothing once it is gone.
 */
#include "services/ads/admob_sim.h"

#include "platform/engine.h"
#include "runtime/bounded_record.h"

namespace ka {

using namespace admob;

namespace {

constexpr const char* kNetwork = "AdMob";
/// Unscaled seconds the SDK takes to start.
constexpr float kInitSeconds = 0.25f;

// The configured errorCodes may hold numbers outside 0 to 3; those get a generic text, so 8 reads
// "Error 8.".
std::string ErrorMessage(int code) {
    switch (code) {
    case 0:
        return "Internal error.";
    case 1:
        return "Invalid request.";
    case 2:
        return "Network error.";
    case 3:
        return "No fill.";
    default:
        return "Error " + std::to_string(code) + ".";
    }
}

AdError LoadError(int code) {
    AdError e;
    e.code = code;
    e.message = ErrorMessage(code);
    return e;
}

AdSimStage::Anchor AnchorOf(AdPosition p) {
    switch (p) {
    case AdPosition::Top:
        return {0.5f, 1};
    case AdPosition::Bottom:
        return {0.5f, 0};
    case AdPosition::TopLeft:
        return {0, 1};
    case AdPosition::TopRight:
        return {1, 1};
    case AdPosition::BottomLeft:
        return {0, 0};
    case AdPosition::BottomRight:
        return {1, 0};
    case AdPosition::Center:
        return {0.5f, 0.5f};
    }
    // Reached only by a value that is none of the enumerators; it is treated as bottom centre.
    return {0.5f, 0};
}

/// The size a banner takes on a phone held upright (360 dp wide).
void SizeOnScreen(const AdSize& size, float& widthDp, float& heightDp) {
    // A type that matches no case leaves both values as the caller had them, which for Appear are
    // the stage's banner defaults of 320 by 50.
    switch (size.type) {
    case AdSize::Type::Standard:
        widthDp = static_cast<float>(size.width);
        heightDp = static_cast<float>(size.height);
        return;
    case AdSize::Type::SmartBanner:
        widthDp = -1;
        heightDp = 50;
        return;
    case AdSize::Type::AnchoredAdaptive:
        // A landscape-oriented adaptive banner is short for its width.
        widthDp = size.width == AdSize::kFullWidth ? -1 : static_cast<float>(size.width);
        heightDp = size.landscape ? 50 : 60;
        return;
    }
}

/// What a banner view shows as: the square banner is AdMob's medium rectangle.
bool IsMediumRectangle(const AdSize& size) {
    return size == AdSize::MediumRectangle();
}

/// What one impression of a format pays.
AdValue PaidValue(const AdFormatSimSettings& f) {
    // The amount is in millionths of the currency: the default 1234 with USD is 0.001234 dollars.
    AdValue value;
    value.valueMicros = f.paidMicros;
    value.currencyCode = f.currency;
    value.precision = AdValue::Precision::Precise;
    return value;
}

/// An ad object's handlers: set by the game, raised from the network's
/// workers, each raise calling a copy taken under the lock, so that a
/// handler may set new handlers.
template <class Events> class SimEvents {
public:
    void Set(Events events) {
        std::lock_guard lock(m_mutex);
        m_events = std::move(events);
    }
    // `event` is a pointer to member that picks the handler. Given is deduced apart from Args, so
    // an argument only has to convert to the handler's parameter type.
    template <class... Args, class... Given>
    void Fire(std::function<void(Args...)> Events::*event, const Given&... args) {
        std::function<void(Args...)> handler;
        {
            std::lock_guard lock(m_mutex);
            handler = m_events.*event;
        }
        if (handler) handler(args...);
    }

private:
    std::mutex m_mutex;
    Events m_events;
};

} // namespace

/// A banner view of the simulation.
class SimBannerView final : public BannerView, public std::enable_shared_from_this<SimBannerView> {
public:
    SimBannerView(std::weak_ptr<AdMobSim> sim, uint64_t strand, std::string unit, AdSize size,
                  AdPosition position)
        : m_sim(std::move(sim)), m_strand(strand), m_unit(std::move(unit)), m_size(size),
          m_position(position) {}

    void SetEvents(BannerViewEvents events) override { m_events.Set(std::move(events)); }

    void LoadAd(const AdRequest& request) override {
        auto sim = m_sim.lock();
        if (!sim || m_destroyed) return;
        const std::string format = Format();
        // Recorded before the outcome is drawn, so loads that go on to fail are in the record too.
        AppendBounded(sim->m_requests, AdMobSim::Request{format, m_unit, request.extras},
                      AdMobSim::kMaxRecorded);
        auto collapsible = request.extras.find("collapsible");
        // Only the values "top" and "bottom" ask for a collapsible banner; with any other value
        // the load is an ordinary one.
        const bool wants = collapsible != request.extras.end() &&
                           (collapsible->second == "top" || collapsible->second == "bottom");
        // Drawn at the request and not when the latency ends, so the random sequence follows the
        // order of the requests, whatever order their callbacks finish in.
        const AdMobSim::Decision d = sim->Decide(format, wants);
        AdMobSim* s = sim.get();
        // Held weakly, so a pending load does not keep a view alive that the game has let go; its
        // callback then does nothing.
        std::weak_ptr<SimBannerView> self = weak_from_this();
        sim->Callbacks().Post(
            m_strand, format + " load", sim->m_settings.Format(format).latency, [s, self, d] {
                auto view = self.lock();
                if (!view || view->m_destroyed) return;
                if (d.outcome == AdMobSim::LoadOutcome::Fill) {
                    // Set before either call below, so that both Appear and a handler of
                    // OnBannerAdLoaded that asks IsCollapsible see the result of this load.
                    view->m_collapsible = d.collapsible;
                    // The stage belongs to the main thread, so appearing goes through ToMain
                    // whatever the raise setting is. The loaded event follows that setting, so its
                    // handler may run on a worker before the banner is on the stage.
                    s->ToMain([self] {
                        if (auto v = self.lock()) v->Appear();
                    });
                    s->Raise([self] {
                        if (auto v = self.lock()) v->Fire(&BannerViewEvents::OnBannerAdLoaded);
                    });
                } else {
                    const AdError error = LoadError(d.code);
                    s->Raise([self, error] {
                        if (auto v = self.lock())
                            v->Fire(&BannerViewEvents::OnBannerAdLoadFailed, error);
                    });
                }
            });
    }

    void Destroy() override {
        // The exchange lets the first call alone do the work. The flag also stops callbacks that
        // Cancel comes too late for, as they test it again before acting. Call it on the main
        // thread, because it changes the stage.
        if (m_destroyed.exchange(true)) return;
        if (auto sim = m_sim.lock()) {
            sim->Stage().RemoveBanner(m_strand);
            sim->Callbacks().Cancel(m_strand);
        }
    }

    bool IsCollapsible() const override { return m_collapsible; }

    template <class... Args, class... Given>
    void Fire(std::function<void(Args...)> BannerViewEvents::*event, const Given&... args) {
        if (!m_destroyed) m_events.Fire(event, args...);
    }

private:
    std::string Format() const { return IsMediumRectangle(m_size) ? "mrec" : "banner"; }

    /// Main thread: the loaded banner shows itself, and its impression pays.
    void Appear() {
        // Runs once for each filled load. The strand is the banner's id on the stage, so a later
        // load of the same view replaces its banner in place, and pays for another impression.
        auto sim = m_sim.lock();
        if (!sim || m_destroyed) return;
        const AdNetworkSimSettings& settings = sim->m_settings;
        const std::string format = Format();
        AdSimStage::Banner b;
        b.id = m_strand;
        b.network = kNetwork;
        b.format =
            format == "mrec" ? "Square Banner" : (m_collapsible ? "Collapsible Banner" : "Banner");
        SizeOnScreen(m_size, b.widthDp, b.heightDp);
        b.anchor = AnchorOf(m_position);
        b.expanded = m_collapsible;
        // Appearing at 20 with expandedSeconds at 6, the banner collapses in the first stage
        // update at 26 or later. For a banner that is not expanded the value has no effect.
        b.expandedUntil = sim->Now() + static_cast<double>(settings.expandedSeconds);
        AdMobSim* s = sim.get();
        std::weak_ptr<SimBannerView> self = weak_from_this();
        // A tap only posts the event, so the game's handler runs after the event latency and not
        // inside the stage's ClickBanner.
        b.onClick = [s, self, strand = m_strand, format] {
            s->Callbacks().Post(strand, format + " clicked", s->m_settings.eventLatency, [s, self] {
                s->Raise([self] {
                    if (auto v = self.lock()) v->Fire(&BannerViewEvents::OnAdClicked);
                });
            });
        };
        sim->Stage().ShowBanner(std::move(b));
        // With the default settings the impression is due 0.05 seconds after the banner appears
        // and the payment 0.5 seconds after. The value is captured by copy, so it is fixed at this
        // point.
        const AdValue value = PaidValue(settings.Format(format));
        sim->Callbacks().Post(m_strand, format + " impression", settings.eventLatency, [s, self] {
            s->Raise([self] {
                if (auto v = self.lock()) v->Fire(&BannerViewEvents::OnAdImpressionRecorded);
            });
        });
        sim->Callbacks().Post(m_strand, format + " paid", settings.paidDelay, [s, self, value] {
            s->Raise([self, value] {
                if (auto v = self.lock()) v->Fire(&BannerViewEvents::OnAdPaid, value);
            });
        });
    }

    std::weak_ptr<AdMobSim> m_sim;
    const uint64_t m_strand;
    const std::string m_unit;
    const AdSize m_size;
    const AdPosition m_position;
    std::atomic<bool> m_destroyed{false};
    std::atomic<bool> m_collapsible{false};
    SimEvents<BannerViewEvents> m_events;
};

/// A full-screen advert of the simulation, whichever of the three formats
/// it was loaded as: they differ only in their label and in whether a show
/// counts down to a reward, so one class is each of them, and a load hands
/// it out as the format asked for.
class SimFullScreenAd final : public InterstitialAd,
                              public RewardedAd,
                              public AppOpenAd,
                              public std::enable_shared_from_this<SimFullScreenAd> {
public:
    SimFullScreenAd(std::weak_ptr<AdMobSim> sim, uint64_t strand, std::string format)
        : m_sim(std::move(sim)), m_strand(strand), m_format(std::move(format)) {}

    void SetEvents(FullScreenContentEvents events) override { m_events.Set(std::move(events)); }
    // Turns false at the first Show, even if that show fails, because ShowWith marks the advert as
    // used before it looks for failures.
    bool CanShowAd() const override { return !m_destroyed && !m_shown; }

    /// An interstitial or app-open advert.
    void Show() override { ShowWith({}); }
    /// A rewarded advert. A reward handler is what makes the countdown:
    /// it is given one always.
    void Show(std::function<void(const Reward&)> onUserEarnedReward) override {
        // ShowWith takes an empty function to mean an advert without a reward, so a null handler
        // has to be replaced before the call.
        if (!onUserEarnedReward) onUserEarnedReward = [](const Reward&) {};
        ShowWith(std::move(onUserEarnedReward));
    }

    void Destroy() override {
        if (m_destroyed.exchange(true)) return;
        if (auto sim = m_sim.lock()) {
            // Dismiss clears whatever advert is up, and the stage may be shared. Without the
            // m_onStage test, destroying an advert that was loaded but not shown would take down
            // another one.
            if (m_onStage) sim->Stage().Dismiss();
            sim->Callbacks().Cancel(m_strand);
        }
        m_onStage = false;
    }

private:
    // Tries the causes of failure in order: already shown, forced or drawn failure, stage
    // occupied. Callers get no result from Show; success and failure both arrive as events on this
    // advert's strand.
    void ShowWith(std::function<void(const Reward&)> onReward) {
        auto sim = m_sim.lock();
        if (!sim || m_destroyed) return;
        AdMobSim* s = sim.get();
        const AdNetworkSimSettings& settings = sim->m_settings;
        const bool reused = m_shown.exchange(true);
        const AdFormatSimSettings& f = settings.Format(m_format);
        std::uniform_real_distribution<double> roll(0, 1);
        std::optional<AdError> failure;
        if (reused) {
            // The roll lies in [0, 1), so a rate of 0 never fails and a rate of 1 always does. A
            // forced failure skips the roll and so uses up no random number. Showing a used advert
            // does not reach this branch, which leaves the forced failure for the next show.
            failure = AdError{1, "com.google.android.gms.ads", "The ad has already been shown."};
        } else if (sim->m_forceShowFailure || roll(sim->m_rng) < f.showErrorRate) {
            sim->m_forceShowFailure = false;
            failure = AdError{0, "com.google.android.gms.ads", "The ad could not be shown."};
        }
        std::weak_ptr<SimFullScreenAd> self = weak_from_this();
        AdSimStage::FullScreen screen;
        screen.network = kNetwork;
        screen.format = Label();
        // The stage's hook is given the label, such as "App Open", and not the settings key
        // "app_open". Without a hook the placement stays empty.
        if (sim->Stage().placementName)
            screen.placement = sim->Stage().placementName(kNetwork, screen.format);
        screen.closeDelay = settings.closeDelay;
        // The presence of a reward handler is what makes the stage count down. With the default
        // closeDelay of 2 and rewardCountdown of 5, a player who closes after 3 seconds empties
        // the slot before the reward is due, and the closed event comes without a reward.
        screen.rewarded = static_cast<bool>(onReward);
        screen.rewardCountdown = onReward ? settings.rewardCountdown : 0;
        screen.onClose = [self] {
            if (auto c = self.lock()) c->Closed();
        };
        screen.onClick = [self] {
            if (auto c = self.lock()) c->Post("clicked", &FullScreenContentEvents::OnAdClicked);
        };
        if (onReward)
            screen.onRewardEarned = [self, onReward] {
                // Called from the stage's Update when the countdown ends. It looks up the advert
                // and the simulation afresh, since either may have gone while the advert was on
                // the screen.
                auto c = self.lock();
                auto sim = c ? c->m_sim.lock() : nullptr;
                if (!sim) return;
                AdMobSim* s = sim.get();
                sim->Callbacks().Post(c->m_strand, "rewarded reward", sim->m_settings.eventLatency,
                                      [s, self, onReward] {
                                          s->Raise([self, onReward] {
                                              // The reward handler is not one of the content
                                              // events, so it bypasses Fire and needs its own test
                                              // for a destroyed advert.
                                              auto ad = self.lock();
                                              if (ad && !ad->m_destroyed)
                                                  onReward(Reward{"Reward", 1});
                                          });
                                      });
            };
        // Present is tried only when nothing has failed yet, so a failed show never occupies the
        // stage. It refuses while any advert is up, including one from another network on the same
        // stage.
        if (!failure && !sim->Stage().Present(std::move(screen), sim->Now()))
            failure = AdError{4, "com.google.android.gms.ads",
                              "Another full-screen advert is on the screen."};
        if (failure) {
            const AdError error = *failure;
            sim->Callbacks().Post(
                m_strand, m_format + " show failed", settings.eventLatency, [s, self, error] {
                    s->Raise([self, error] {
                        if (auto c = self.lock())
                            c->Fire(&FullScreenContentEvents::OnAdFullScreenContentFailed, error);
                    });
                });
            return;
        }
        // Set only once the stage has accepted the advert; from here until it is closed, Destroy
        // has to take it down.
        m_onStage = true;
        Post("opened", &FullScreenContentEvents::OnAdFullScreenContentOpened);
        Post("impression", &FullScreenContentEvents::OnAdImpressionRecorded);
        const AdValue value = PaidValue(f);
        sim->Callbacks().Post(m_strand, m_format + " paid", settings.paidDelay, [s, self, value] {
            s->Raise([self, value] {
                if (auto c = self.lock()) c->Fire(&FullScreenContentEvents::OnAdPaid, value);
            });
        });
    }

    template <class... Args, class... Given>
    void Fire(std::function<void(Args...)> FullScreenContentEvents::*event, const Given&... args) {
        if (!m_destroyed) m_events.Fire(event, args...);
    }

    std::string Label() const {
        // Every format that is neither of these two is labelled "App Open", so a new format needs
        // a line of its own here.
        if (m_format == "interstitial") return "Interstitial";
        if (m_format == "rewarded") return "Rewarded";
        return "App Open";
    }

    /// Main thread: posts an event without arguments after the event latency.
    void Post(const char* what, std::function<void()> FullScreenContentEvents::*event) {
        // The handler is looked up when the event is raised, not when it is posted, so events set
        // during the latency are the ones that get called.
        auto sim = m_sim.lock();
        if (!sim) return;
        AdMobSim* s = sim.get();
        std::weak_ptr<SimFullScreenAd> self = weak_from_this();
        sim->Callbacks().Post(m_strand, m_format + " " + what, sim->m_settings.eventLatency,
                              [s, self, event] {
                                  s->Raise([self, event] {
                                      if (auto c = self.lock()) c->Fire(event);
                                  });
                              });
    }

    /// Main thread: the player closed the advert.
    void Closed() {
        // The stage has already emptied its slot when it calls this. Clearing the flag keeps a
        // later Destroy from dismissing whichever advert came next.
        m_onStage = false;
        Post("closed", &FullScreenContentEvents::OnAdFullScreenContentClosed);
    }

    std::weak_ptr<AdMobSim> m_sim;
    const uint64_t m_strand;
    const std::string m_format;
    // Atomic because workers read it in Fire when events are not raised on the main thread.
    std::atomic<bool> m_destroyed{false};
    std::atomic<bool> m_shown{false};
    bool m_onStage = false; // main thread
    SimEvents<FullScreenContentEvents> m_events;
};

// The later initializers read m_settings and not the moved parameter, so m_settings has to be
// declared before m_rng and m_seat. A null stage is replaced by a private one; networks compete
// for the full-screen slot only when they are given the same stage.
AdMobSim::AdMobSim(AdNetworkSimSettings settings, std::shared_ptr<AdSimStage> stage,
                   std::shared_ptr<SimCallbacks> core)
    : m_settings(std::move(settings)),
      m_stage(stage ? std::move(stage) : std::make_shared<AdSimStage>()), m_rng(m_settings.seed),
      m_seat(std::move(core), m_settings.manual, m_settings.callbackThreads) {
    m_sdkStrand = m_seat.NewStrand();
}

double AdMobSim::Now() const {
    // Without a current engine the time stays 0, so show times and expansion ends are then counted
    // from 0.
    return Engine::HasCurrent() ? static_cast<double>(Time::UnscaledTime()) : 0.0;
}

void AdMobSim::Raise(std::function<void()> fn) {
    // Read at the moment of raising, so changing the setting also affects callbacks that were
    // posted earlier. The direct call runs on whatever thread the posted work runs on.
    if (m_onMainThread)
        ToMain(std::move(fn));
    else
        fn();
}

void AdMobSim::ToMain(std::function<void()> fn) {
    Callbacks().ToMain(std::move(fn));
}

// A forced outcome wins over an error, and an error over a missing fill. With errorRate 0.1 and
// fill 0.8, an error draw of 0.05 gives Error; draws of 0.5 and 0.85 give NoFill, because 0.85 is
// not below 0.8. The fill chance thus applies only to loads that did not fail: 0.9 times 0.2, or
// 18 percent of all loads, end in NoFill.
AdMobSim::Decision AdMobSim::Decide(std::string_view format, bool wantsCollapsible) {
    Decision d;
    const AdFormatSimSettings& f = m_settings.Format(format);
    std::uniform_real_distribution<double> roll(0, 1);
    // Every draw is made each time, so one setting does not shift the others.
    const double error = roll(m_rng), fill = roll(m_rng), collapsible = roll(m_rng);
    const std::size_t which = static_cast<std::size_t>(m_rng());
    d.collapsible = wantsCollapsible && collapsible < f.collapsibleFill;
    // Used up by this one load. The draws above were made all the same, so forcing an outcome
    // leaves the later random sequence as it was.
    if (auto it = m_forced.find(format); it != m_forced.end()) {
        d.outcome = it->second;
        m_forced.erase(it);
    } else if (error < f.errorRate) {
        d.outcome = LoadOutcome::Error;
    } else if (fill >= f.fill) {
        d.outcome = LoadOutcome::NoFill;
    }
    // The codes are set after the branches, so forced outcomes get them as well. With three error
    // codes and a draw of 7 the index is 7 % 3 = 1; an empty list gives code 0 and avoids a
    // division by zero.
    if (d.outcome == LoadOutcome::NoFill) d.code = 3;
    if (d.outcome == LoadOutcome::Error)
        d.code = f.errorCodes.empty() ? 0 : f.errorCodes[which % f.errorCodes.size()];
    // A banner has no empty load: the SDK calls it no fill.
    if (d.outcome == LoadOutcome::Empty && (format == "banner" || format == "mrec")) {
        d.outcome = LoadOutcome::NoFill;
        d.code = 3;
    }
    return d;
}

void AdMobSim::ForceNextLoad(std::string_view format, LoadOutcome outcome) {
    // Holds one outcome per format, so a second call before the next load replaces the first. The
    // name must be spelled as the loads spell it: "banner", "mrec", "interstitial", "rewarded" or
    // "app_open".
    m_forced[std::string(format)] = outcome;
}

void AdMobSim::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // Loads do not wait for this callback: one requested before initialization completes is
    // decided and answered just the same.
    Callbacks().Post(m_sdkStrand, "initialize", kInitSeconds, [this, onComplete] {
        Raise([onComplete] {
            InitializationStatus status;
            status.adapters["com.google.android.gms.ads.MobileAds"] = {true, "Simulated", 0};
            if (onComplete) onComplete(status);
        });
    });
}

void AdMobSim::SetRequestConfiguration(const admob::RequestConfiguration& configuration) {
    m_requestConfig = configuration;
}

void AdMobSim::SetiOSAppPauseOnBackground(bool pause) {
    m_iosPause = pause;
}

void AdMobSim::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    m_onMainThread = onMainThread;
}

int AdMobSim::SubscribeAppStateChanged(std::function<void(AppState)> handler) {
    std::lock_guard lock(m_mutex);
    // Ids count upwards and are not handed out again, so unsubscribing twice removes nobody else's
    // handler.
    const int id = m_nextHandlerId++;
    m_appStateHandlers[id] = std::move(handler);
    return id;
}

void AdMobSim::UnsubscribeAppStateChanged(int id) {
    std::lock_guard lock(m_mutex);
    m_appStateHandlers.erase(id);
}

void AdMobSim::AppPaused(bool paused) {
    const AppState state = paused ? AppState::Background : AppState::Foreground;
    Callbacks().Post(m_sdkStrand, paused ? "app state background" : "app state foreground",
                     m_settings.eventLatency, [this, state] {
                         Raise([this, state] {
                             // Copied under the lock and called outside it, so a handler may
                             // subscribe or unsubscribe. Whoever subscribes during the latency
                             // still hears this change, and a handler removed by an earlier one in
                             // the same round is still called.
                             std::vector<std::function<void(AppState)>> handlers;
                             {
                                 std::lock_guard lock(m_mutex);
                                 for (auto& [id, h] : m_appStateHandlers)
                                     handlers.push_back(h);
                             }
                             for (auto& h : handlers)
                                 if (h) h(state);
                         });
                     });
}

std::shared_ptr<BannerView> AdMobSim::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) {
    // weak_from_this gives a usable pointer only if a shared_ptr owns the simulation; otherwise
    // the view's LoadAd would return at once.
    return std::make_shared<SimBannerView>(weak_from_this(), m_seat.NewStrand(), adUnitId, size,
                                           position);
}

// Serves the three full-screen formats. Ad is the interface under which the common SimFullScreenAd
// is handed to the game.
template <class Ad>
void AdMobSim::LoadFullScreen(std::string_view format, const std::string& adUnitId,
                              const AdRequest& request, LoadCallback<Ad> onLoaded) {
    AppendBounded(m_requests, Request{std::string(format), adUnitId, request.extras}, kMaxRecorded);
    const Decision d = Decide(format, false);
    const uint64_t strand = m_seat.NewStrand();
    // Stays null unless the load fills. The posted callback owns the advert until it has run;
    // after that it lives only as long as the game keeps the pointer it was given.
    std::shared_ptr<Ad> ad;
    if (d.outcome == LoadOutcome::Fill)
        ad = std::make_shared<SimFullScreenAd>(weak_from_this(), strand, std::string(format));
    Callbacks().Post(strand, std::string(format) + " load", m_settings.Format(format).latency,
                     [this, ad, d, onLoaded] {
                         Raise([ad, d, onLoaded] {
                             if (!onLoaded) return;
                             // The handler can meet three results: an advert without an error, an
                             // error without an advert, and for Empty neither of them.
                             if (d.outcome == LoadOutcome::Fill)
                                 onLoaded(ad, std::nullopt);
                             else if (d.outcome == LoadOutcome::Empty)
                                 onLoaded(nullptr, std::nullopt);
                             else
                                 onLoaded(nullptr, LoadError(d.code));
                         });
                     });
}

void AdMobSim::LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback<InterstitialAd> onLoaded) {
    // The string is the key for the settings and for forced outcomes, and it also decides the
    // advert's label.
    LoadFullScreen<InterstitialAd>("interstitial", adUnitId, request, std::move(onLoaded));
}

void AdMobSim::LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                              LoadCallback<RewardedAd> onLoaded) {
    LoadFullScreen<RewardedAd>("rewarded", adUnitId, request, std::move(onLoaded));
}

void AdMobSim::LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                             LoadCallback<AppOpenAd> onLoaded) {
    LoadFullScreen<AppOpenAd>("app_open", adUnitId, request, std::move(onLoaded));
}

void AdMobSim::OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) {
    Callbacks().Post(m_sdkStrand, "ad inspector", m_settings.eventLatency, [this, onClosed] {
        Raise([onClosed] {
            // Opening the inspector always reports an error. Code 0 does not mean success here:
            // the optional holds a value, and that is what marks the failure.
            AdError e;
            e.code = 0;
            e.message = "The ad inspector is not part of the simulated network.";
            if (onClosed) onClosed(e);
        });
    });
}

} // namespace ka
