/*
 * Start schedules Off by its registered name, so the string must match in both.
 */
#include "gameplay/object_off.h"

namespace ka {

void ObjectOff::RegisterMethods(MethodTable<ObjectOff>& t) {
    t.Add("Off", &ObjectOff::Off);
}

void ObjectOff::Start() {
    Invoke("Off", 3);
}

void ObjectOff::Off() {
    GetGameObject().SetActive(false);
}

KA_REGISTER_COMPONENT(ObjectOff)

} // namespace ka
