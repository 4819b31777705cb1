/*
 * Turns analytics calls into journal rows. Each public call builds a row name, a JSON parameter
 * text and, for the judged kinds, a verdict, then hands them to Send. Send writes the row through
 * Write once Initialize has run, and until then queues it in m_held for Initialize to flush. One
 * mutex guards the flags and the queue, and is held while rows are written, which fixes their
 * order. The MAX impression listener stands apart: it appends to the journal directly.
 */
#include "services/journal/journal_gameanalytics.h"

#include "platform/max.h"
#include "platform/services.h"

#include "services/journal/event_journal.h"
#include "services/journal/gameanalytics_rules.h"
#include "services/journal/journal_text.h"

namespace ka {

// The text goes into the row's "status" parameter; "?" appears only for a number outside the enum.
const char* ToString(GAProgressionStatus status) {
    switch (status) {
    case GAProgressionStatus::Start:
        return "Start";
    case GAProgressionStatus::Complete:
        return "Complete";
    case GAProgressionStatus::Fail:
        return "Fail";
    }
    return "?";
}

// There is no "?" here: whatever is not Source reads as "Sink".
const char* ToString(GAResourceFlowType flow) {
    return flow == GAResourceFlowType::Source ? "Source" : "Sink";
}

const char* ToString(GAAdAction action) {
    switch (action) {
    case GAAdAction::Clicked:
        return "Clicked";
    case GAAdAction::Show:
        return "Show";
    case GAAdAction::FailedShow:
        return "FailedShow";
    case GAAdAction::RewardReceived:
        return "RewardReceived";
    case GAAdAction::Request:
        return "Request";
    case GAAdAction::Loaded:
        return "Loaded";
    }
    return "?";
}

const char* ToString(GAAdType type) {
    switch (type) {
    case GAAdType::Video:
        return "Video";
    case GAAdType::RewardedVideo:
        return "RewardedVideo";
    case GAAdType::Playable:
        return "Playable";
    case GAAdType::Interstitial:
        return "Interstitial";
    case GAAdType::OfferWall:
        return "OfferWall";
    case GAAdType::Banner:
        return "Banner";
    case GAAdType::AppOpen:
        return "AppOpen";
    }
    return "?";
}

const char* ToString(GALogType type) {
    switch (type) {
    case GALogType::Error:
        return "Error";
    case GALogType::Assert:
        return "Assert";
    case GALogType::Warning:
        return "Warning";
    case GALogType::Log:
        return "Log";
    case GALogType::Exception:
        return "Exception";
    }
    return "?";
}

const char* ToString(GAAdMobAdKind kind) {
    switch (kind) {
    case GAAdMobAdKind::Banner:
        return "Banner";
    case GAAdMobAdKind::Interstitial:
        return "Interstitial";
    case GAAdMobAdKind::Rewarded:
        return "Rewarded";
    case GAAdMobAdKind::AppOpen:
        return "AppOpen";
    }
    return "?";
}

// Neither member is reassigned after this, so SubscribeMaxImpressions may read m_journal without
// the lock.
JournalGameAnalytics::JournalGameAnalytics(std::shared_ptr<EventJournal> journal,
                                           GameAnalyticsSettings settings)
    : m_journal(std::move(journal)), m_settings(std::move(settings)) {}

// A true answer stays true, since nothing resets the flag; a false one may be out of date as soon
// as the lock is released.
bool JournalGameAnalytics::Initialized() const {
    std::lock_guard lock(m_mutex);
    return m_initialized;
}

// Runs once; later calls return without a row. The flag and the flush share one lock, so a Send on
// another thread waits and lands after the held rows. Two design events sent before this give the
// rows initialize, first event, second event.
void JournalGameAnalytics::Initialize() {
    std::lock_guard lock(m_mutex);
    if (m_initialized) return;
    m_initialized = true;
    m_journal->Append("gameanalytics", "initialize", "",
                      JsonObjectText()
                          .Add("gameKey", m_settings.gameKey.empty() ? "missing" : "set")
                          .Add("secretKey", m_settings.secretKey.empty() ? "missing" : "set")
                          .Text());
    // Oldest first, after the initialize row. Write moves the texts out, so the clear below only
    // removes emptied entries.
    for (Held& h : m_held)
        Write(std::move(h));
    m_held.clear();
}

// The caller must hold m_mutex; locking it again here would deadlock, as std::mutex is not
// recursive. A default ReportVerdict means Accepted, so a report that was not judged goes through
// the call without a verdict instead of passing an empty one.
void JournalGameAnalytics::Write(Held h) {
    if (h.verdict)
        m_journal->Append("gameanalytics", std::move(h.operation), std::move(h.name),
                          std::move(h.parameters), std::move(*h.verdict));
    else
        m_journal->Append("gameanalytics", std::move(h.operation), std::move(h.name),
                          std::move(h.parameters));
}

void JournalGameAnalytics::Send(std::string operation, std::string_view name,
                                std::string parameters, std::optional<ReportVerdict> verdict) {
    // The name is copied because the caller's view may be gone by the time Initialize writes a
    // held row. Building the entry before locking keeps that work outside the mutex.
    Held held{std::move(operation), std::string(name), std::move(parameters), std::move(verdict)};
    std::lock_guard lock(m_mutex);
    // The test and the push need the same lock: otherwise Initialize could flush in between, and
    // the event would stay in m_held unwritten.
    if (m_initialized)
        Write(std::move(held));
    else
        m_held.push_back(std::move(held));
}

void JournalGameAnalytics::NewDesignEvent(std::string_view eventName) {
    Send("design", eventName, {}, JudgeDesignEvent(eventName));
}

void JournalGameAnalytics::NewProgressionEvent(GAProgressionStatus status,
                                               std::string_view progression01) {
    Send("progression", progression01, JsonObjectText().Add("status", ToString(status)).Text(),
         JudgeProgressionEvent(status, progression01));
}

// The row is still named after progression01; the second level goes into the parameters, but both
// are judged.
void JournalGameAnalytics::NewProgressionEvent(GAProgressionStatus status,
                                               std::string_view progression01,
                                               std::string_view progression02) {
    Send(
        "progression", progression01,
        JsonObjectText().Add("status", ToString(status)).Add("progression02", progression02).Text(),
        JudgeProgressionEvent(status, progression01, progression02));
}

// The score is recorded but not judged. Complete, "level_3" and 120 give the name level_3 and the
// parameters {"status":"Complete","score":120}.
void JournalGameAnalytics::NewProgressionEvent(GAProgressionStatus status,
                                               std::string_view progression01, int score) {
    Send("progression", progression01,
         JsonObjectText().Add("status", ToString(status)).Add("score", score).Text(),
         JudgeProgressionEvent(status, progression01));
}

// Carries no verdict. AddFloat keeps the amount a 32-bit float, so 0.1f is written as 0.1 and not
// with the extra digits it would show as a double.
void JournalGameAnalytics::NewResourceEvent(GAResourceFlowType flow, std::string_view currency,
                                            float amount, std::string_view itemType,
                                            std::string_view itemId) {
    Send("resource", currency,
         JsonObjectText()
             .Add("flow", ToString(flow))
             .AddFloat("amount", amount)
             .Add("itemType", itemType)
             .Add("itemId", itemId)
             .Text());
}

// The row is named after the currency, and the verdict depends on currency and amount alone; the
// item and cart texts are only recorded.
void JournalGameAnalytics::NewBusinessEvent(std::string_view currency, int amount,
                                            std::string_view itemType, std::string_view itemId,
                                            std::string_view cartType) {
    Send("business", currency,
         JsonObjectText()
             .Add("amount", amount)
             .Add("itemType", itemType)
             .Add("itemId", itemId)
             .Add("cartType", cartType)
             .Text(),
         JudgeBusinessEvent(currency, amount));
}

// The placement names the row and takes no part in the verdict, which looks at action, ad type and
// SDK name.
void JournalGameAnalytics::NewAdEvent(GAAdAction action, GAAdType adType,
                                      std::string_view adSdkName, std::string_view adPlacement) {
    Send("ad", adPlacement,
         JsonObjectText()
             .Add("action", ToString(action))
             .Add("adType", ToString(adType))
             .Add("adSdkName", adSdkName)
             .Text(),
         JudgeAdEvent(action, adType, adSdkName));
}

// Each call leaves a row, but only the first goes on to look for MAX and register the listener.
// Send locks m_mutex itself, so it has to come before the locked block.
void JournalGameAnalytics::SubscribeMaxImpressions() {
    Send("subscribe_max_impressions", "", {});
    {
        // The block ends the lock before MAX is called, so outside code does not run under
        // m_mutex.
        std::lock_guard lock(m_mutex);
        if (m_maxSubscribed) return;
        m_maxSubscribed = true;
    }
    // GameAnalytics hears MAX's impression-level revenue itself, on MAX's
    // threads; the listener holds only the journal, which may outlive us.
    MaxSdk* max = Service<MaxSdk>();
    if (!max) return;
    max->SubscribeImpressionRevenue(
        [journal = std::weak_ptr<EventJournal>(m_journal)](const MaxAdInfo& info) {
            // An impression that comes after the journal is gone is ignored. Rows written here
            // skip Send, so they do not wait for Initialize and carry no verdict.
            if (auto j = journal.lock())
                j->Append("gameanalytics", "impression_max", info.adUnitIdentifier,
                          JsonObjectText()
                              .Add("adFormat", info.adFormat)
                              .Add("adNetwork", info.networkName)
                              .Add("placement", info.placement)
                              .AddDouble("revenue", info.revenue)
                              .Text());
        });
}

// Records the request only; the ad object appears as its number, and no listener is registered
// here.
void JournalGameAnalytics::AttachAdMobImpressionListener(GAAdMobAdKind kind,
                                                         std::string_view adUnitId,
                                                         uint64_t adObjectId) {
    Send("attach_admob_impression_listener", adUnitId,
         JsonObjectText().Add("kind", ToString(kind)).Add("adObjectId", adObjectId).Text());
}

// The message itself becomes the row's name, and the stack trace goes in as one quoted JSON text.
// Not judged.
void JournalGameAnalytics::HandleLog(std::string_view logString, std::string_view stackTrace,
                                     GALogType type) {
    Send("log", logString,
         JsonObjectText().Add("type", ToString(type)).Add("stackTrace", stackTrace).Text());
}

} // namespace ka
