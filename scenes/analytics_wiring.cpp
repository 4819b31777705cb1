#include "scenes/analytics_wiring.h"

#include "ads/networks/gdpr_work.h"
#include "analytics/firebase_handler.h"
#include "analytics/ga_events.h"
#include "analytics/level_time_calculation.h"
#include "platform/engine.h"
#include "scenes/studio_decision_journal.h"
#include "services/ad_sim_network.h"
#include "services/journal/journal_adjust.h"
#include "services/journal/journal_appmetrica.h"
#include "services/journal/journal_clock.h"
#include "services/journal/journal_firebase.h"
#include "services/journal/journal_gameanalytics.h"

#include <nlohmann/json.hpp>

namespace ka {

std::optional<FirebaseRemoteValues> FirebaseValuesFrom(const AppConfig& configuration) {
    // No configuration at all gives nullopt, and the caller then serves nothing. A configuration
    // without a usable "firebase" object gives an empty map, which is served.
    if (configuration.Values().empty()) return std::nullopt;
    std::map<std::string, FirebaseRemoteConfigValue> out;
    const nlohmann::json firebase =
        nlohmann::json::parse(configuration.GetJson("firebase", "{}"), nullptr, false);
    if (!firebase.is_object()) return out;
    for (const auto& [key, value] : firebase.items()) {
        if (value.is_boolean())
            out[key] = value.get<bool>();
        else if (value.is_number_integer())
            out[key] = value.get<int64_t>();
        else if (value.is_number())
            out[key] = value.get<double>();
        else if (value.is_string())
            out[key] = value.get<std::string>();
    }
    return out;
}

namespace {

/// Starts AppMetrica when the consent flow lets it, from the first frame on.
class AppMetricaStarter final : public Component {
    KA_COMPONENT(AppMetricaStarter)
public:
    AppMetricaConfig config;
    void Start() override { StartRoutine(Activate()); }

private:
    Routine Activate() {
        // The first scene, which holds the consent flow, is built at the end
        // of the first frame.
        co_await EndOfFrame{};
        co_await EndOfFrame{};
        GDPRWork::WhenConsentSettled([config = config] {
            if (AppMetricaSdk* metrica = Service<AppMetricaSdk>()) metrica->Activate(config);
        });
    }
};
KA_REGISTER_COMPONENT(AppMetricaStarter)

} // namespace

std::shared_ptr<EventJournal> InstallAnalyticsServices(const std::filesystem::path& dataDir,
                                                       const AnalyticsSettings& settings,
                                                       std::string& error) {
    std::shared_ptr<EventJournal> journal = EventJournal::Open(dataDir, error);
    if (!journal) return nullptr;
    Engine::Current().AddSystem(std::make_unique<JournalClock>(journal));
    Engine::Current().AddSystem(std::make_unique<StudioDecisionJournal>(journal));
    auto metrica = std::make_shared<JournalAppMetrica>(journal, settings.appMetricaBuffer);
    // Activated once consent has settled where it is required; reports
    // made before wait in the client's buffer.
    GameObject& starter = GameObject::Create("AppMetricaStarter");
    DontDestroyOnLoad(starter);
    starter.AddComponent<AppMetricaStarter>().config = settings.appMetrica;
    Services().Set<AppMetricaSdk>(metrica);
    Services().Set<GameAnalyticsSdk>(
        std::make_shared<JournalGameAnalytics>(journal, settings.gameAnalytics));
    // On the run's simulation core, unless a test runs it by hand.
    auto firebase = std::make_shared<JournalFirebase>(
        journal, settings.firebase,
        settings.firebase.manual ? nullptr : AdSimSystem::Ensure().Core());
    Services().Set<FirebaseSdk>(firebase);
    // Firebase's server holds what the run's configuration source fetched:
    // each completed fetch serves its "firebase" object.
    if (RemoteConfigService* source = Service<RemoteConfigService>()) {
        auto serve = [weak = std::weak_ptr<JournalFirebase>(firebase)](const AppConfig& config) {
            std::shared_ptr<JournalFirebase> client = weak.lock();
            if (!client) return;
            if (auto values = FirebaseValuesFrom(config)) client->ServeValues(std::move(*values));
        };
        serve(source->AppConfiguration());
        source->AddFetchCompleted([serve](const ConfigResponse&) {
            if (RemoteConfigService* current = Service<RemoteConfigService>())
                serve(current->AppConfiguration());
        });
    }
    Services().Set<AdjustSdk>(std::make_shared<JournalAdjust>(journal));
    return journal;
}

void EnsureAnalyticsObjects() {
    // Each object is checked by itself, so a later call makes only what the run doesn't have yet.
    if (!FirebaseHandler::Instance) {
        GameObject& go = GameObject::Create("FirebaseHandler");
        go.AddComponent<FirebaseHandler>();
        DontDestroyOnLoad(go);
    }
    if (!LevelTimeCalculation::Instance) {
        GameObject& go = GameObject::Create("LevelTimeCalculation");
        go.AddComponent<LevelTimeCalculation>();
        // Shares the object with the GameAnalytics starter, once per run.
        go.AddComponent<GAEvents>();
        DontDestroyOnLoad(go);
    }
}

} // namespace ka
