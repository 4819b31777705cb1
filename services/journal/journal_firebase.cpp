/*
 * Writes a journal row for each call that changes or requests something and answers the
 * asynchronous ones through completions posted to one strand. Dependency, fetch and activation
 * results take effect inside those posted callbacks, so callers must wait for the completion,
 * while new defaults apply at once. Remote values move from m_served to m_fetched when a fetch
 * succeeds and to m_active on activation; the getters try m_active, then m_defaults. Callbacks
 * release m_mutex before running the caller's completion, so it may call back into this object.
 */
#include "services/journal/journal_firebase.h"

#include "platform/number_text.h"
#include "services/journal/event_journal.h"
#include "services/journal/firebase_rules.h"
#include "services/journal/journal_text.h"
#include "services/sim_callbacks.h"

#include <charconv>

namespace ka {
namespace {

constexpr const char* kDefaultAppName = "[DEFAULT]";

// The map is sorted, so equal sets of values give their keys in the same order. The final std::get
// throws if the variant gains another type without a branch here.
std::string
ValuesText(const std::map<std::string, FirebaseRemoteConfigValue, std::less<>>& values) {
    JsonObjectText out;
    for (const auto& [key, value] : values) {
        if (const bool* b = std::get_if<bool>(&value))
            out.AddBool(key, *b);
        else if (const int64_t* i = std::get_if<int64_t>(&value))
            out.Add(key, *i);
        else if (const double* d = std::get_if<double>(&value))
            out.AddDouble(key, *d);
        else
            out.Add(key, std::get<std::string>(value));
    }
    return out.Text();
}

// Numbers are true unless zero, so -1 and 0.5 both count as true. Text is true only as exactly
// "true" or "1": "True" and "yes" give false.
bool AsBoolean(const FirebaseRemoteConfigValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const int64_t* i = std::get_if<int64_t>(&value)) return *i != 0;
    if (const double* d = std::get_if<double>(&value)) return *d != 0;
    const std::string& s = std::get<std::string>(value);
    return s == "true" || s == "1";
}

double AsDouble(const FirebaseRemoteConfigValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    // Integers beyond 2^53 may be rounded here.
    if (const int64_t* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
    if (const double* d = std::get_if<double>(&value)) return *d;
    const std::string& s = std::get<std::string>(value);
    double out = 0;
    auto r = FromChars(s.data(), s.data() + s.size(), out);
    // The whole text has to be a number: "2.5" gives 2.5, but "2.5s" stops before the 's' and
    // gives 0.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() ? out : 0;
}

/// The parameters as the journal writes them: a JSON object in their order.
std::string ParametersText(std::span<const FirebaseParameter> parameters) {
    JsonObjectText p;
    for (const FirebaseParameter& param : parameters) {
        if (const std::string* s = std::get_if<std::string>(&param.value))
            p.Add(param.name, *s);
        else if (const int64_t* i = std::get_if<int64_t>(&param.value))
            p.Add(param.name, *i);
        else
            p.AddDouble(param.name, std::get<double>(param.value));
    }
    return p.Text();
}

/// The event as sent, with what Analytics makes of it.
void AppendJudged(EventJournal& journal, std::string_view name,
                  std::span<const FirebaseParameter> parameters, std::string sentParameters) {
    FirebaseJudgement judged = JudgeFirebaseEvent(name, parameters);
    // The row itself keeps the name and parameters as sent. Only a rejected event also gets the
    // kept fields, which hold what the client logs in its place.
    if (judged.verdict.Rejected()) {
        judged.verdict.keptName = judged.name;
        judged.verdict.keptParameters = ParametersText(judged.parameters);
    }
    journal.Append("firebase", "log_event", std::string(name), std::move(sentParameters),
                   std::move(judged.verdict));
}

} // namespace

const char* ToString(FirebaseDependencyStatus status) {
    switch (status) {
    case FirebaseDependencyStatus::Available:
        return "Available";
    case FirebaseDependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case FirebaseDependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case FirebaseDependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case FirebaseDependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case FirebaseDependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case FirebaseDependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case FirebaseDependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "?";
}

const char* ToString(FirebaseLastFetchStatus status) {
    switch (status) {
    case FirebaseLastFetchStatus::Success:
        return "Success";
    case FirebaseLastFetchStatus::Failure:
        return "Failure";
    case FirebaseLastFetchStatus::Pending:
        return "Pending";
    }
    return "?";
}

const char* ToString(FirebaseConsentType type) {
    switch (type) {
    case FirebaseConsentType::AnalyticsStorage:
        return "AnalyticsStorage";
    case FirebaseConsentType::AdStorage:
        return "AdStorage";
    case FirebaseConsentType::AdUserData:
        return "AdUserData";
    case FirebaseConsentType::AdPersonalization:
        return "AdPersonalization";
    }
    return "?";
}

const char* ToString(FirebaseConsentStatus status) {
    // Any value other than Granted reads as "Denied".
    return status == FirebaseConsentStatus::Granted ? "Granted" : "Denied";
}

// The seat reads m_settings.manual, not the parameter, which has been moved from by then. This
// needs m_settings to be declared before m_seat in the class, since members are initialised in
// declaration order. The strand comes from the seat and so is made last.
JournalFirebase::JournalFirebase(std::shared_ptr<EventJournal> journal, FirebaseSettings settings,
                                 std::shared_ptr<SimCallbacks> core)
    : m_journal(std::move(journal)), m_settings(std::move(settings)),
      m_seat(std::move(core), m_settings.manual, 1) {
    m_strand = m_seat.NewStrand();
}

// All completions go onto m_strand, which lets RunPending release them with one call. Callbacks
// that touch members capture a bare `this`, so they must not run after the object is gone.
void JournalFirebase::Post(std::string what, std::function<void()> completion) {
    // Due at once: raised at the end of the frame that asked.
    Callbacks().Post(m_strand, "firebase " + what, 0, std::move(completion));
}

int JournalFirebase::RunPending() {
    return Callbacks().ReleaseStrand(m_strand);
}

void JournalFirebase::CheckAndFixDependenciesAsync(DependencyCallback done) {
    // Read once, so the row and the completion report the same status.
    const FirebaseDependencyStatus status = m_settings.dependencyStatus;
    m_journal->Append("firebase", "check_dependencies", ToString(status),
                      JsonObjectText()
                          .Add("projectId", m_settings.projectId.empty() ? "missing" : "set")
                          .Add("appId", m_settings.appId.empty() ? "missing" : "set")
                          .Add("apiKey", m_settings.apiKey.empty() ? "missing" : "set")
                          .Text());
    Post("dependencies", [this, status, done = std::move(done)] {
        {
            std::lock_guard lock(m_mutex);
            // Set here and not in the call itself, so DefaultInstance returns an empty app until
            // this callback has run. The inner block ends the lock before `done`, which may well
            // call DefaultInstance, and that locks m_mutex too.
            m_available = status == FirebaseDependencyStatus::Available;
        }
        if (done) done(status);
    });
}

FirebaseApp JournalFirebase::DefaultInstance() {
    std::lock_guard lock(m_mutex);
    m_journal->Append("firebase", "default_instance", m_available ? kDefaultAppName : "");
    return m_available ? FirebaseApp{kDefaultAppName} : FirebaseApp{};
}

void JournalFirebase::SetAnalyticsCollectionEnabled(bool enabled) {
    m_journal->Append("firebase", "set_analytics_collection_enabled", "",
                      JsonObjectText().AddBool("enabled", enabled).Text());
}

void JournalFirebase::LogEvent(std::string_view name) {
    AppendJudged(*m_journal, name, {}, {});
}

void JournalFirebase::LogEvent(std::string_view name,
                               std::span<const FirebaseParameter> parameters) {
    // The text is made from the parameters as given, so the row still shows those the rules
    // remove.
    AppendJudged(*m_journal, name, parameters, ParametersText(parameters));
}

void JournalFirebase::SetConsent(const FirebaseConsentMap& consent) {
    JsonObjectText p;
    for (const auto& [type, status] : consent)
        p.Add(ToString(type), ToString(status));
    m_journal->Append("firebase", "set_consent", "", p.Text());
}

void JournalFirebase::SetDefaultsAsync(
    const std::map<std::string, FirebaseRemoteConfigValue>& defaults, Completion done) {
    {
        std::lock_guard lock(m_mutex);
        // The new defaults replace the old set whole: a key missing from this call loses its
        // earlier default. The row is written under the same lock, so it shows exactly the set
        // just stored.
        m_defaults.clear();
        m_defaults.insert(defaults.begin(), defaults.end());
        m_journal->Append("firebase", "remote_config_set_defaults", "", ValuesText(m_defaults));
    }
    Post("set defaults", [done = std::move(done)] {
        if (done) done(true);
    });
}

void JournalFirebase::FetchAsync(std::chrono::seconds cacheExpiration, Completion done) {
    // The expiration is only recorded. It does not affect whether or when the fetch finishes.
    m_journal->Append("firebase", "remote_config_fetch", "",
                      JsonObjectText()
                          .Add("cacheExpiration", static_cast<int64_t>(cacheExpiration.count()))
                          .Text());
    std::optional<FirebaseRemoteValues> served;
    {
        std::lock_guard lock(m_mutex);
        // Set before the check below, so the status reads Pending both while waiting for values
        // and while the completion is queued.
        m_lastFetch = FirebaseLastFetchStatus::Pending;
        // With no values served yet, the completion is parked and ServeValues finishes the fetch
        // later. Checking and parking under one lock means values served at the same moment cannot
        // miss it.
        if (!m_served) {
            m_waitingFetches.push_back(std::move(done));
            return;
        }
        // Copied so that the lock can be released before FinishFetch posts, and so that later
        // fetches still find m_served.
        served = m_served;
    }
    FinishFetch(std::move(*served), std::move(done));
}

void JournalFirebase::ServeValues(FirebaseRemoteValues values) {
    std::vector<Completion> waiting;
    {
        std::lock_guard lock(m_mutex);
        // Storing the values and taking the waiting list happen under one lock, so a fetch either
        // sees m_served or is in the list, never both.
        m_served = values;
        waiting.swap(m_waitingFetches);
    }
    // Each waiting fetch gets its own copy and its own post, so two of them produce two completion
    // rows.
    for (Completion& done : waiting)
        FinishFetch(values, std::move(done));
}

void JournalFirebase::FinishFetch(FirebaseRemoteValues served, Completion done) {
    const FirebaseFetchOutcome outcome = m_settings.fetchOutcome;
    Post("fetch", [this, outcome, served = std::move(served), done = std::move(done)]() mutable {
        bool ok = false;
        {
            std::lock_guard lock(m_mutex);
            switch (outcome) {
            case FirebaseFetchOutcome::Success:
                m_lastFetch = FirebaseLastFetchStatus::Success;
                // Replaces an earlier fetch that was not activated; the two sets are not merged.
                // m_active stays as it is, so the getters do not see these values yet.
                m_fetched.emplace(served.begin(), served.end());
                ok = true;
                break;
            case FirebaseFetchOutcome::Failure:
                // m_fetched is left alone, so values from an earlier successful fetch can still be
                // activated.
                m_lastFetch = FirebaseLastFetchStatus::Failure;
                break;
            case FirebaseFetchOutcome::Pending:
                // The fetch was deferred: the record stays Pending.
                break;
            }
            m_journal->Append("firebase", "remote_config_fetch_completed", ToString(m_lastFetch),
                              ok ? ValuesText(*m_fetched) : std::string());
        }
        // Both Failure and Pending give false here; LastFetchStatus tells them apart.
        if (done) done(ok);
    });
}

FirebaseLastFetchStatus JournalFirebase::LastFetchStatus() const {
    std::lock_guard lock(m_mutex);
    return m_lastFetch;
}

void JournalFirebase::ActivateAsync(Completion done) {
    // Written when asked, before it is known whether there is anything to activate.
    m_journal->Append("firebase", "remote_config_activate", "");
    Post("activate", [this, done = std::move(done)] {
        bool activated = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_fetched) {
                // The fetched set replaces the active one whole, so a key absent from it falls
                // back to its default.
                m_active = std::move(*m_fetched);
                // A moved-from optional still holds a value. Without the reset, a second
                // activation with no new fetch would put the moved-from map in m_active and report
                // true.
                m_fetched.reset();
                activated = true;
            }
        }
        if (done) done(activated);
    });
}

// An active value wins over a default, and an unknown key gives false. With a default of true and
// a fetched "false", the answer stays true until the fetch is activated. The read is itself
// journaled with the value returned.
bool JournalFirebase::GetBoolean(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    bool value = false;
    if (auto it = m_active.find(key); it != m_active.end())
        value = AsBoolean(it->second);
    else if (auto d = m_defaults.find(key); d != m_defaults.end())
        value = AsBoolean(d->second);
    m_journal->Append("firebase", "remote_config_get_boolean", std::string(key),
                      JsonObjectText().AddBool("value", value).Text());
    return value;
}

// Searches in the same order as the getters, so it names where their value comes from; Static
// means they return false or 0. Unlike them, it writes no row.
FirebaseValueSource JournalFirebase::GetValueSource(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    if (m_active.find(key) != m_active.end()) return FirebaseValueSource::Remote;
    if (m_defaults.find(key) != m_defaults.end()) return FirebaseValueSource::Default;
    return FirebaseValueSource::Static;
}

double JournalFirebase::GetDouble(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    double value = 0;
    // The first map with the key decides, even if its value does not convert: an active "abc"
    // gives 0, not the default.
    if (auto it = m_active.find(key); it != m_active.end())
        value = AsDouble(it->second);
    else if (auto d = m_defaults.find(key); d != m_defaults.end())
        value = AsDouble(d->second);
    m_journal->Append("firebase", "remote_config_get_double", std::string(key),
                      JsonObjectText().AddDouble("value", value).Text());
    return value;
}

} // namespace ka
