/*
 * Drives a list screen where a punch is chosen, or unlocked by a rewarded video once the level is
 * high enough. OnEnable rebuilds locks and highlight from DataManager, SelectPunch branches on the
 * lock state, and an earned reward comes back through DoUnlockPunch. CurrentPunch carries the
 * tapped number across that gap, while the stored choice changes only for an unlocked punch. Back
 * passes the stored choice on to the punch controller.
 */
#include "player/punch_selection.h"

#include "ads/orchestration/remote_values.h"
#include "gameplay/punch_manager.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/ui_button.h"
#include "progress/data_manager.h"
#include "progress/punch_types.h"

#include <cstdint>

namespace ka {
namespace {

void Show(const std::vector<Ref<GameObject>>& objects, int no, bool on) {
    if (const Ref<GameObject>& object = PerPunch(objects, no)) object->SetActive(on);
}

void PlayClick() {
    if (SoundManager::instance) SoundManager::instance->PlayClickSound();
}

} // namespace

void PunchSelection::VisitFields(FieldVisitor& v) {
    Field(v, "_UIManager", _UIManager);
    Field(v, "_PunchManager", _PunchManager);
    Field(v, "PunchBtn", PunchBtn);
    Field(v, "Hover", Hover);
    Field(v, "LockVideo", LockVideo);
    Field(v, "LockLevel", LockLevel);
    Field(v, "RequiredLevNo", RequiredLevNo);
}

std::string PunchSelection::CheckFields() const {
    std::string error;
    CheckPerPunch(error, "PunchBtn", PunchBtn);
    CheckPerPunch(error, "Hover", Hover);
    CheckPerPunch(error, "LockVideo", LockVideo);
    CheckPerPunch(error, "LockLevel", LockLevel);
    CheckPerPunch(error, "RequiredLevNo", RequiredLevNo);
    return error;
}

void PunchSelection::RegisterMethods(MethodTable<PunchSelection>& t) {
    t.Add<int>("SelectPunch", &PunchSelection::SelectPunch)
        .Add("WatchVideoToUnlockPunch", &PunchSelection::WatchVideoToUnlockPunch)
        .Add("DoUnlockPunch", &PunchSelection::DoUnlockPunch)
        .Add("Back", &PunchSelection::Back);
}

void PunchSelection::Awake() {
    // DataManager::Awake sets Instance, so it has to run earlier; with an empty reference here
    // OnEnable returns at once and taps neither select nor unlock.
    _DataManager = DataManager::Instance;
}

void PunchSelection::OnEnable() {
    if (!_DataManager) return;
    CurrentPunch = _DataManager->CurrentPunchGetSet();
    const int level = _DataManager->currentLevelNo;
    for (int i = 0; i < kPunchTypeCount; ++i) {
        const bool unlocked = _DataManager->GetPunchUnlocked(i);
        const bool reached = level >= PerPunch(RequiredLevNo, i);
        // At most one lock shows. With a required level of 5, a locked punch shows LockLevel at
        // level 4 and LockVideo from level 5 on; an unlocked one shows neither.
        Show(LockVideo, i, !unlocked && reached);
        Show(LockLevel, i, !unlocked && !reached);
        Show(Hover, i, false);
    }
    // A damaged store leaves no punch chosen, and nothing lit.
    if (IsPunchType(CurrentPunch)) Show(Hover, CurrentPunch, true);
    if (RemoteValues::Instance) RemoteValues::Instance->Hide_All_Banner_Ad();
}

void PunchSelection::Highlight(int no) {
    for (int i = 0; i < kPunchTypeCount; ++i)
        Show(Hover, i, false);
    Show(Hover, no, true);
}

void PunchSelection::SelectPunch(int no) {
    PlayClick();
    // Set before the lock check, because WatchVideoToUnlockPunch takes no argument and the reward
    // reads the number from here.
    CurrentPunch = no;
    if (!_DataManager) return;
    if (_DataManager->GetPunchUnlocked(no)) {
        // The punch controller changes only when the screen closes.
        Highlight(no);
        _DataManager->CurrentPunchGetSet(no);
    } else if (_DataManager->currentLevelNo >= PerPunch(RequiredLevNo, no)) {
        WatchVideoToUnlockPunch();
    }
}

void PunchSelection::WatchVideoToUnlockPunch() {
    if (!RemoteValues::Instance) return;
    // The screen may be gone by the time a reward arrives.
    RemoteValues::Instance->DirectControlled_Rewarded_Ad(
        [self = Ref<PunchSelection>(this)] {
            if (self) self->DoUnlockPunch();
        },
        "Unlock_Punch_With_Video");
}

void PunchSelection::DoUnlockPunch() {
    if (!_DataManager) return;
    // The unlock is flushed before the selection, so an interruption between the two leaves an
    // unlocked punch unselected rather than a locked one selected.
    _DataManager->SetPunchPref(CurrentPunch, 1);
    _DataManager->CurrentPunchGetSet(CurrentPunch);
    Highlight(CurrentPunch);
    // The locks are otherwise set only in OnEnable, so they are cleared here for a screen that is
    // already open.
    Show(LockVideo, CurrentPunch, false);
    Show(LockLevel, CurrentPunch, false);
}

void PunchSelection::Back() {
    // Reads the stored number, not CurrentPunch, which may hold a locked punch that was only
    // tapped.
    if (_PunchManager && _DataManager)
        _PunchManager->SetCurrentPunch(_DataManager->CurrentPunchGetSet());
    if (_UIManager) _UIManager->BackPunchSelection();
    PlayClick();
    if (RemoteValues::Instance) RemoteValues::Instance->Show_GamePlay_Banner_Ad();
}

KA_REGISTER_COMPONENT(PunchSelection)

} // namespace ka
