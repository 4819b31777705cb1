/*
 * Collects reports in m_buffer under m_mutex and turns them into rows in SendLocked, which a full
 * buffer, an explicit send and the destructor all reach. Until Activate has run, SendLocked
 * returns with the buffer untouched, so early reports wait for the first send after it. Errors and
 * refused ad revenue go straight to the journal, so their rows can come before those of reports
 * made earlier.
 */
#include "services/journal/journal_appmetrica.h"

#include "services/journal/event_journal.h"
#include "services/journal/journal_text.h"
#include "services/journal/revenue_rules.h"

namespace ka {

const char* ToString(AppMetricaAdType type) {
    switch (type) {
    case AppMetricaAdType::Native:
        return "Native";
    case AppMetricaAdType::Banner:
        return "Banner";
    case AppMetricaAdType::Rewarded:
        return "Rewarded";
    case AppMetricaAdType::Interstitial:
        return "Interstitial";
    case AppMetricaAdType::Mrec:
        return "Mrec";
    case AppMetricaAdType::Other:
        return "Other";
    }
    return "?";
}

JournalAppMetrica::JournalAppMetrica(std::shared_ptr<EventJournal> journal,
                                     AppMetricaSettings settings)
    : m_journal(std::move(journal)), m_settings(settings) {}

JournalAppMetrica::~JournalAppMetrica() {
    // If Activate was never called, SendLocked does nothing and the held reports end with the
    // object.
    std::lock_guard lock(m_mutex);
    SendLocked();
}

std::size_t JournalAppMetrica::Buffered() const {
    std::lock_guard lock(m_mutex);
    return m_buffer.size();
}

void JournalAppMetrica::Activate(const AppMetricaConfig& config) {
    std::lock_guard lock(m_mutex);
    // Only the first call counts and writes a row. It does not send the buffer.
    if (m_activated) return;
    m_activated = true;
    m_journal->Append(
        "appmetrica", "activate", "",
        JsonObjectText().Add("apiKey", config.apiKey.empty() ? "missing" : "set").Text());
}

void JournalAppMetrica::Hold(Held held) {
    std::lock_guard lock(m_mutex);
    m_buffer.push_back(std::move(held));
    // The test is >= because the buffer can outgrow the limit before activation. With a limit of
    // 50 and 60 reports held by then, the next report after Activate sends all 61.
    if (m_buffer.size() >= m_settings.maxBufferedEvents) SendLocked();
}

void JournalAppMetrica::ReportEvent(std::string_view name) {
    // The last field is an empty verdict, which makes SendLocked append the row without one.
    Hold({"report_event", std::string(name), {}, {}});
}

void JournalAppMetrica::ReportEvent(std::string_view name, std::string_view jsonParameters) {
    Hold({"report_event", std::string(name), std::string(jsonParameters), {}});
}

void JournalAppMetrica::ReportAdRevenue(const AppMetricaAdRevenue& r) {
    JsonObjectText p;
    p.AddDouble("adRevenue", r.adRevenue).Add("currency", r.currency);
    if (r.adType) p.Add("adType", ToString(*r.adType));
    p.Add("adNetwork", r.adNetwork)
        .Add("adUnitId", r.adUnitId)
        .Add("adUnitName", r.adUnitName)
        .Add("adPlacementId", r.adPlacementId)
        .Add("adPlacementName", r.adPlacementName)
        .Add("precision", r.precision)
        .Add("payload", r.payload);
    // Judged after the text is built, because the row of a refused record carries the same fields
    // as an accepted one.
    if (std::optional<RuleBreach> breach = JudgeRevenue(r.adRevenue, r.currency)) {
        m_journal->Append("appmetrica", "report_ad_revenue", r.adNetwork.value_or(""), p.Text(),
                          ReportVerdict::Drop(std::move(*breach)));
        return;
    }
    Hold({"report_ad_revenue", r.adNetwork.value_or(""), p.Text(), ReportVerdict::Accept()});
}

void JournalAppMetrica::ReportError(std::string_view condition, std::string_view message,
                                    std::string_view stackTrace) {
    m_journal->Append(
        "appmetrica", "report_error", std::string(condition),
        JsonObjectText().Add("message", message).Add("stackTrace", stackTrace).Text());
}

void JournalAppMetrica::SendEventsBuffer() {
    std::lock_guard lock(m_mutex);
    SendLocked();
}

// The caller must hold m_mutex, which is not recursive, so locking it again here would be an
// error. Holding it through the loop and the clear keeps a new report from slipping in between and
// being erased unsent.
void JournalAppMetrica::SendLocked() {
    if (!m_activated) return;
    for (Held& h : m_buffer) {
        if (h.verdict)
            m_journal->Append("appmetrica", std::move(h.operation), std::move(h.name),
                              std::move(h.parameters), std::move(*h.verdict));
        else
            m_journal->Append("appmetrica", std::move(h.operation), std::move(h.name),
                              std::move(h.parameters));
    }
    m_buffer.clear();
}

} // namespace ka
