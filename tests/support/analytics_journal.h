#pragma once
// The three analytics services and Adjust on a journal in a fresh temporary
// data directory, installed in the current engine's registry while the
// fixture lives. Firebase runs in manual mode: Settle() runs its
// completions and steps the engine until nothing is left, so the handler's
// main-thread continuations run too (through the dispatcher, which it
// starts). Needs a current engine.

#include "ads/orchestration/thread_dispatcher.h"
#include "platform/engine.h"
#include "services/journal/event_journal.h"
#include "services/journal/journal_adjust.h"
#include "services/journal/journal_appmetrica.h"
#include "services/journal/journal_firebase.h"
#include "services/journal/journal_gameanalytics.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ka::test {

class AnalyticsJournal {
public:
    /// Firebase's server holds `served`; nullopt leaves its fetches waiting.
    explicit AnalyticsJournal(FirebaseSettings firebaseSettings = Manual(),
                              std::optional<FirebaseRemoteValues> served = FirebaseRemoteValues{}) {
        // Firebase's continuations come back through the dispatcher.
        ThreadDispatcher::Initialize();
        std::string error;
        journal = EventJournal::Open(m_dir.Path(), error);
        if (!journal) {
            ADD_FAILURE() << error;
            return;
        }
        gameAnalytics = std::make_shared<JournalGameAnalytics>(journal, GameAnalyticsSettings{});
        appMetrica = std::make_shared<JournalAppMetrica>(journal);
        firebase = std::make_shared<JournalFirebase>(journal, std::move(firebaseSettings));
        if (served) firebase->ServeValues(std::move(*served));
        adjust = std::make_shared<JournalAdjust>(journal);
        m_ga.emplace(gameAnalytics);
        m_metrica.emplace(appMetrica);
        m_firebase.emplace(firebase);
        m_adjust.emplace(adjust);
    }

    static FirebaseSettings Manual() {
        FirebaseSettings s;
        s.manual = true;
        return s;
    }

    /// Starts GameAnalytics and AppMetrica as the scenes do.
    void StartClients() {
        gameAnalytics->Initialize();
        appMetrica->Activate({"test-key"});
    }

    /// Runs Firebase's completions and engine frames until both are quiet.
    void Settle(int maxRounds = 20) {
        for (int i = 0; i < maxRounds; ++i) {
            Engine::Current().Step(1.0f / 60);
            if (firebase->RunPending() == 0) {
                Engine::Current().Step(1.0f / 60);
                if (firebase->RunPending() == 0) return;
            }
        }
    }

    /// Every row so far (after those already taken by Take), oldest first.
    std::vector<JournalEntry> Take(std::optional<std::string> service = {}) {
        journal->Flush();
        std::vector<JournalEntry> rows;
        std::string error;
        JournalQuery q;
        if (!EventJournal::Read(m_dir.Path(), q, rows, error)) ADD_FAILURE() << error;
        std::vector<JournalEntry> out;
        for (JournalEntry& e : rows)
            if (e.sequence > m_taken && (!service || e.service == *service))
                out.push_back(std::move(e));
        if (!rows.empty()) m_taken = rows.back().sequence;
        return out;
    }

    const std::filesystem::path& DataDirectory() const { return m_dir.Path(); }

    TempDir m_dir;
    std::shared_ptr<EventJournal> journal;
    std::shared_ptr<JournalGameAnalytics> gameAnalytics;
    std::shared_ptr<JournalAppMetrica> appMetrica;
    std::shared_ptr<JournalFirebase> firebase;
    std::shared_ptr<JournalAdjust> adjust;

private:
    std::optional<ScopedService<GameAnalyticsSdk>> m_ga;
    std::optional<ScopedService<AppMetricaSdk>> m_metrica;
    std::optional<ScopedService<FirebaseSdk>> m_firebase;
    std::optional<ScopedService<AdjustSdk>> m_adjust;
    int64_t m_taken = 0;
};

/// "operation|name|parameters": one row as the tests compare it.
inline std::string Row(const JournalEntry& e) {
    return e.operation + "|" + e.name + "|" + e.parameters;
}

inline std::vector<std::string> Rows(const std::vector<JournalEntry>& entries) {
    std::vector<std::string> out;
    for (const JournalEntry& e : entries)
        out.push_back(e.service + ":" + Row(e));
    return out;
}

} // namespace ka::test
