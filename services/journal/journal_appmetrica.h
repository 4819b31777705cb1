#pragma once
// AppMetrica on a desktop, with a real event buffer: reports wait in it and
// become journal rows under the service "appmetrica" only when the buffer
// is sent (SendEventsBuffer, a full buffer, or closing), in the order they
// were reported. Nothing is sent before Activate. Errors are sent at once.
// An ad-revenue record that breaks the revenue rules (revenue_rules.h) never
// enters the buffer: the client refuses it when it is reported, and its row
// is written then, saying so. The API key is only said to be set or
// missing. Any thread.

#include "platform/appmetrica.h"
#include "services/journal/report_verdict.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ka {

class EventJournal;

struct AppMetricaSettings {
    /// Reports held before the client sends on its own.
    std::size_t maxBufferedEvents = 50;
};

class JournalAppMetrica final : public AppMetricaSdk {
public:
    JournalAppMetrica(std::shared_ptr<EventJournal> journal, AppMetricaSettings settings = {});
    /// Sends what the buffer holds, as the client does when the app closes.
    ~JournalAppMetrica() override;

    void Activate(const AppMetricaConfig& config) override;
    void ReportEvent(std::string_view name) override;
    void ReportEvent(std::string_view name, std::string_view jsonParameters) override;
    void ReportAdRevenue(const AppMetricaAdRevenue& revenue) override;
    void ReportError(std::string_view condition, std::string_view message,
                     std::string_view stackTrace) override;
    void SendEventsBuffer() override;

    std::size_t Buffered() const;

private:
    struct Held {
        std::string operation, name, parameters;
        std::optional<ReportVerdict> verdict;
    };
    void Hold(Held held);
    void SendLocked();

    std::shared_ptr<EventJournal> m_journal;
    AppMetricaSettings m_settings;
    mutable std::mutex m_mutex;
    bool m_activated = false;
    std::vector<Held> m_buffer;
};

const char* ToString(AppMetricaAdType type);

} // namespace ka
