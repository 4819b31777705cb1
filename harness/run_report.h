#pragma once
// Watches a run from outside the game and reports its moments as lines with
// the game time first: each level's start, every knock-out and each level's
// completion, and every advert the simulated networks put on the screen
// ("ad format=Interstitial network=AdMob placement=GameOverScreen_Interstitial")
// and every decision the orchestrator records about a placement request
// ("decision placement=... outcome=refused gate=spacing_timer left=12.5");
// it ends the run once enough levels are done or a level takes too long.
// It lives across scene loads.

#include "platform/engine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ka {

class AdWatch;
class LevelData;

/// One completed level: its label number, its template and how long it took
/// from its start to its completion, in seconds of game time.
struct LevelResult {
    int32_t level = 0;
    int32_t templateNumber = -1;
    float seconds = 0;
};

class RunReport final : public Behaviour {
    KA_COMPONENT(RunReport)
public:
    /// Levels to complete before the run ends; 0 plays on.
    int32_t levels = 0;
    /// Seconds of game time a level may take before the run gives up on it.
    float levelTimeLimit = 90;
    /// Receives each line, without a line break.
    std::function<void(const std::string&)> sink;
    /// The reports of this run the analytics services would drop or change,
    /// per service; unset when the run has no analytics journal.
    std::function<std::map<std::string, int64_t>()> rejectedReports;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    int32_t Started() const { return m_started; }
    int32_t Completed() const { return m_completed; }
    int32_t KnockOuts() const { return m_knockOuts; }
    /// Adverts shown: full-screen ones and each new banner.
    int32_t Adverts() const { return m_adverts; }
    /// A level ran out of time; the run ended there.
    bool TimedOut() const { return m_timedOut; }
    /// The internet gate's no-internet panel is up (the device is offline).
    bool NoInternetShown() const { return m_noInternet; }
    /// The first kMaxResults completed levels, in order: what a measurement
    /// of a few levels reads, while a soak of thousands keeps no more.
    const std::vector<LevelResult>& Results() const { return m_results; }
    static constexpr std::size_t kMaxResults = 256;
    /// The last line: "summary levels=N completed=C knockouts=K ads=A", where
    /// N is the levels asked for (or, with none asked, the levels started).
    std::string Summary() const;
    /// The line before it: "analytics rejected=N", then the count of each
    /// service that rejected any ("gameanalytics=20"), by service name.
    std::string AnalyticsLine() const;

private:
    void Emit(const std::string& moment);
    void WatchAdverts();
    void WatchConnection();

    Ref<LevelData> m_level;
    int32_t m_label = 0; // the level number the label shows
    int32_t m_template = -1;
    std::vector<LevelResult> m_results;
    int32_t m_left = 0;
    float m_startedAt = 0;
    bool m_complete = false;
    int32_t m_started = 0;
    int32_t m_completed = 0;
    int32_t m_knockOuts = 0;
    bool m_timedOut = false;
    bool m_noInternet = false;
    int32_t m_adverts = 0;
    uint64_t m_lastFullScreen = 0;
    std::vector<uint64_t> m_bannersSeen; // on the stage at the last look
    std::vector<uint64_t> m_bannersNow;  // this look's, filled each frame
    std::shared_ptr<AdWatch> m_watch;
    int m_decisionListener = 0;
};

} // namespace ka
