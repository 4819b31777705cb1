/*
 * Records which listed objects were active when it switched them off, so closing reactivates just
 * those; null entries and objects already hidden are skipped.
 */
#include "scenes/ui/hide_while_shown.h"

namespace ka {

void HideWhileShown::OnEnable() {
    m_wereShowing.clear();
    for (const Ref<GameObject>& object : hidden) {
        if (!object || !object->ActiveSelf()) continue;
        m_wereShowing.push_back(object);
        object->SetActive(false);
    }
}

void HideWhileShown::OnDisable() {
    for (const Ref<GameObject>& object : m_wereShowing)
        if (object) object->SetActive(true);
    m_wereShowing.clear();
}

KA_REGISTER_COMPONENT(HideWhileShown)

} // namespace ka
