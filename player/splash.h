#pragma once
// The first scene of the app: a loading bar fills while the character
// throws three show punches and the logo comes up; the very first run then
// asks the player's age group (the game stands still until it is
// answered), every later run asks for the privacy-policy app-open advert;
// then the gameplay scene loads.

#include "platform/engine.h"

#include <string>
#include <vector>

namespace ka {

class Button;
class PunchManager;
class Slider;
class SoundManager;
class TweenAnimation;
class UIImage;

class Splash final : public Component {
    KA_COMPONENT(Splash)
public:
    Ref<UIImage> loadingBar;
    Ref<GameObject> Logo;
    Ref<PunchManager> _PunchManager;
    Ref<Transform> PunchPos;
    /// The aim points, used in order.
    std::vector<Ref<Transform>> Pos;
    /// Paused once the punches are over.
    Ref<TweenAnimation> ArmVibratorTween;
    Ref<GameObject> AgePanel;
    Ref<Button> ContiBtn;
    Ref<GameObject> tickImage;
    /// One picture per age group, indexed by the slider value.
    std::vector<Ref<GameObject>> AgeImage;
    /// Whole values 0 to 3.
    Ref<Slider> AgeSlider;
    Ref<SoundManager> _SoundManager;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<Splash>& t);
    void Start() override;

    Routine Loading(float duration);
    Routine HitPunch();
    Routine LoadScene();
    void ShowAppOpen();

    void AgeComfirmPress();
    void PrivacyPolicyPress();
    void TickBtn();
    void OnSliderChange();

    /// The group chosen on the age panel; empty until it is confirmed.
    const std::string& AgeGroupView() const { return AgeGroup; }
    /// The age group a slider value stands for.
    static std::string AgeGroupFor(float sliderValue);

private:
    void PlayClickSound();

    std::string AgeGroup;
    float time = 0; // scaled seconds into the loading routine
};

} // namespace ka
