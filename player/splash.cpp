/*
 * Times the opening scene with two routines started side by side. Loading only fills the bar;
 * HitPunch sets the pace, from the punches and the logo through ShowAppOpen to LoadScene, and
 * nothing waits for the bar. On the first run ShowAppOpen opens the age panel and stops scaled
 * time, which holds HitPunch until AgeComfirmPress starts it again. Later runs ask for the advert
 * instead and go straight on.
 */
#include "player/splash.h"

#include "ads/orchestration/remote_values.h"
#include "gameplay/punch_manager.h"
#include "level/sound_manager.h"
#include "platform/browser.h"
#include "platform/prefs.h"
#include "platform/tween_animation.h"
#include "platform/ui.h"
#include "progress/data_manager.h"

#include <algorithm>

namespace ka {

void Splash::VisitFields(FieldVisitor& v) {
    Field(v, "loadingBar", loadingBar);
    Field(v, "Logo", Logo);
    Field(v, "_PunchManager", _PunchManager);
    Field(v, "PunchPos", PunchPos);
    Field(v, "Pos", Pos);
    Field(v, "ArmVibratorTween", ArmVibratorTween);
    Field(v, "AgePanel", AgePanel);
    Field(v, "ContiBtn", ContiBtn);
    Field(v, "tickImage", tickImage);
    Field(v, "AgeImage", AgeImage);
    Field(v, "AgeSlider", AgeSlider);
    Field(v, "_SoundManager", _SoundManager);
}

void Splash::RegisterMethods(MethodTable<Splash>& t) {
    t.Add("ShowAppOpen", &Splash::ShowAppOpen)
        .Add("AgeComfirmPress", &Splash::AgeComfirmPress)
        .Add("PrivacyPolicyPress", &Splash::PrivacyPolicyPress)
        .Add("TickBtn", &Splash::TickBtn)
        .Add("OnSliderChange", &Splash::OnSliderChange);
}

void Splash::Start() {
    Application::SetTargetFrameRate(60);
    StartRoutine("Loading", Loading(3.5f));
    StartRoutine("HitPunch", HitPunch());
}

Routine Splash::Loading(float duration) {
    time = 0;
    while (time < duration) {
        // At 1.75 of 3.5 seconds this gives 0.5. The 0.2 floor only matters for shorter durations:
        // 0.05 of 0.1 seconds gives 0.25, not 0.5.
        if (loadingBar) loadingBar->fillAmount = time / std::max(duration, 0.2f);
        time += Time::DeltaTime();
        co_await EndOfFrame{};
    }
}

// Without the age panel the scaled waits add up to 1 + 3 x 0.5 + 1.5 = 4 seconds before
// ShowAppOpen, later than the 3.5 seconds of the bar, and 0.5 more before LoadScene starts.
Routine Splash::HitPunch() {
    co_await WaitForSeconds{1};
    for (std::size_t i = 0; i < 3; ++i) {
        // A missing aim point leaves PunchPos where it was, and the punch is still thrown.
        if (PunchPos && i < Pos.size() && Pos[i]) PunchPos->SetPosition(Pos[i]->Position());
        if (_PunchManager) {
            const int punch = DataManager::Instance ? DataManager::Instance->CurrentPunchGetSet()
                                                    : _PunchManager->CurrentPunchNo;
            _PunchManager->PunchInSelectionScreen(punch);
        }
        co_await WaitForSeconds{0.5f};
    }
    if (ArmVibratorTween && ArmVibratorTween->HasTween()) ArmVibratorTween->Pause();
    if (Logo) Logo->SetActive(true);
    co_await WaitForSeconds{1.5f};
    ShowAppOpen();
    // Under the age panel the time scale is 0, so this stands still until
    // the player confirms.
    co_await WaitForSeconds{0.5f};
    StartRoutine("LoadScene", LoadScene());
}

Routine Splash::LoadScene() {
    // Counts real time, so this wait does not depend on the time scale.
    co_await WaitForSecondsRealtime{0.1f};
    SceneManager::LoadSceneAsync("GamePlay");
}

void Splash::ShowAppOpen() {
    if (PlayerPrefs::GetInt("VeryFirstTime", 0) == 1) {
        if (RemoteValues::Instance) RemoteValues::Instance->PrivacyPolicy_AppOpen_Ad();
        return;
    }
    // Stored before the panel shows: a player who quits under the panel is
    // not asked again.
    PlayerPrefs::SetInt("VeryFirstTime", 1);
    PlayerPrefs::Save();
    if (AgePanel) AgePanel->SetActive(true);
    Time::SetTimeScale(0);
}

std::string Splash::AgeGroupFor(float sliderValue) {
    // The cast drops the fraction: 1.9 becomes 1 and gives "13-16". Values from 3 up, and those of
    // -1 or lower, fall to the default.
    switch (static_cast<int>(sliderValue)) {
    case 0:
        return "<13";
    case 1:
        return "13-16";
    case 2:
        return "16-18";
    default:
        return ">18";
    }
}

void Splash::AgeComfirmPress() {
    Time::SetTimeScale(1);
    PlayClickSound();
    // A missing slider counts as 0, the youngest group.
    AgeGroup = AgeGroupFor(AgeSlider ? AgeSlider->Value() : 0);
    if (RemoteValues::Instance) RemoteValues::Instance->LogUserAgeEvent(AgeGroup);
    if (AgePanel) AgePanel->SetActive(false);
}

void Splash::TickBtn() {
    PlayClickSound();
    if (!tickImage) return;
    tickImage->SetActive(!tickImage->ActiveSelf());
    // Read after the toggle, so the button follows the tick's new state.
    if (ContiBtn) ContiBtn->interactable = tickImage->ActiveSelf();
}

void Splash::OnSliderChange() {
    for (const Ref<GameObject>& image : AgeImage)
        if (image) image->SetActive(false);
    if (!AgeSlider) return;
    const int index = static_cast<int>(AgeSlider->Value());
    // The sign is tested before the conversion to size_t, which would turn -1 into a huge index.
    if (index >= 0 && static_cast<std::size_t>(index) < AgeImage.size() && AgeImage[index])
        AgeImage[index]->SetActive(true);
}

void Splash::PrivacyPolicyPress() {
    PlayClickSound();
    Browser::OpenURL(AppLinks::kPrivacyPolicyUrl);
}

void Splash::PlayClickSound() {
    if (_SoundManager) _SoundManager->PlayClickSound();
}

KA_REGISTER_COMPONENT(Splash)

} // namespace ka
