/*
 * Passes number keys to the current PunchManager and keeps a label in step with the punch type it
 * reports.
 */
#include "scenes/dev_punch_keys.h"

#include "gameplay/punch_manager.h"
#include "platform/input.h"
#include "platform/ui_text.h"

#include <array>
#include <string>

namespace ka {

std::string_view DevPunchKeys::TypeName(int punchNo) {
    static constexpr std::array<std::string_view, 6> kNames{"boxer",      "web-slinger", "missiles",
                                                            "wooden arm", "giant fist",  "archer"};
    // The range check guards the array index: -1 and 6 both give "?".
    return punchNo >= 0 && punchNo < 6 ? kNames[static_cast<std::size_t>(punchNo)] : "?";
}

void DevPunchKeys::Update() {
    PunchManager* punches = PunchManager::instance.Get();
    if (!punches) return;
    // Session only: the stored punch is the selection screens' to change.
    for (char key = '0'; key <= '5'; ++key)
        if (Input::GetKeyDown(key)) punches->SetCurrentPunch(key - '0');
    // Compares with the manager's own number, so changes made elsewhere show too; m_shown starts
    // at -1, which makes the first valid number count as new.
    if (label && punches->CurrentPunchNo != m_shown) {
        m_shown = punches->CurrentPunchNo;
        label->text =
            "keys 0-5 · " + std::to_string(m_shown) + " " + std::string(TypeName(m_shown));
    }
}

KA_REGISTER_COMPONENT(DevPunchKeys)

} // namespace ka
