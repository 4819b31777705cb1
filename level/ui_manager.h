#pragma once
// The gameplay scene's screen flow. So far: starting the level, the level
// label and knock-out counter, the tutorial overlay the punch controller
// hides, the punch master switch, and the level-complete sequence that
// reloads the scene for the next level; the selection screens and the
// advertising calls join it as the in-level UI is built.

#include "platform/engine.h"
#include "platform/ui_text.h"

namespace ka {

class DataManager;
class GameManager;
class PunchManager;
class SoundManager;

class UIManager final : public Component {
    KA_COMPONENT(UIManager)
public:
    static inline Ref<UIManager> Instance;

    Ref<GameManager> _GameManager;
    Ref<PunchManager> _PunchManager;
    Ref<Text> LevelText;
    Ref<Text> DeadEnemyCounterText;
    /// The first-level tutorial overlay.
    Ref<GameObject> Turorial;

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
    /// Loads the active scene again, for the next level.
    void Next();
    void PunchingOn();
    void PunchingOff();

private:
    Ref<DataManager> _DataManager;
};

} // namespace ka
