#pragma once
// The consent platform on the desktop. Its region, the purposes its form
// asks about and how each step behaves are settings; the player's answer
// goes to a ConsentStore (a file of the data directory), so a later run
// finds it there as a phone's consent store would. The form is a real
// dialog over the game (ConsentDialog) with accept and decline.
//
// Completions arrive on a worker thread of the run's simulation core a short
// latency of engine time later, as the real SDK's may arrive off the main
// thread. In manual mode (tests) nothing completes until the test runs the
// pending completions, on a thread it chooses.

#include "platform/object.h"
#include "platform/ump.h"
#include "services/consent/consent_store.h"
#include "services/sim_core_seat.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

class ConsentDialog;
class SimCallbacks;

/// How the simulated consent platform behaves.
struct ConsentSimSettings {
    /// Where the device is: "eea" (consent required until answered),
    /// "other" (not required) or "unknown" (asked, as in the region).
    std::string geography = "eea";
    /// The TCF purposes the form asks about: accepting grants them all,
    /// declining denies them all; the others stay unknown.
    std::vector<int> purposes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    bool formAvailable = true;
    /// A non-zero code makes that step fail with it.
    int updateError = 0;
    int loadError = 0;
    int showError = 0;
    /// Unscaled engine seconds before each completion.
    float latencySeconds = 0.05f;
    bool manual = false;

    /// Sets one setting from text ("geography", "purposes" as "1,2,3",
    /// "form_available", "update_error", "load_error", "show_error",
    /// "latency", "manual"); false with `error` set when the key or value
    /// is not understood.
    bool Apply(std::string_view key, std::string_view value, std::string* error = nullptr);
};

class SimulatedConsentPlatform final
    : public UserMessagingPlatform,
      public std::enable_shared_from_this<SimulatedConsentPlatform> {
public:
    /// `core` is the run's simulation core; without one the platform has a
    /// core of its own (manual as its settings say), which the caller drives.
    SimulatedConsentPlatform(ConsentSimSettings settings, std::shared_ptr<ConsentStore> store,
                             std::shared_ptr<SimCallbacks> core = nullptr);

    void Update(const ConsentRequestParameters& request, ConsentCallback updated) override;
    bool IsConsentFormAvailable() const override;
    ConsentStatus GetConsentStatus() const override;
    void LoadConsentForm(ConsentFormCallback loaded) override;

    // For tests and the bot.
    /// Runs every waiting completion on the calling thread; returns how many.
    int RunPending();
    int Pending() const;
    /// The parameters of the last update.
    ConsentRequestParameters LastRequest() const;
    int Updates() const;
    int FormsShown() const;
    /// The dialog on screen, if any.
    ConsentDialog* OpenDialog() const;
    /// Answers the dialog on screen as the player would; false when none is open.
    bool AnswerOpenDialog(bool accept);
    const std::shared_ptr<ConsentStore>& Store() const { return m_store; }
    SimCallbacks& Callbacks() { return m_seat.Core(); }

private:
    friend class SimulatedConsentForm;
    void Show(ConsentCallback closed);
    void Answered(const std::vector<int>& chosen, ConsentCallback closed);
    /// Posts `fn` to the core, one latency from now (or for RunPending in
    /// manual mode).
    void Complete(std::string what, std::function<void()> fn);

    ConsentSimSettings m_settings;
    std::shared_ptr<ConsentStore> m_store;
    uint64_t m_strand = 0;
    mutable std::mutex m_mutex;
    ConsentStatus m_status;
    bool m_updated = false;
    bool m_underAge = false;
    ConsentRequestParameters m_lastRequest;
    int m_updates = 0;
    int m_formsShown = 0;
    // Main thread only.
    Ref<ConsentDialog> m_dialog;
    SimCoreSeat m_seat; // last: see SimCoreSeat
};

} // namespace ka
