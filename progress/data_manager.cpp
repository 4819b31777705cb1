#include "progress/data_manager.h"

#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/prefs.h"
#include "progress/fetch_user_levels.h"
#include "progress/punch_types.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace ka {
namespace {

std::string PunchKey(int punchNumber) {
    return "Punch" + std::to_string(punchNumber);
}

int Bounded(int n) {
    return std::clamp(n, 0, DataManager::kMaxProgress);
}

/// A stored progress number. Another program (or an older build) may have
/// stored it as text or a float: a whole number there is kept; anything else
/// is said once and reads as none, so that the rest of the progress stays.
int StoredProgress(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) return 0;
    if (const int32_t a = PlayerPrefs::GetInt(key, 0); a == PlayerPrefs::GetInt(key, 1))
        return Bounded(a);
    if (const float f = PlayerPrefs::GetFloat(key, 0.5f);
        f != 0.5f && std::isfinite(f) && f == std::floor(f))
        return Bounded(static_cast<int>(std::clamp(f, -2147483648.0f, 2147483520.0f)));
    const std::string text = PlayerPrefs::GetString(key, "");
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ')
        digits.remove_suffix(1);
    long long n = 0;
    const auto [end, ec] = FromChars(digits.data(), digits.data() + digits.size(), n);
    if (!digits.empty() && end == digits.data() + digits.size() &&
        (ec == std::errc() || ec == std::errc::result_out_of_range)) {
        if (ec == std::errc::result_out_of_range) n = digits.front() == '-' ? 0 : LLONG_MAX;
        return Bounded(static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX)));
    }
    Log::Warning("prefs", "the stored " + std::string(key) + " (\"" + Log::Excerpt(text) +
                              "\") is not a number; it reads as 0");
    return 0;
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
    currentLevelNo = StoredProgress("CurrentLevelNo");
    deadEnemyCounter = StoredProgress("DeadEnemyCounter");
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

bool DataManager::GetPunchUnlocked(int PunchNumber) const {
    return PlayerPrefs::GetInt(PunchKey(PunchNumber), 0) == 1;
}

KA_REGISTER_COMPONENT(DataManager)

} // namespace ka
