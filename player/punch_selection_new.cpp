/*
 * Unlocks punches by level alone and lets the player pick one. Opening the screen does the
 * unlocking: OnEnable compares the level with each requirement, stores what is newly reached and
 * marks it with a glow and a pulsing button. The preference CheckFirstTime then splits the first
 * opening, with its pointing hand, from later ones, which mark the current punch. SelectPunch
 * stores an unlocked punch, hands it to the punch controller and closes the screen.
 */
#include "player/punch_selection_new.h"

#include "gameplay/punch_manager.h"
#include "level/ui_manager.h"
#include "level/vibration.h"
#include "platform/prefs.h"
#include "platform/tween_animation.h"
#include "platform/ui_button.h"
#include "progress/data_manager.h"
#include "progress/punch_types.h"

#include <cstdint>

namespace ka {
namespace {

template <class T> T* At(const std::vector<Ref<T>>& list, int no) {
    return PerPunch(list, no).Get();
}

void Show(const std::vector<Ref<GameObject>>& objects, int no, bool on) {
    if (GameObject* object = At(objects, no)) object->SetActive(on);
}

} // namespace

void PunchSelectionNew::VisitFields(FieldVisitor& v) {
    Field(v, "_UIManager", _UIManager);
    Field(v, "_PunchManager", _PunchManager);
    Field(v, "PunchBtn", PunchBtn);
    Field(v, "LockLevel", LockLevel);
    Field(v, "BtnAnim", BtnAnim);
    Field(v, "GlowParticle", GlowParticle);
    Field(v, "SelectedImage", SelectedImage);
    Field(v, "RequiredLevNo", RequiredLevNo);
    Field(v, "HandTutorial", HandTutorial);
}

std::string PunchSelectionNew::CheckFields() const {
    std::string error;
    CheckPerPunch(error, "PunchBtn", PunchBtn);
    CheckPerPunch(error, "LockLevel", LockLevel);
    CheckPerPunch(error, "BtnAnim", BtnAnim);
    CheckPerPunch(error, "GlowParticle", GlowParticle);
    CheckPerPunch(error, "SelectedImage", SelectedImage);
    CheckPerPunch(error, "RequiredLevNo", RequiredLevNo);
    return error;
}

void PunchSelectionNew::RegisterMethods(MethodTable<PunchSelectionNew>& t) {
    t.Add<int>("SelectPunch", &PunchSelectionNew::SelectPunch);
}

void PunchSelectionNew::Awake() {
    _DataManager = DataManager::Instance;
}

// Takes half a second up to 1.05 and half a second back. With -1 loops it does not end by itself,
// so stopping it takes the returned handle; without a button that handle is empty.
Tween PunchSelectionNew::Pulse(int no) {
    Button* button = At(PunchBtn, no);
    if (!button) return {};
    return Tweens::Scale(button->GetTransform(), Vector3{1.05f, 1.05f, 1.05f}, 0.5f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
}

void PunchSelectionNew::OnEnable() {
    if (!_DataManager) return;
    CurrentPunch = _DataManager->CurrentPunchGetSet();
    for (int i = 0; i < kPunchTypeCount; ++i)
        Show(GlowParticle, i, false);
    // Has to come before the loop, which may assign id again: the pulse it still holds from an
    // earlier opening could not be stopped through it afterwards.
    id.Kill(false);
    const int level = _DataManager->currentLevelNo;
    for (int i = 0; i < kPunchTypeCount; ++i) {
        if (_DataManager->GetPunchUnlocked(i)) {
            Show(LockLevel, i, false);
        } else if (level < PerPunch(RequiredLevNo, i)) {
            Show(LockLevel, i, true);
        } else {
            // With a requirement of 3, level 2 shows the lock and level 3 comes here. The unlock
            // is stored, so the next opening takes the first branch instead.
            Show(LockLevel, i, false);
            _DataManager->SetPunchPref(i, 1);
            Show(GlowParticle, i, true);
            // A later pulse takes the handle; the earlier one keeps running.
            id = Pulse(i);
        }
    }
    if (PlayerPrefs::GetInt("CheckFirstTime", 0) != 0) {
        if (HandTutorial) HandTutorial->SetActive(false);
        for (int i = 0; i < kPunchTypeCount; ++i)
            Show(SelectedImage, i, false);
        // A damaged store leaves no punch chosen, and nothing marked.
        if (IsPunchType(CurrentPunch)) Show(SelectedImage, CurrentPunch, true);
        return;
    }
    if (HandTutorial) HandTutorial->SetActive(true);
    // A missing key reads as 0, so the hand appears on one opening; flushing now keeps that true
    // even if the app closes on this screen.
    PlayerPrefs::SetInt("CheckFirstTime", 1);
    PlayerPrefs::Save();
    if (!IsPunchType(CurrentPunch)) return;
    Show(GlowParticle, CurrentPunch, true);
    id = Pulse(CurrentPunch);
}

void PunchSelectionNew::SelectPunch(int no) {
    // A locked punch lands here too, but not in DataManager; the next OnEnable reads the stored
    // choice back.
    CurrentPunch = no;
    if (!_DataManager) return;
    if (_DataManager->GetPunchUnlocked(no)) {
        _DataManager->CurrentPunchGetSet(no);
        if (_PunchManager) _PunchManager->SetCurrentPunch(no);
        if (_UIManager) _UIManager->BackPunchSelectionNew();
        return;
    }
    if (TweenAnimation* anim = At(BtnAnim, no)) anim->Restart();
    if (_DataManager->VibrateGetSet() == 1) Vibration::Vibrate(int64_t{50});
}

KA_REGISTER_COMPONENT(PunchSelectionNew)

} // namespace ka
