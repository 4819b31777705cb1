/*
 * Simulates a mediated advert network whose loads are settled by seeded random draws or a forced
 * outcome, with results coming back as delayed events through the callback core. Banner and MREC
 * views run a loop: load, present on the stage if asked to, wait, load again. Full-screen adverts
 * go one way: a fill waits in m_ready, a show takes it out, and the stage's close, click and
 * reward callbacks become events. m_mutex guards the handlers, listeners, views map and m_ready,
 * and is released before handlers run. The random generator, forced outcomes and view fields have
 * no lock and belong to the main thread. Posted work holds the simulator weakly, so a shared_ptr
 * must own it.
 */
#include "services/ads/max_sim.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "services/consent/consent_store.h"

#include <charconv>
#include <cmath>

namespace ka {
namespace {

constexpr const char* kNetwork = "MAX";
/// Unscaled seconds the SDK takes to start.
constexpr float kInitSeconds = 0.3f;

// These keys tie several tables together: the format settings, the mediation networks, the forced
// outcomes and the event labels are all looked up or built with them. A changed string here
// silently misses the others.
std::string_view FormatKey(MaxAdFormat format) {
    switch (format) {
    case MaxAdFormat::Banner:
        return "banner";
    case MaxAdFormat::MRec:
        return "mrec";
    case MaxAdFormat::Interstitial:
        return "interstitial";
    case MaxAdFormat::Rewarded:
        return "rewarded";
    case MaxAdFormat::AppOpen:
        return "app_open";
    }
    // Reached only for a value outside the enum, which is then treated as a banner; the two
    // functions below do the same.
    return "banner";
}

/// MAX's own format label, as the ad info carries it.
std::string FormatLabel(MaxAdFormat format) {
    switch (format) {
    case MaxAdFormat::Banner:
        return "BANNER";
    case MaxAdFormat::MRec:
        return "MREC";
    case MaxAdFormat::Interstitial:
        return "INTER";
    case MaxAdFormat::Rewarded:
        return "REWARDED";
    case MaxAdFormat::AppOpen:
        return "APPOPEN";
    }
    return "BANNER";
}

/// What the stage shows as the format's name.
std::string StageName(MaxAdFormat format) {
    // ShowFullScreen also passes this text to the stage's placementName hook, so a changed word
    // changes what the hook is asked for.
    switch (format) {
    case MaxAdFormat::Banner:
        return "Banner";
    case MaxAdFormat::MRec:
        return "MREC";
    case MaxAdFormat::Interstitial:
        return "Interstitial";
    case MaxAdFormat::Rewarded:
        return "Rewarded";
    case MaxAdFormat::AppOpen:
        return "App Open";
    }
    return "Banner";
}

// Anchors are fractions of the stage: x runs from 0 at the left to 1 at the right, y from 0 at the
// bottom to 1 at the top. TopCenter is therefore {0.5, 1}. The position arrives as a plain int
// because banners and MRECs use different enums; a number outside the enum falls to the bottom
// centre.
AdSimStage::Anchor AnchorOf(int position) {
    switch (static_cast<MaxBannerPosition>(position)) {
    case MaxBannerPosition::TopLeft:
        return {0, 1};
    case MaxBannerPosition::TopCenter:
        return {0.5f, 1};
    case MaxBannerPosition::TopRight:
        return {1, 1};
    case MaxBannerPosition::Centered:
        return {0.5f, 0.5f};
    case MaxBannerPosition::CenterLeft:
        return {0, 0.5f};
    case MaxBannerPosition::CenterRight:
        return {1, 0.5f};
    case MaxBannerPosition::BottomLeft:
        return {0, 0};
    case MaxBannerPosition::BottomCenter:
        return {0.5f, 0};
    case MaxBannerPosition::BottomRight:
        return {1, 0};
    }
    return {0.5f, 0};
}

// Accepts the text only if the whole of it is one finite number, so "5s" and an empty string fail.
// The finite check matters to the callers' range tests: a NaN compares false with both limits and
// would pass them. `out` may have been written even when the result is false.
bool ParseDouble(std::string_view text, double& out) {
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

} // namespace

// Settings ----------------------------------------------------------------------

MaxMediationSimSettings::MaxMediationSimSettings() {
    // The amounts are US dollars for one impression, so 0.0125 is 12.50 per thousand. Decide picks
    // among a format's networks with equal chance; their order and price do not weight the choice.
    networks["banner"] = {{"AppLovin", 0.00042}, {"Google AdMob", 0.00031}};
    networks["mrec"] = {{"AppLovin", 0.0011}, {"Pangle", 0.0008}};
    networks["interstitial"] = {{"AppLovin", 0.0125}, {"Unity Ads", 0.0098}, {"Mintegral", 0.0071}};
    networks["rewarded"] = {{"AppLovin", 0.0192}, {"ironSource", 0.0150}};
    networks["app_open"] = {{"AppLovin", 0.0068}};
}

// Accepts anything between "max." and ".networks", even a format that does not exist. That lets
// Set answer "max.foo.networks" with a proper message instead of treating the key as a stranger's.
bool MaxMediationSimSettings::Knows(std::string_view key) {
    if (key == "max.geography" || key == "max.refresh") return true;
    constexpr std::string_view suffix = ".networks";
    return key.starts_with("max.") && key.size() > suffix.size() && key.ends_with(suffix);
}

// False has two meanings: for a key that is not known here `error` is left untouched, while for a
// bad value it receives the key and the reason. `error` may be null. A refused value leaves the
// settings as they were.
bool MaxMediationSimSettings::Set(std::string_view key, std::string_view value,
                                  std::string* error) {
    auto bad = [&](const char* why) {
        if (error) *error = std::string(key) + ": " + why;
        return false;
    };
    if (!Knows(key)) return false;
    if (key == "max.geography") {
        if (value == "gdpr" || value == "eea")
            geography = MaxConsentFlowUserGeography::Gdpr;
        else if (value == "other")
            geography = MaxConsentFlowUserGeography::Other;
        else if (value == "unknown")
            geography = MaxConsentFlowUserGeography::Unknown;
        else
            return bad("expected gdpr, other or unknown");
        return true;
    }
    if (key == "max.refresh") {
        double seconds = 0;
        if (!ParseDouble(value, seconds) || seconds < 1 || seconds > 3600)
            return bad("expected seconds from 1 to 3600");
        refreshSeconds = static_cast<float>(seconds);
        return true;
    }
    // Cuts out the part between prefix and suffix: "max.interstitial.networks" has 25 characters,
    // and 25 - 4 - 9 leaves the 12 of "interstitial". For "max.networks" the length wraps round to
    // the largest value, substr clamps it, and the resulting "networks" is refused below.
    const std::string_view format =
        key.substr(4, key.size() - 4 - std::string_view(".networks").size());
    if (format != "banner" && format != "mrec" && format != "interstitial" &&
        format != "rewarded" && format != "app_open")
        return bad("no such MAX format");
    std::vector<MediatedNetworkSim> list;
    std::size_t start = 0;
    while (start < value.size()) {
        // Without a further comma find gives npos, and min turns that into the end of the text.
        // The last item then sets start past the end and stops the loop. A trailing comma is
        // accepted, but an empty item between two commas has no colon and is refused.
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string_view item = value.substr(start, comma - start);
        // The last colon is the separator, so a network's name may contain colons itself:
        // "A:B:0.5" gives the name "A:B" at 0.5 dollars.
        const std::size_t colon = item.rfind(':');
        double usd = 0;
        if (colon == std::string_view::npos || colon == 0 ||
            !ParseDouble(item.substr(colon + 1), usd) || usd < 0 || usd > 1000)
            return bad("expected Name:USD pairs separated by commas");
        list.push_back({std::string(item.substr(0, colon)), usd});
        start = comma + 1;
    }
    if (list.empty()) return bad("expected at least one network");
    // Stored only once the whole list has parsed, so an error in a later pair does not leave half
    // a list behind. The new list replaces the old one and is not added to it.
    networks[std::string(format)] = std::move(list);
    return true;
}

// The views --------------------------------------------------------------------

/// A banner or MREC: the SDK loads it, refreshes it and shows it while asked to.
struct MaxSim::AdView {
    MaxAdFormat format = MaxAdFormat::Banner;
    std::string unit;
    // Doubles as the banner's id on the stage, so it must stay the same for as long as the view
    // lives.
    uint64_t strand = 0;
    // Main thread.
    int position = 0;
    // What the game asked for, not what is on the stage: a view can be shown before its first
    // fill, and Present waits for both.
    bool shown = false;
    std::map<std::string, std::string> extras;
    /// The last load filled; its ad info.
    bool loaded = false;
    // Kept from the last fill; a failed load clears `loaded` but leaves this alone.
    MaxAdInfo info;
    /// The fill on the stage now has been paid for.
    bool paid = false;
};

// The seed, manual flag and thread count are read from m_settings because the `settings` argument
// has already been moved from. This needs m_settings to be declared ahead of m_rng and m_seat in
// the class.
MaxSim::MaxSim(AdNetworkSimSettings settings, MaxMediationSimSettings mediation,
               std::shared_ptr<ConsentStore> consent, std::shared_ptr<AdSimStage> stage,
               std::shared_ptr<SimCallbacks> core)
    : m_settings(std::move(settings)), m_mediation(std::move(mediation)),
      m_consent(std::move(consent)),
      m_stage(stage ? std::move(stage) : std::make_shared<AdSimStage>()), m_rng(m_settings.seed),
      m_seat(std::move(core), m_settings.manual, m_settings.callbackThreads) {
    m_sdkStrand = m_seat.NewStrand();
}

// Gives 0 when no engine is running, so the simulator can be used without one.
double MaxSim::Now() const {
    return Engine::HasCurrent() ? static_cast<double>(Time::UnscaledTime()) : 0.0;
}

void MaxSim::ToMain(std::function<void()> fn) {
    Callbacks().ToMain(std::move(fn));
}

// Args come from the event member and Given from the call, so an argument only has to convert to
// what the handler takes. The handlers are copied under the lock and called after it is released;
// a handler may therefore subscribe, or ask whether an advert is ready, without locking m_mutex
// twice. A handler added meanwhile first hears the next event.
template <class... Args, class... Given>
void MaxSim::Fire(MaxAdFormat format, std::function<void(Args...)> MaxAdEvents::*event,
                  const Given&... args) {
    std::vector<std::function<void(Args...)>> handlers;
    {
        std::lock_guard lock(m_mutex);
        for (const MaxAdEvents& e : m_events[format])
            if (e.*event) handlers.push_back(e.*event);
    }
    for (auto& h : handlers)
        h(args...);
}

// Builds labels such as "max rewarded reward" from the format key and `what`, so pending callbacks
// can be told apart.
void MaxSim::PostEvent(uint64_t strand, MaxAdFormat format, std::string what, float delay,
                       std::function<void()> fire) {
    Callbacks().Post(strand, "max " + std::string(FormatKey(format)) + " " + what, delay,
                     std::move(fire));
}

// SDK ----------------------------------------------------------------------------

void MaxSim::InitializeSdk(std::function<void(const MaxSdkConfiguration&)> initialized) {
    std::weak_ptr<MaxSim> weak = weak_from_this();
    Callbacks().Post(m_sdkStrand, "max initialize", kInitSeconds, [weak, initialized] {
        auto self = weak.lock();
        if (!self) return;
        // Set before the callback runs, because GetSdkConfiguration fills in the geography only
        // once this is true.
        self->m_initialized = true;
        if (initialized) initialized(self->GetSdkConfiguration());
    });
}

MaxSdkConfiguration MaxSim::GetSdkConfiguration() const {
    MaxSdkConfiguration c;
    if (m_initialized) c.consentFlowUserGeography = m_mediation.geography;
    return c;
}

void MaxSim::SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids) {
    m_record.TestDevicesSet(std::move(ids));
}

// Goes into the record and no further: Decide does not consult it, so a refusal changes neither
// fill nor revenue.
void MaxSim::SetHasUserConsent(bool consent) {
    m_record.Consent(consent);
}

// Having no consent store and having a purpose nobody has answered both give Unknown; Denied is
// reserved for an explicit no.
MaxPurposeConsent MaxSim::GetPurposeConsent(int purpose) const {
    if (!m_consent) return MaxPurposeConsent::Unknown;
    const std::optional<bool> answer = m_consent->Purpose(purpose);
    if (!answer) return MaxPurposeConsent::Unknown;
    return *answer ? MaxPurposeConsent::Granted : MaxPurposeConsent::Denied;
}

// Members of `events` may be left empty; Fire skips those.
void MaxSim::Subscribe(MaxAdFormat format, MaxAdEvents events) {
    std::lock_guard lock(m_mutex);
    m_events[format].push_back(std::move(events));
}

void MaxSim::SubscribeImpressionRevenue(MaxImpressionListener listener) {
    std::lock_guard lock(m_mutex);
    m_impressionListeners.push_back(std::move(listener));
}

void MaxSim::ShowMediationDebugger() {
    ++m_record.m_debugger;
    Log::Info("ads", "the MAX mediation debugger is not part of the simulated network");
}

// Lasts for one load, and a second call before that load replaces the first. The format must be
// spelt as in FormatKey or no load will match it. For a banner or MREC, an automatic refresh may
// be the load that uses it up.
void MaxSim::ForceNextLoad(std::string_view format, LoadOutcome outcome) {
    m_forced[std::string(format)] = outcome;
}

MaxSim::Decision MaxSim::Decide(std::string_view format, const std::string& adUnitId) {
    Decision d;
    const AdFormatSimSettings& f = m_settings.Format(format);
    std::uniform_real_distribution<double> roll(0, 1);
    // Every draw is made each time, so one setting does not shift the others.
    const double error = roll(m_rng), fill = roll(m_rng);
    // One draw picks both the error code and the network, each by remainder. With the three
    // default interstitial networks a draw of 7 gives 7 % 3 = 1, which is Unity Ads.
    const std::size_t which = static_cast<std::size_t>(m_rng());
    if (auto it = m_forced.find(format); it != m_forced.end()) {
        d.outcome = it->second;
        m_forced.erase(it);
    } else if (error < f.errorRate) {
        d.outcome = LoadOutcome::Error;
    } else if (fill >= f.fill) {
        d.outcome = LoadOutcome::NoFill;
    }
    if (d.outcome == LoadOutcome::Error)
        d.code = f.errorCodes.empty()
                     ? MaxErrorCode::AdLoadFailed
                     : static_cast<MaxErrorCode>(f.errorCodes[which % f.errorCodes.size()]);
    d.info.adUnitIdentifier = adUnitId;
    auto networks = m_mediation.networks.find(format);
    if (networks != m_mediation.networks.end() && !networks->second.empty()) {
        const MediatedNetworkSim& n = networks->second[which % networks->second.size()];
        d.info.networkName = n.name;
        d.info.revenue = n.revenueUsd;
    } else {
        // Used when the format has no networks listed. The format's own price is in millionths, so
        // 12500 becomes 0.0125 dollars.
        d.info.networkName = "AppLovin";
        d.info.revenue = static_cast<double>(f.paidMicros) / 1e6;
    }
    return d;
}

// Tells the format's own revenue handlers first, then the impression listeners, which hear about
// every format. The listeners are copied out for the same reason as in Fire.
void MaxSim::Paid(MaxAdFormat format, const MaxAdInfo& info) {
    Fire(format, &MaxAdEvents::onAdRevenuePaid, info.adUnitIdentifier, info);
    std::vector<MaxImpressionListener> listeners;
    {
        std::lock_guard lock(m_mutex);
        listeners = m_impressionListeners;
    }
    for (auto& l : listeners)
        if (l) l(info);
}

// Banner and MREC ------------------------------------------------------------------

void MaxSim::CreateView(MaxAdFormat format, const std::string& adUnitId, int position) {
    // The view is built complete before it enters the map, so another thread that finds it never
    // sees it half set up. It starts hidden, yet it loads and refreshes from now on.
    auto view = std::make_shared<AdView>();
    view->format = format;
    view->unit = adUnitId;
    view->position = position;
    view->strand = m_seat.NewStrand();
    {
        std::lock_guard lock(m_mutex);
        // The unit id alone is the key, so a banner and an MREC cannot share one: whichever is
        // created first keeps it.
        auto& slot = m_views[adUnitId];
        if (slot) return; // created once; the SDK ignores a second create
        slot = view;
    }
    LoadView(view);
}

// One turn of the refresh loop, on the main thread because of Decide. The posted steps own the
// view but hold the simulator weakly, so the loop ends when the simulator is gone. Hiding the view
// does not stop it.
void MaxSim::LoadView(const std::shared_ptr<AdView>& view) {
    const MaxAdFormat format = view->format;
    Decision d = Decide(FormatKey(format), view->unit);
    d.info.adFormat = FormatLabel(format);
    m_record.Load(std::string(FormatKey(format)) + " " + view->unit);
    std::weak_ptr<MaxSim> weak = weak_from_this();
    PostEvent(view->strand, format, "load", m_settings.Format(FormatKey(format)).latency,
              [weak, view, d] {
                  auto self = weak.lock();
                  if (!self) return;
                  if (d.outcome == LoadOutcome::Fill) {
                      // The view's fields belong to the main thread, while this callback may run
                      // on a worker, so the change is handed over. Clearing `paid` makes the new
                      // fill count as a fresh impression.
                      self->ToMain([weak, view, d] {
                          auto s = weak.lock();
                          if (!s) return;
                          view->loaded = true;
                          view->info = d.info;
                          view->paid = false;
                          s->Present(view);
                      });
                      self->Fire(view->format, &MaxAdEvents::onAdLoaded, view->unit, d.info);
                  } else {
                      self->ToMain([view] { view->loaded = false; });
                      self->Fire(view->format, &MaxAdEvents::onAdLoadFailed, view->unit,
                                 MaxErrorInfo{d.code, "The ad could not be loaded."});
                  }
                  // Loaded or not, the SDK tries again a while later.
                  self->ToMain([weak, view] {
                      auto s = weak.lock();
                      if (!s) return;
                      // The wait starts when the load has finished, so with a latency of 0.5 and a
                      // refresh of 10 the loads start about 10.5 seconds apart. It is set up from
                      // the main thread, where the setting is read, and returns there because
                      // LoadView draws random numbers.
                      s->Callbacks().Post(view->strand, "max refresh",
                                          s->m_mediation.refreshSeconds, [weak, view] {
                                              if (auto s2 = weak.lock())
                                                  s2->ToMain([weak, view] {
                                                      if (auto s3 = weak.lock()) s3->LoadView(view);
                                                  });
                                          });
                  });
              });
}

// Brings the stage in line with the view, and can be called again after any change. Nothing
// appears until the view is both shown and loaded; otherwise its banner is taken down.
void MaxSim::Present(const std::shared_ptr<AdView>& view) {
    const uint64_t id = view->strand;
    if (!view->shown || !view->loaded) {
        m_stage->RemoveBanner(id);
        return;
    }
    AdSimStage::Banner banner;
    banner.id = id;
    banner.network = kNetwork;
    banner.format = StageName(view->format);
    const bool mrec = view->format == MaxAdFormat::MRec;
    auto adaptive = view->extras.find("adaptive_banner");
    // Only the exact text "true" counts, and an MREC ignores it. An adaptive banner gets a width
    // of -1, an ordinary one is 320 by 50, an MREC 300 by 250.
    const bool fullWidth = !mrec && adaptive != view->extras.end() && adaptive->second == "true";
    banner.widthDp = mrec ? 300 : (fullWidth ? -1 : 320);
    banner.heightDp = mrec ? 250 : 50;
    banner.anchor = AnchorOf(view->position);
    std::weak_ptr<MaxSim> weak = weak_from_this();
    banner.onClick = [weak, view] {
        auto self = weak.lock();
        if (!self) return;
        // Read at the click, not when the banner went up, and copied because a refresh may replace
        // the view's info before the event is raised.
        const MaxAdInfo info = view->info;
        self->PostEvent(view->strand, view->format, "clicked", self->m_settings.eventLatency,
                        [weak, view, info] {
                            if (auto s = weak.lock())
                                s->Fire(view->format, &MaxAdEvents::onAdClicked, view->unit, info);
                        });
    };
    m_stage->ShowBanner(std::move(banner));
    if (view->paid) return;
    // Marked before the event is posted, so moving the banner or hiding and showing it again
    // within paidDelay does not pay twice. Show, hide, show on one fill gives one payment; a fill
    // that is never shown gives none.
    view->paid = true;
    const MaxAdInfo info = view->info;
    PostEvent(view->strand, view->format, "paid", m_settings.paidDelay, [weak, view, info] {
        if (auto s = weak.lock()) s->Paid(view->format, info);
    });
}

void MaxSim::CreateBanner(const std::string& adUnitId, MaxBannerPosition position) {
    CreateView(MaxAdFormat::Banner, adUnitId, static_cast<int>(position));
}

// The position is kept as an int and AnchorOf reads it as a MaxBannerPosition, so the two enums
// must number their places alike.
void MaxSim::CreateMRec(const std::string& adUnitId, MaxAdViewPosition position) {
    CreateView(MaxAdFormat::MRec, adUnitId, static_cast<int>(position));
}

// Ignored for a unit that has not been created, so create the view first. The view is copied out
// of the map so that the stage is called without the lock held. A hidden view just keeps the value
// for its next Present.
void MaxSim::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                     const std::string& value) {
    std::shared_ptr<AdView> view;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_views.find(adUnitId);
        if (it == m_views.end()) return;
        view = it->second;
    }
    view->extras[key] = value;
    if (view->shown) Present(view);
}

void MaxSim::SetMRecExtraParameter(const std::string& adUnitId, const std::string& key,
                                   const std::string& value) {
    SetBannerExtraParameter(adUnitId, key, value);
}

void MaxSim::UpdateBannerPosition(const std::string& adUnitId, MaxBannerPosition position) {
    std::shared_ptr<AdView> view;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_views.find(adUnitId);
        if (it == m_views.end()) return;
        view = it->second;
    }
    view->position = static_cast<int>(position);
    if (view->shown) Present(view);
}

// Works for MRECs because both kinds live in m_views and the lookup does not check the format.
void MaxSim::UpdateMRecPosition(const std::string& adUnitId, MaxAdViewPosition position) {
    UpdateBannerPosition(adUnitId, static_cast<MaxBannerPosition>(position));
}

void MaxSim::ShowBanner(const std::string& adUnitId) {
    std::shared_ptr<AdView> view;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_views.find(adUnitId);
        if (it == m_views.end()) return;
        view = it->second;
    }
    // Set even if nothing has loaded yet; the next fill then puts the banner up by itself.
    view->shown = true;
    Present(view);
}

void MaxSim::HideBanner(const std::string& adUnitId) {
    std::shared_ptr<AdView> view;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_views.find(adUnitId);
        if (it == m_views.end()) return;
        view = it->second;
    }
    view->shown = false;
    Present(view);
}

void MaxSim::ShowMRec(const std::string& adUnitId) {
    ShowBanner(adUnitId);
}

void MaxSim::HideMRec(const std::string& adUnitId) {
    HideBanner(adUnitId);
}

// Looks the unit up without creating an entry, so asking about an unknown one changes nothing.
MaxSim::ViewState MaxSim::View(const std::string& adUnitId) const {
    std::lock_guard lock(m_mutex);
    ViewState state;
    auto it = m_views.find(adUnitId);
    if (it == m_views.end()) return state;
    state.created = true;
    state.shown = it->second->shown;
    state.position = it->second->position;
    state.extras = it->second->extras;
    return state;
}

// Full-screen formats --------------------------------------------------------------

void MaxSim::LoadFullScreen(MaxAdFormat format, const std::string& adUnitId) {
    Decision d = Decide(FormatKey(format), adUnitId);
    d.info.adFormat = FormatLabel(format);
    m_record.Load(std::string(FormatKey(format)) + " " + adUnitId);
    std::weak_ptr<MaxSim> weak = weak_from_this();
    PostEvent(m_seat.NewStrand(), format, "load", m_settings.Format(FormatKey(format)).latency,
              [weak, format, adUnitId, d] {
                  auto self = weak.lock();
                  if (!self) return;
                  if (d.outcome == LoadOutcome::Fill) {
                      {
                          std::lock_guard lock(self->m_mutex);
                          // Stored before onAdLoaded is raised, so a handler can show the advert
                          // straight away, and the lock is released first because Fire takes it
                          // too. One advert is held per format and unit: a second fill replaces
                          // the first, and a failed load leaves an earlier one in place.
                          self->m_ready[{format, adUnitId}] = d.info;
                      }
                      self->Fire(format, &MaxAdEvents::onAdLoaded, adUnitId, d.info);
                  } else {
                      self->Fire(format, &MaxAdEvents::onAdLoadFailed, adUnitId,
                                 MaxErrorInfo{d.code, "The ad could not be loaded."});
                  }
              });
}

bool MaxSim::IsReady(MaxAdFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(m_mutex);
    return m_ready.count({format, adUnitId}) > 0;
}

// Takes the ready advert out before anything else, so each fill can be tried once; if the show
// then fails, a new load is needed. Every failure is reported as a delayed onAdDisplayFailed, not
// to the caller directly.
void MaxSim::ShowFullScreen(MaxAdFormat format, const std::string& adUnitId,
                            const std::string& placement) {
    std::optional<MaxAdInfo> held;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_ready.find({format, adUnitId});
        if (it != m_ready.end()) {
            held = it->second;
            m_ready.erase(it);
        }
    }
    const uint64_t strand = m_seat.NewStrand();
    std::weak_ptr<MaxSim> weak = weak_from_this();
    // Captures by reference because it runs only inside this call, while the event it posts copies
    // what it needs. `message` is copied as a bare pointer, so it must be a string literal.
    auto fail = [&](MaxErrorCode code, const char* message, MaxAdInfo info) {
        PostEvent(strand, format, "display failed", m_settings.eventLatency,
                  [weak, format, adUnitId, code, message, info] {
                      if (auto s = weak.lock())
                          s->Fire(format, &MaxAdEvents::onAdDisplayFailed, adUnitId,
                                  MaxErrorInfo{code, message}, info);
                  });
    };
    if (!held) {
        MaxAdInfo none;
        none.adUnitIdentifier = adUnitId;
        none.adFormat = FormatLabel(format);
        return fail(MaxErrorCode::FullscreenAdNotReady, "The ad is not ready.", none);
    }
    MaxAdInfo info = *held;
    info.placement = placement;
    std::uniform_real_distribution<double> roll(0, 1);
    if (roll(m_rng) < m_settings.Format(FormatKey(format)).showErrorRate)
        return fail(MaxErrorCode::AdDisplayFailed, "The ad could not be shown.", info);

    AdSimStage::FullScreen screen;
    screen.network = kNetwork;
    screen.mediated = info.networkName;
    screen.format = StageName(format);
    // The card names what the scene says the advert answers, when it says;
    // the SDK's own placement stays in the impression data.
    screen.placement =
        m_stage->placementName ? m_stage->placementName(kNetwork, screen.format) : "";
    if (screen.placement.empty()) screen.placement = placement;
    screen.closeDelay = m_settings.closeDelay;
    const bool rewarded = format == MaxAdFormat::Rewarded;
    screen.rewarded = rewarded;
    screen.rewardCountdown = rewarded ? m_settings.rewardCountdown : 0;
    // The stage may be shared and outlive the simulator, so its callbacks hold it weakly and carry
    // their own copy of the ad info.
    screen.onClose = [weak, strand, format, adUnitId, info] {
        if (auto s = weak.lock())
            s->PostEvent(strand, format, "hidden", s->m_settings.eventLatency,
                         [weak, format, adUnitId, info] {
                             if (auto s2 = weak.lock())
                                 s2->Fire(format, &MaxAdEvents::onAdHidden, adUnitId, info);
                         });
    };
    screen.onClick = [weak, strand, format, adUnitId, info] {
        if (auto s = weak.lock())
            s->PostEvent(strand, format, "clicked", s->m_settings.eventLatency,
                         [weak, format, adUnitId, info] {
                             if (auto s2 = weak.lock())
                                 s2->Fire(format, &MaxAdEvents::onAdClicked, adUnitId, info);
                         });
    };
    if (rewarded)
        screen.onRewardEarned = [weak, strand, format, adUnitId, info] {
            if (auto s = weak.lock())
                s->PostEvent(strand, format, "reward", s->m_settings.eventLatency,
                             [weak, format, adUnitId, info] {
                                 if (auto s2 = weak.lock())
                                     s2->Fire(format, &MaxAdEvents::onAdReceivedReward, adUnitId,
                                              MaxReward{"Reward", 1}, info);
                             });
        };
    // The stage can refuse when another full-screen advert is up. Displayed and paid are posted
    // only after it accepts, so a refused show reports neither.
    if (!m_stage->Present(std::move(screen), Now()))
        return fail(MaxErrorCode::FullscreenAdAlreadyShowing,
                    "Another full-screen advert is on the screen.", info);
    PostEvent(strand, format, "displayed", m_settings.eventLatency, [weak, format, adUnitId, info] {
        if (auto s = weak.lock()) s->Fire(format, &MaxAdEvents::onAdDisplayed, adUnitId, info);
    });
    // The payment is timed from the show and does not depend on the advert still being open, so
    // closing it early does not cancel the event.
    PostEvent(strand, format, "paid", m_settings.paidDelay, [weak, format, info] {
        if (auto s = weak.lock()) s->Paid(format, info);
    });
}

void MaxSim::LoadInterstitial(const std::string& adUnitId) {
    LoadFullScreen(MaxAdFormat::Interstitial, adUnitId);
}

bool MaxSim::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(MaxAdFormat::Interstitial, adUnitId);
}

void MaxSim::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    ShowFullScreen(MaxAdFormat::Interstitial, adUnitId, placement);
}

void MaxSim::LoadRewardedAd(const std::string& adUnitId) {
    LoadFullScreen(MaxAdFormat::Rewarded, adUnitId);
}

bool MaxSim::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(MaxAdFormat::Rewarded, adUnitId);
}

void MaxSim::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    ShowFullScreen(MaxAdFormat::Rewarded, adUnitId, placement);
}

void MaxSim::LoadAppOpenAd(const std::string& adUnitId) {
    LoadFullScreen(MaxAdFormat::AppOpen, adUnitId);
}

// Turns true just before onAdLoaded is raised and false as soon as a show is attempted, whether or
// not that show succeeds.
bool MaxSim::IsAppOpenAdReady(const std::string& adUnitId) const {
    return IsReady(MaxAdFormat::AppOpen, adUnitId);
}

// Without a filled load, or on a second show of the same fill, the result is onAdDisplayFailed
// with FullscreenAdNotReady.
void MaxSim::ShowAppOpenAd(const std::string& adUnitId, const std::string& placement) {
    ShowFullScreen(MaxAdFormat::AppOpen, adUnitId, placement);
}

} // namespace ka
