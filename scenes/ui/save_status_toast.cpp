/*
 * Shows the saving news at once when no advert is up; otherwise Say keeps it in m_waiting and
 * AfterUpdate shows it on the first pass that finds the advert gone.
 */
#include "scenes/ui/save_status_toast.h"

#include "ads/networks/showing_ad_flag.h"
#include "player/toast_message.h"
#include "player/toast_texts.h"

namespace ka {

SaveStatusToast& SaveStatusToast::Install() {
    Engine& engine = Engine::Current();
    if (SaveStatusToast* toast = engine.GetSystem<SaveStatusToast>()) return *toast;
    return engine.AddSystem(std::make_unique<SaveStatusToast>());
}

void SaveStatusToast::Say(bool saving) {
    if (ShowingAdFlag::AdvertInProgress()) {
        m_waiting = saving;
        return;
    }
    // Older news may still be waiting if the advert has just closed; without this, AfterUpdate
    // would show it after the newer toast.
    m_waiting.reset();
    Show(saving);
}

void SaveStatusToast::AfterUpdate() {
    if (!m_waiting || ShowingAdFlag::AdvertInProgress()) return;
    const bool saving = *m_waiting;
    m_waiting.reset();
    Show(saving);
}

void SaveStatusToast::Show(bool saving) {
    ToastMessage::ShowMessage(
        saving ? toast_texts::kProgressSavedAgain : toast_texts::kProgressNotSaved, 3.0f);
}

} // namespace ka
