#pragma once
// The list screen of punch selection: a punch becomes unlockable once the
// player has completed enough levels, and is then unlocked by watching a
// rewarded video. All arrays are indexed by punch number; the number of
// buttons decides how many punches the screen handles.

#include "platform/engine.h"

#include <vector>

namespace ka {

class Button;
class DataManager;
class PunchManager;
class UIManager;

class PunchSelection final : public Component {
    KA_COMPONENT(PunchSelection)
public:
    Ref<UIManager> _UIManager;
    Ref<PunchManager> _PunchManager;
    /// Button n calls SelectPunch(n).
    std::vector<Ref<Button>> PunchBtn;
    std::vector<Ref<GameObject>> Hover;
    std::vector<Ref<GameObject>> LockVideo;
    std::vector<Ref<GameObject>> LockLevel;
    /// Per punch: the number of completed levels from which it can be unlocked.
    std::vector<int32_t> RequiredLevNo;

    void VisitFields(FieldVisitor& v) override;
    std::string CheckFields() const override;
    static void RegisterMethods(MethodTable<PunchSelection>& t);
    void Awake() override;
    void OnEnable() override;

    void SelectPunch(int no);
    void WatchVideoToUnlockPunch();
    /// The reward: unlocks and selects the punch tapped last.
    void DoUnlockPunch();
    void Back();

    int CurrentPunchView() const { return CurrentPunch; }

private:
    void Highlight(int no);

    Ref<DataManager> _DataManager;
    int CurrentPunch = 0;
};

} // namespace ka
