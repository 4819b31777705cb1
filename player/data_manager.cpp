#include "player/data_manager.h"

#include "gameplay/punch_types.h"
#include "platform/prefs.h"
#include "player/fetch_user_levels.h"

#include <algorithm>
#include <string>

namespace ka {
namespace {

// Builds the store key of one punch's unlock flag: 3 gives "Punch3". Saved unlocks depend on this
// spelling.
std::string PunchKey(int punchNumber) {
    return "Punch" + std::to_string(punchNumber);
}

// Only the upper end is held: 2147483647 becomes 2147483646, while a negative number passes
// unchanged.
int Bounded(int n) {
    return n > DataManager::kMaxProgress ? DataManager::kMaxProgress : n;
}

} // namespace

void DataManager::VisitFields(FieldVisitor& v) {
    Field(v, "_FetchUserLevels", _FetchUserLevels);
    Field(v, "currentLevelNo", currentLevelNo);
    Field(v, "ModeNum", ModeNum);
    Field(v, "PunchSelecShow", PunchSelecShow);
}

void DataManager::Awake() {
    if (!Instance) Instance = this;
    DontDestroyOnLoad(GetGameObject());
    // Must come before the members are loaded: on a first run it stores -20 for sound and music,
    // where the load alone would fall back to 0.
    SetAllPrefOnetime();
    AsignVeriablesValue();
    ModeNum = 0;
}

void DataManager::SetAllPrefOnetime() {
    // The presence of "Sound" alone decides the settings, and of "Punch0"
    // alone the unlocks; neither step flushes.
    if (!PlayerPrefs::HasKey("Sound")) {
        PlayerPrefs::SetFloat("Sound", -20.0f);
        PlayerPrefs::SetFloat("Music", -20.0f);
    }
    if (!PlayerPrefs::HasKey("Punch0")) {
        PlayerPrefs::SetInt("Punch0", 1);
        for (int i = 1; i <= 5; ++i)
            PlayerPrefs::SetInt(PunchKey(i), 0);
    }
}

void DataManager::AsignVeriablesValue() {
    totalEarning = PlayerPrefs::GetInt("TotalEarning", 0);
    music = PlayerPrefs::GetFloat("Music", 0.0f);
    sound = PlayerPrefs::GetFloat("Sound", 0.0f);
    Vibrate = PlayerPrefs::GetInt("Vibrate", 1);
    // A level below the first (a store edited by hand) plays the first: its
    // number goes into labels and analytics names, where a minus sign is
    // not a level and Firebase refuses the name.
    currentLevelNo = std::max(0, Bounded(PlayerPrefs::GetInt("CurrentLevelNo", 0)));
    deadEnemyCounter = Bounded(PlayerPrefs::GetInt("DeadEnemyCounter", 0));
    // A damaged store's number reads as no punch: the controller then keeps
    // the boxer's arm without a sound, and no screen indexes a list with it.
    currentPunch = PlayerPrefs::GetInt("CurrentPunch", 0);
    if (!IsPunchType(currentPunch)) currentPunch = kNoPunch;
}

void DataManager::TotalEarningGetSet(int value) {
    PlayerPrefs::SetInt("TotalEarning", value);
    totalEarning = value;
    PlayerPrefs::Save();
}

void DataManager::SoundGetSet(float value) {
    PlayerPrefs::SetFloat("Sound", value);
    sound = value;
    PlayerPrefs::Save();
}

void DataManager::MusicGetSet(float value) {
    PlayerPrefs::SetFloat("Music", value);
    music = value;
    PlayerPrefs::Save();
}

void DataManager::CurrentLevelNoGetSet(int value) {
    // Bounded before both writes, so the store and the member hold the same number.
    value = Bounded(value);
    PlayerPrefs::SetInt("CurrentLevelNo", value);
    currentLevelNo = value;
    PlayerPrefs::Save();
}

void DataManager::VibrateGetSet(int value) {
    PlayerPrefs::SetInt("Vibrate", value);
    Vibrate = value;
    PlayerPrefs::Save();
}

void DataManager::DeadEnemyCounterGetSet(int value) {
    value = Bounded(value);
    PlayerPrefs::SetInt("DeadEnemyCounter", value);
    deadEnemyCounter = value;
    PlayerPrefs::Save();
}

void DataManager::CurrentPunchGetSet(int value) {
    PlayerPrefs::SetInt("CurrentPunch", value);
    currentPunch = value;
    PlayerPrefs::Save();
}

void DataManager::SetPunchPref(int PunchNumber, int PrefStatus) {
    PlayerPrefs::SetInt(PunchKey(PunchNumber), PrefStatus);
    PlayerPrefs::Save();
}

// Only an exact 1 counts as unlocked; a missing key reads as 0, so as locked.
bool DataManager::GetPunchUnlocked(int PunchNumber) const {
    return PlayerPrefs::GetInt(PunchKey(PunchNumber), 0) == 1;
}

KA_REGISTER_COMPONENT(DataManager)

} // namespace ka
