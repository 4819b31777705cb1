/*
 * Plays a phone's consent SDK, driven by settings that Apply parses from text. The usual path is
 * Update, which works out the status, then LoadConsentForm, whose form calls back into Show, and
 * finally Answered, which stores the player's choices. Results return through Complete, so a
 * caller's callback runs from the simulation core and not inside the call that asked. Completions
 * and the main thread share the status, the age flag and the counters under m_mutex, which is
 * released before a callback runs or a post is made. The open dialog stays outside that lock.
 */
#include "services/consent/simulated_consent.h"

#include "platform/log.h"
#include "platform/number_text.h"
#include "services/consent/consent_dialog.h"
#include "services/sim_callbacks.h"

#include <algorithm>
#include <charconv>

namespace ka {
namespace {

// The platform's own error codes.
constexpr int kInternalError = 1;

// Succeeds only when the number uses up the whole text, so "12x" is refused even though it starts
// with digits.
bool ParseInt(std::string_view text, int& out) {
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

bool ParseBool(std::string_view text, bool& out) {
    if (text == "1" || text == "true" || text == "on") {
        out = true;
        return true;
    }
    if (text == "0" || text == "false" || text == "off") {
        out = false;
        return true;
    }
    return false;
}

/// The purposes of personalised advertising (create and use a profile);
/// never granted for a player under the age of consent.
bool IsPersonalisation(int purpose) {
    return purpose == 3 || purpose == 4;
}

} // namespace

bool ConsentSimSettings::Apply(std::string_view key, std::string_view value, std::string* error) {
    // Returns false itself, so the lines below can write "parse || fail(...)": the message is
    // built only when the parse failed, and the result is then false.
    auto fail = [&](const char* why) {
        if (error) *error = std::string(key) + ": " + why;
        return false;
    };
    if (key == "geography") {
        if (value != "eea" && value != "other" && value != "unknown")
            return fail("expected eea, other or unknown");
        geography = std::string(value);
        return true;
    }
    if (key == "purposes") {
        // Gathered apart and moved in at the end, so a bad entry leaves the earlier purposes
        // untouched. An empty value gives an empty list, and duplicates are kept.
        std::vector<int> list;
        std::string_view rest = value;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            int p = 0;
            // For "1,3" the first pass reads "1" and leaves "3"; the second finds no comma, so
            // substr takes the rest, and the empty remainder ends the loop.
            if (!ParseInt(rest.substr(0, comma), p) || p < 1 || p > 11)
                return fail("expected TCF purpose numbers 1 to 11, separated by commas");
            list.push_back(p);
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
        purposes = std::move(list);
        return true;
    }
    if (key == "form_available")
        return ParseBool(value, formAvailable) || fail("expected true or false");
    if (key == "manual") return ParseBool(value, manual) || fail("expected true or false");
    if (key == "update_error") return ParseInt(value, updateError) || fail("expected a number");
    if (key == "load_error") return ParseInt(value, loadError) || fail("expected a number");
    if (key == "show_error") return ParseInt(value, showError) || fail("expected a number");
    if (key == "latency") {
        int ms = 0;
        if (!ParseInt(value, ms) || ms < 0) return fail("expected milliseconds");
        // The text is in milliseconds and the field in seconds: "250" becomes 0.25.
        latencySeconds = static_cast<float>(ms) / 1000.0f;
        return true;
    }
    return fail("no such consent setting");
}

/// A loaded form: it shows the platform's dialog.
class SimulatedConsentForm final : public ConsentForm {
public:
    explicit SimulatedConsentForm(std::shared_ptr<SimulatedConsentPlatform> platform)
        : m_platform(std::move(platform)) {}
    void Show(ConsentCallback closed) override { m_platform->Show(std::move(closed)); }

private:
    // Shared ownership: a caller that keeps only the form can still show it, because the form
    // keeps the platform alive.
    std::shared_ptr<SimulatedConsentPlatform> m_platform;
};

// The store must not be null, since the status is read from it here: a player who answered in an
// earlier run starts as Obtained, before any Update.
SimulatedConsentPlatform::SimulatedConsentPlatform(ConsentSimSettings settings,
                                                   std::shared_ptr<ConsentStore> store,
                                                   std::shared_ptr<SimCallbacks> core)
    : m_settings(std::move(settings)), m_store(std::move(store)), m_status(m_store->StoredStatus()),
      m_seat(std::move(core), m_settings.manual, 1) {
    m_strand = m_seat.NewStrand();
}

// Every completion goes to this platform's one strand, which lets RunPending and Pending address
// them apart from other work on a shared core.
void SimulatedConsentPlatform::Complete(std::string what, std::function<void()> fn) {
    Callbacks().Post(m_strand, "consent " + what, m_settings.latencySeconds, std::move(fn));
}

int SimulatedConsentPlatform::RunPending() {
    // A completion may start the next step, which queues another: this runs
    // those too.
    return Callbacks().ReleaseStrand(m_strand);
}

int SimulatedConsentPlatform::Pending() const {
    return m_seat.Core().PendingOf(m_strand);
}

void SimulatedConsentPlatform::Update(const ConsentRequestParameters& request,
                                      ConsentCallback updated) {
    DebugGeography debug;
    {
        std::lock_guard lock(m_mutex);
        m_lastRequest = request;
        ++m_updates;
        debug = request.debugSettings.debugGeography;
    }
    // Needs the platform to be owned by a shared_ptr. The queued completion holds a reference, so
    // the platform outlives its caller until the completion has run.
    auto self = shared_from_this();
    Complete("update", [self, debug, underAge = request.tagForUnderAgeOfConsent,
                        updated = std::move(updated)] {
        // A failed update leaves the status and m_updated as they were, so an answer stored
        // earlier still counts.
        if (self->m_settings.updateError != 0) {
            if (updated) updated(FormError{self->m_settings.updateError, "consent update failed"});
            return;
        }
        {
            std::lock_guard lock(self->m_mutex);
            // Anything but "other" counts as inside the region, and the debug geography then
            // overrides the setting: "other" with EEA ends as Required, or Obtained if the store
            // holds an answer.
            bool inRegion = self->m_settings.geography != "other";
            if (debug == DebugGeography::EEA) inRegion = true;
            if (debug == DebugGeography::NotEEA) inRegion = false;
            self->m_updated = true;
            self->m_underAge = underAge;
            if (!inRegion)
                self->m_status = ConsentStatus::NotRequired;
            else
                self->m_status = self->m_store->StoredStatus() == ConsentStatus::Obtained
                                     ? ConsentStatus::Obtained
                                     : ConsentStatus::Required;
        }
        // Called after the lock's scope has ended, because the callback may well ask for
        // GetConsentStatus, which takes the same non-recursive mutex.
        if (updated) updated(std::nullopt);
    });
}

bool SimulatedConsentPlatform::IsConsentFormAvailable() const {
    std::lock_guard lock(m_mutex);
    return m_updated && m_settings.formAvailable;
}

ConsentStatus SimulatedConsentPlatform::GetConsentStatus() const {
    std::lock_guard lock(m_mutex);
    return m_status;
}

void SimulatedConsentPlatform::LoadConsentForm(ConsentFormCallback loaded) {
    auto self = shared_from_this();
    Complete("form load", [self, loaded = std::move(loaded)] {
        if (!loaded) return;
        if (self->m_settings.loadError != 0) {
            loaded(nullptr, FormError{self->m_settings.loadError, "consent form load failed"});
            return;
        }
        // Checked when the completion runs, not when the load was asked for, so an update
        // finishing in between counts. The check takes m_mutex itself and must not be called with
        // it held.
        if (!self->IsConsentFormAvailable()) {
            loaded(nullptr, FormError{kInternalError, "no consent form is available"});
            return;
        }
        loaded(std::make_shared<SimulatedConsentForm>(self), std::nullopt);
    });
}

void SimulatedConsentPlatform::Show(ConsentCallback closed) {
    // A configured error comes first: no dialog opens and the form is not counted as shown.
    if (m_settings.showError != 0) {
        Complete("form shown", [closed = std::move(closed), code = m_settings.showError] {
            if (closed) closed(FormError{code, "consent form could not be shown"});
        });
        return;
    }
    bool underAge = false;
    bool notRequired = false;
    {
        std::lock_guard lock(m_mutex);
        // Outside the region the form only shows the choices made.
        notRequired = m_status == ConsentStatus::NotRequired;
        if (!notRequired) ++m_formsShown;
        underAge = m_underAge;
    }
    // Posted without the lock: a post may wait for callbacks that take it.
    if (notRequired) {
        Complete("form shown", [closed = std::move(closed)] {
            if (closed) closed(std::nullopt);
        });
        return;
    }
    // One dialog at most: showing again replaces the one still open.
    if (m_dialog) Destroy(m_dialog->GetGameObject());
    // The dialog holds the platform weakly, so an open form does not keep it alive. An answer that
    // arrives after the platform is gone is dropped and closed is not called.
    std::weak_ptr<SimulatedConsentPlatform> weak = weak_from_this();
    m_dialog =
        &ConsentDialog::Open(m_settings.purposes, underAge,
                             [weak, closed = std::move(closed)](std::vector<int> chosen) mutable {
                                 if (auto self = weak.lock())
                                     self->Answered(chosen, std::move(closed));
                             });
    Log::Info("consent", "the consent form is shown");
}

void SimulatedConsentPlatform::Answered(const std::vector<int>& chosen, ConsentCallback closed) {
    std::vector<int> granted, denied;
    bool underAge;
    {
        std::lock_guard lock(m_mutex);
        underAge = m_underAge;
    }
    // Walks the purposes asked about, so each gets an explicit yes or no and a chosen number
    // outside the list is ignored. With 1 and 3 asked and both chosen, an under-age player ends
    // with 1 granted and 3 denied.
    for (int p : m_settings.purposes) {
        const bool grant = std::find(chosen.begin(), chosen.end(), p) != chosen.end() &&
                           !(underAge && IsPersonalisation(p));
        (grant ? granted : denied).push_back(p);
    }
    // Stored before the status changes and before closed is posted, so whoever reacts to either
    // finds the purposes already in the store.
    m_store->RecordAnswer(granted, denied);
    {
        std::lock_guard lock(m_mutex);
        // Answered either way: the form does not come back.
        m_status = ConsentStatus::Obtained;
    }
    // Judged by what the player chose, not by what was granted, so an under-age player who ticks
    // everything is still logged as accepting.
    const bool all =
        std::all_of(m_settings.purposes.begin(), m_settings.purposes.end(), [&](int p) {
            return std::find(chosen.begin(), chosen.end(), p) != chosen.end();
        });
    Log::Info("consent", all              ? "the player accepted the consent form"
                         : chosen.empty() ? "the player declined the consent form"
                                          : "the player chose some purposes on the consent form");
    Complete("form closed", [closed = std::move(closed)] {
        if (closed) closed(std::nullopt);
    });
}

// Returns a copy, since a reference would be read after the lock is gone.
ConsentRequestParameters SimulatedConsentPlatform::LastRequest() const {
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
}

int SimulatedConsentPlatform::Updates() const {
    std::lock_guard lock(m_mutex);
    return m_updates;
}

int SimulatedConsentPlatform::FormsShown() const {
    std::lock_guard lock(m_mutex);
    return m_formsShown;
}

ConsentDialog* SimulatedConsentPlatform::OpenDialog() const {
    return m_dialog.Get();
}

// The answer takes the same path as a press by the player, so closed is still only posted: in
// manual mode it waits for RunPending.
bool SimulatedConsentPlatform::AnswerOpenDialog(bool accept) {
    ConsentDialog* dialog = m_dialog.Get();
    if (!dialog) return false;
    if (accept)
        dialog->Accept();
    else
        dialog->Decline();
    return true;
}

} // namespace ka
