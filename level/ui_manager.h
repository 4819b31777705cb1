#pragma once
// The gameplay scene's screen flow: starts the level, shows the level label
// and the all-time knock-out counter, opens the showcase punch selection
// once per run of the app, switches between the gameplay view and the two
// selection screens, runs the level-complete sequence and reloads the scene
// for the next level. It owns the punch controller's master switch for these
// transitions, and a freeze-frame countdown that stops game time.

#include "platform/engine.h"

#include <vector>

namespace ka {

class Animator;
class Button;
class DataManager;
class GameManager;
class PunchManager;
class Text;

class UIManager final : public Component {
    KA_COMPONENT(UIManager)
public:
    static inline Ref<UIManager> Instance;

    Ref<GameManager> _GameManager;
    Ref<PunchManager> _PunchManager;
    /// The gameplay overlay; hidden while the list screen shows.
    Ref<GameObject> GamePlayScreen;
    /// The list screen of punch selection.
    Ref<GameObject> PunchSelectionScreen;
    /// The showcase screen of punch selection.
    Ref<GameObject> PunchSelectionScreenNew;
    Ref<Button> PunchSelectionBtn;
    /// Per punch number: the level number from which it is announced.
    std::vector<int32_t> RequiredLevNo;
    Ref<GameObject> PunchScreenBackBtn;
    /// Announces a punch type that has become reachable.
    Ref<GameObject> NewPunchUnlockIndicator;
    /// The freeze-frame countdown; it has to run on unscaled time.
    Ref<Animator> StartTimeScaleCounterAnim;
    Ref<Text> LevelText;
    Ref<Text> DeadEnemyCounterText;
    Ref<Button> SettingBTn;
    /// The first-level tutorial overlay.
    Ref<GameObject> Turorial;
    Ref<GameObject> GamePlayCanvas;
    Ref<GameObject> GamePlayCam;
    Ref<GameObject> PunchSelectionCam;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<UIManager>& t);
    void Awake() override;
    void Start() override;

    /// Level start: the level is chosen and punching comes on shortly after.
    void Intialization();
    /// One counted knock-out: the stored counter grows, and the level is
    /// complete once the level has no enemy left to fall.
    void UpdateEnemyCounter();
    void ShowCompleteScreen();
    /// Whether this level's completion has been shown; at the level cap the
    /// stored number no longer moves, so this is how a watcher tells.
    bool CompleteShown() const { return m_completeShown; }
    void ShowAddDelay();
    /// Loads the active scene again, for the next level.
    void Next();
    void Rate();
    void PunchingOff();
    void PunchingOn();
    void PunchSelection();
    void BackPunchSelection();
    void PunchSelectionNew();
    void BackPunchSelectionNew();
    /// Silences the level behind the showcase screen.
    void LevelOff();
    /// The new-punch badge: shown while the first locked punch is reachable.
    void SetPunchSelectionBtnScenario();
    void StartTimeScaleCounter();
    void EndTimeScaleCounter();

private:
    bool m_completeShown = false;
    /// Shows the showcase screen with its camera in place of the gameplay view.
    void OpenShowcase();

    Ref<DataManager> _DataManager;
};

} // namespace ka
