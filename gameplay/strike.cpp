#include "gameplay/strike.h"

#include "gameplay/enemy.h"
#include "gameplay/hitable_object.h"
#include "gameplay/prop_script.h"
#include "gameplay/punch_hits.h"
#include "level/sound_manager.h"
#include "level/vibration.h"
#include "platform/collider.h"
#include "player/data_manager.h"

namespace ka {
namespace {

void Feedback(const Striker& striker) {
    if (striker.sounds && striker.punches)
        striker.sounds->PlayPunchHitSound(striker.punches->CurrentPunchNo);
    if (DataManager::Instance && DataManager::Instance->VibrateGetSet() == 1)
        Vibration::Vibrate(20);
}

} // namespace

void ResolveStrike(const Striker& striker, Collider& touched) {
    GameObject& object = touched.GetGameObject();
    if (object.CompareTag("Enemy")) {
        Enemy* enemy = object.GetComponentInParent<Enemy>();
        if (enemy && enemy->CanTrigger() && striker.punches) {
            const Vector3 p = touched.ClosestPoint(striker.position);
            striker.punches->SetEnemyHitWithTrigger(*enemy, p);
            enemy->Triggered();
            Feedback(striker);
        }
    }
    if (object.CompareTag("Hitable")) {
        HitableObject* hitable = object.GetComponent<HitableObject>();
        if (hitable && hitable->CanTrigger() && striker.punches) {
            const Vector3 p = touched.ClosestPoint(striker.position);
            striker.punches->SetHitabelObjectHitWithTrigger(*hitable, p);
            hitable->Triggered();
            Feedback(striker);
            Transform& t = hitable->GetTransform();
            if (hitable->isBlastBarrel && t.ChildCount() > 0) {
                GameObject& explosion = t.GetChild(0)->GetGameObject();
                explosion.GetTransform().SetParent(nullptr, true);
                explosion.SetActive(true);
            }
            if (striker.isFist && hitable->doParentNull) t.SetParent(nullptr, true);
        }
    }
    if (object.CompareTag("Prop"))
        if (PropScript* prop = object.GetComponent<PropScript>()) prop->DoTask();
}

} // namespace ka
