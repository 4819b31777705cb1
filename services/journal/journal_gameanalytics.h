#pragma once
// GameAnalytics on a desktop: every call becomes a journal row under the
// service "gameanalytics". Events sent before Initialize wait and are
// written, in order, when it runs, as the client holds them until it
// starts. Design, progression, ad and business events carry the client
// validator's verdict (gameanalytics_rules.h), given when they are sent.
// The keys are only said to be set or missing. Any thread.

#include "platform/gameanalytics.h"
#include "services/journal/report_verdict.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ka {

class EventJournal;

struct GameAnalyticsSettings {
    std::string gameKey;
    std::string secretKey;
};

class JournalGameAnalytics final : public GameAnalyticsSdk {
public:
    JournalGameAnalytics(std::shared_ptr<EventJournal> journal, GameAnalyticsSettings settings);

    void Initialize() override;
    void NewDesignEvent(std::string_view eventName) override;
    void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01) override;
    void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                             std::string_view progression02) override;
    void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                             int score) override;
    void NewResourceEvent(GAResourceFlowType flow, std::string_view currency, float amount,
                          std::string_view itemType, std::string_view itemId) override;
    void NewBusinessEvent(std::string_view currency, int amount, std::string_view itemType,
                          std::string_view itemId, std::string_view cartType) override;
    void NewAdEvent(GAAdAction action, GAAdType adType, std::string_view adSdkName,
                    std::string_view adPlacement) override;
    void SubscribeMaxImpressions() override;
    void AttachAdMobImpressionListener(GAAdMobAdKind kind, std::string_view adUnitId,
                                       uint64_t adObjectId) override;
    void HandleLog(std::string_view logString, std::string_view stackTrace,
                   GALogType type) override;

    bool Initialized() const;

private:
    void Send(std::string operation, std::string_view name, std::string parameters,
              std::optional<ReportVerdict> verdict = {});

    std::shared_ptr<EventJournal> m_journal;
    GameAnalyticsSettings m_settings;
    mutable std::mutex m_mutex;
    bool m_initialized = false;
    bool m_maxSubscribed = false;
    struct Held {
        std::string operation, name, parameters;
        std::optional<ReportVerdict> verdict;
    };
    void Write(Held held);
    std::vector<Held> m_held;
};

const char* ToString(GAProgressionStatus status);
const char* ToString(GAResourceFlowType flow);
const char* ToString(GAAdAction action);
const char* ToString(GAAdType type);
const char* ToString(GALogType type);
const char* ToString(GAAdMobAdKind kind);

} // namespace ka
