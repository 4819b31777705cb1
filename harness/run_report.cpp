#include "harness/run_report.h"

#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/ad_watch.h"
#include "ads/orchestration/net_checker_user.h"
#include "ads/orchestration/remote_values.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "level/ui_manager.h"
#include "progress/data_manager.h"
#include "services/ad_sim_network.h"
#include "services/ads/ad_sim_stage.h"

#include <algorithm>

#include <cstdio>

namespace ka {
namespace {

/// The template number of the level `game` instantiated: copies carry the
/// template's name followed by "(Clone)". -1 when none matches. Only built
/// templates can have been instantiated; the others are left unbuilt.
int TemplateNumber(const GameManager& game) {
    if (!game.CurrentLevel) return -1;
    const std::string& name = game.CurrentLevel->Name();
    for (std::size_t i = 0; i < game._Levels.size(); ++i)
        if (const GameObject* built = game._Levels[i].Built();
            built && built->Name() + "(Clone)" == name)
            return static_cast<int>(i);
    return -1;
}

/// "App Open" as one word of a report line.
std::string Token(std::string text) {
    std::erase(text, ' ');
    return text.empty() ? "-" : text;
}

/// The placement the orchestrator last named for a banner format ("Banner",
/// "Collapsible Banner"; "Square Banner", "MREC").
std::string BannerPlacement(const std::string& format) {
    const RemoteValues* rv = RemoteValues::Instance.Get();
    if (!rv) return {};
    const bool square = format == "Square Banner" || format == "MREC";
    return square ? rv->SquareBanner_PlacementName : rv->Banner_PlacementName;
}

} // namespace

void RunReport::WatchAdverts() {
    const AdSimSystem* system = AdSimSystem::Find();
    if (!system || !system->Stage()) return;
    const AdSimStage& stage = *system->Stage();
    if (const AdSimStage::FullScreen* shown = stage.Current();
        shown && shown->serial != m_lastFullScreen) {
        m_lastFullScreen = shown->serial;
        ++m_adverts;
        // The network as every line spells it; the one MAX mediated apart.
        Emit("ad format=" + Token(shown->format) + " network=" + Token(shown->network) +
             (shown->mediated.empty() ? "" : " mediated=" + Token(shown->mediated)) +
             " placement=" + Token(shown->placement));
    }
    // A banner is new when it came onto the stage since the last look
    // (taken down and put up again counts, a move does not); only those on
    // the stage are remembered, so that a long run keeps nothing per banner.
    m_bannersNow.clear();
    for (const AdSimStage::Banner& banner : stage.Banners()) {
        m_bannersNow.push_back(banner.serial);
        if (std::find(m_bannersSeen.begin(), m_bannersSeen.end(), banner.serial) !=
            m_bannersSeen.end())
            continue;
        ++m_adverts;
        Emit("ad format=" + Token(banner.format) + " network=" + Token(banner.network) +
             " placement=" + Token(BannerPlacement(banner.format)));
    }
    // Swapped, not copied: both keep their room, and a frame allocates nothing.
    m_bannersSeen.swap(m_bannersNow);
}

void RunReport::Awake() {
    m_results.reserve(kMaxResults); // full size at once: a soak sees no step
    AdWatch::Ensure();
    m_watch = Services().Share<AdWatch>();
    m_decisionListener =
        m_watch->AddDecisionSink([this](const AdDecision& d) { Emit("decision " + d.Text()); });
}

void RunReport::OnDestroy() {
    if (m_watch) m_watch->RemoveDecisionSink(m_decisionListener);
}

void RunReport::VisitFields(FieldVisitor& v) {
    Field(v, "levels", levels);
    Field(v, "levelTimeLimit", levelTimeLimit);
}

void RunReport::Emit(const std::string& moment) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f ", Time::TimeSinceStart());
    if (sink) sink(time + moment);
}

void RunReport::WatchConnection() {
    // The panel stops the game: a line when it comes and when it goes says
    // why a run stands still.
    const NetCheckerUser* gate = NetCheckerUser::Instance.Get();
    const GameObject* panel = gate ? gate->NoInternet.Get() : nullptr;
    const bool shown = panel && panel->ActiveInHierarchy();
    if (shown == m_noInternet) return;
    m_noInternet = shown;
    Emit(shown ? "no-internet panel=shown" : "no-internet panel=hidden");
}

void RunReport::LateUpdate() {
    WatchAdverts();
    WatchConnection();
    const GameManager* game = GameManager::Instance.Get();
    const DataManager* data = DataManager::Instance.Get();
    if (!game || !data) return;
    LevelData* level = game->CurrentLevelData.Get();
    if (level && level != m_level.Get()) {
        m_level = level;
        m_label = data->currentLevelNo + 1;
        m_left = level->EnemyCounter;
        m_startedAt = Time::TimeSinceStart();
        m_complete = false;
        ++m_started;
        m_template = TemplateNumber(*game);
        Emit("level-start level=" + std::to_string(m_label) +
             " template=" + std::to_string(m_template) + " enemies=" + std::to_string(m_left));
    }
    if (!level || m_complete) return;
    // Several may fall in one frame; each is a moment of its own.
    for (; m_left > level->EnemyCounter; --m_left) {
        ++m_knockOuts;
        Emit("knockout level=" + std::to_string(m_label) + " left=" + std::to_string(m_left - 1));
    }
    // Completing stores the next level number at once, except at the cap,
    // where the number stays and the completion is all there is to see.
    const UIManager* ui = UIManager::Instance.Get();
    if (data->currentLevelNo >= m_label || (ui && ui->CompleteShown())) {
        m_complete = true;
        ++m_completed;
        if (m_results.size() < kMaxResults)
            m_results.push_back(
                {m_label, m_template, static_cast<float>(Time::TimeSinceStart()) - m_startedAt});
        Emit("level-complete level=" + std::to_string(m_label));
        if (levels > 0 && m_completed >= levels) Application::Quit();
    } else if (Time::TimeSinceStart() - m_startedAt > levelTimeLimit) {
        m_timedOut = true;
        Application::Quit();
    }
}

std::string RunReport::Summary() const {
    return "summary levels=" + std::to_string(levels > 0 ? levels : m_started) +
           " completed=" + std::to_string(m_completed) +
           " knockouts=" + std::to_string(m_knockOuts) + " ads=" + std::to_string(m_adverts);
}

std::string RunReport::AnalyticsLine() const {
    const std::map<std::string, int64_t> rejected =
        rejectedReports ? rejectedReports() : std::map<std::string, int64_t>{};
    int64_t total = 0;
    std::string services;
    for (const auto& [service, n] : rejected) {
        if (n == 0) continue;
        total += n;
        services += " " + service + "=" + std::to_string(n);
    }
    return "analytics rejected=" + std::to_string(total) + services;
}

KA_REGISTER_COMPONENT(RunReport)

} // namespace ka
