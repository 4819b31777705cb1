#pragma once
// The player's progress and settings, mirrored from the preference store and
// written through to it the moment they change.

#include "platform/engine.h"

namespace ka {

class FetchUserLevels;

class DataManager final : public Component {
    KA_COMPONENT(DataManager)
public:
    /// The first live instance; reads empty once it is destroyed.
    static inline Ref<DataManager> Instance;

    /// Where the level number and the knock-out counter stop instead of
    /// wrapping: one below the largest int, so that the "level + 1" of
    /// labels and reports still fits.
    static constexpr int kMaxProgress = 2147483646;
    /// `n` + 1, stopping at kMaxProgress.
    static int Incremented(int n) { return n >= kMaxProgress ? kMaxProgress : n + 1; }

    Ref<FetchUserLevels> _FetchUserLevels;
    int currentLevelNo = 0;
    int ModeNum = 0;
    bool PunchSelecShow = false;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    int TotalEarningGetSet() const { return totalEarning; }
    void TotalEarningGetSet(int value);
    float SoundGetSet() const { return sound; }
    void SoundGetSet(float value);
    float MusicGetSet() const { return music; }
    void MusicGetSet(float value);
    int CurrentLevelNoGetSet() const { return currentLevelNo; }
    void CurrentLevelNoGetSet(int value);
    int VibrateGetSet() const { return Vibrate; }
    void VibrateGetSet(int value);
    int DeadEnemyCounterGetSet() const { return deadEnemyCounter; }
    void DeadEnemyCounterGetSet(int value);
    int CurrentPunchGetSet() const { return currentPunch; }
    void CurrentPunchGetSet(int value);

    void SetPunchPref(int PunchNumber, int PrefStatus);
    bool GetPunchUnlocked(int PunchNumber) const;

    void SetAllPrefOnetime();
    void AsignVeriablesValue();

private:
    int totalEarning = 0;
    float music = 0;
    float sound = 0;
    int Vibrate = 1;
    int deadEnemyCounter = 0;
    int currentPunch = 0;
};

} // namespace ka
