#pragma once
// The showcase screen of punch selection, with its own camera: a punch is
// unlocked for free once the player has completed enough levels, and each
// newly unlocked punch glows and its button pulses. All arrays are indexed
// by punch number; the number of buttons decides how many punches it handles.

#include "platform/engine.h"
#include "platform/tween.h"

#include <vector>

namespace ka {

class Button;
class DataManager;
class PunchManager;
class TweenAnimation;
class UIManager;

class PunchSelectionNew final : public Component {
    KA_COMPONENT(PunchSelectionNew)
public:
    Ref<UIManager> _UIManager;
    Ref<PunchManager> _PunchManager;
    /// Button n calls SelectPunch(n).
    std::vector<Ref<Button>> PunchBtn;
    std::vector<Ref<GameObject>> LockLevel;
    /// Restarted when a locked punch is tapped.
    std::vector<Ref<TweenAnimation>> BtnAnim;
    std::vector<Ref<GameObject>> GlowParticle;
    std::vector<Ref<GameObject>> SelectedImage;
    std::vector<int32_t> RequiredLevNo;
    /// The pointing hand shown on the very first opening.
    Ref<GameObject> HandTutorial;

    void VisitFields(FieldVisitor& v) override;
    std::string CheckFields() const override;
    static void RegisterMethods(MethodTable<PunchSelectionNew>& t);
    void Awake() override;
    void OnEnable() override;

    void SelectPunch(int no);

    int CurrentPunchView() const { return CurrentPunch; }
    /// The most recently started button pulse.
    const Tween& PulseView() const { return id; }

private:
    /// Grows and shrinks the button without end.
    Tween Pulse(int no);

    Ref<DataManager> _DataManager;
    int CurrentPunch = 0;
    Tween id;
};

} // namespace ka
