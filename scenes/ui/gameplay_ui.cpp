#include "scenes/ui/gameplay_ui.h"

#include "gameplay/animator_event_script.h"
#include "gameplay/enemy.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/tween_animation.h"
#include "player/rate_us_controller.h"
#include "scenes/ui/coin_label.h"
#include "scenes/ui/hide_while_shown.h"
#include "scenes/ui/level_complete_pop.h"
#include "scenes/ui/punch_selection_screens.h"
#include "scenes/ui/widgets.h"

#include <algorithm>
#include <string>

namespace ka {
namespace {

const Color kShade = Color(0.17f, 0.18f, 0.26f, 0.55f);
/// Over the level's interface and its selection screens.
constexpr int32_t kRateUsSortingOrder = 10;
const Color kInk = Color::Hex(0x2b2d42);

/// The digits of the freeze-frame countdown. Its animator runs on unscaled
/// time (game time stands still meanwhile) and calls ShowCount as each
/// second passes.
class CountdownDigits final : public Behaviour {
    KA_COMPONENT(CountdownDigits)
public:
    Ref<Text> digits;
    Ref<Animator> clock;
    int32_t from = 3;

    void VisitFields(FieldVisitor& v) override {
        Field(v, "digits", digits);
        Field(v, "clock", clock);
        Field(v, "from", from);
    }
    static void RegisterMethods(MethodTable<CountdownDigits>& t) {
        t.Add<int>("ShowCount", &CountdownDigits::ShowCount);
    }
    void OnEnable() override {
        // Each countdown starts from the top.
        if (clock) clock->Play("Count");
        ShowCount(from);
    }
    void ShowCount(int n) {
        if (!digits) return;
        digits->text = std::to_string(n);
        Transform& t = digits->GetTransform();
        t.SetLocalScale(Vector3::One() * 1.6f);
        Tweens::Scale(t, 1.0f, 0.35f).SetEase(Ease::OutBack).SetUpdate(true);
    }
};
KA_REGISTER_COMPONENT(CountdownDigits)

/// A round dark button with a white icon.
UIImage& IconButton(const char* name, Transform& parent, Vector2 anchor, Vector2 pos, float size,
                    SpriteShape icon) {
    UIImage& disc = Shape(name, parent, anchor, pos, {size, size}, SpriteShape::Circle,
                          Color(0.17f, 0.18f, 0.26f, 0.7f));
    Shape("Icon", disc.GetTransform(), {0.5f, 0.5f}, {0, 0}, {size * 0.62f, size * 0.62f}, icon,
          Color::White())
        .raycastTarget = false;
    return disc;
}

UIImage& Pill(const char* name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
              Color colour) {
    UIImage& pill = Shape(name, parent, anchor, pos, size, SpriteShape::RoundedRectangle, colour);
    pill.cornerRadius = size.y / 2;
    return pill;
}

TweenAnimation& Throb(GameObject& object, float scale, float seconds) {
    auto& t = object.AddComponent<TweenAnimation>();
    t.animationType = TweenAnimationType::UniformScale;
    t.endValueFloat = scale;
    t.duration = seconds;
    t.loops = -1;
    t.loopType = LoopType::Yoyo;
    t.easeType = Ease::InOutSine;
    t.ignoreTimeScale = true;
    return t;
}

void Hud(Transform& screen, UIManager& ui, SoundManager& sounds) {
    UIImage& level = Pill("Level", screen, {0.5f, 1}, {0, -62}, {200, 76}, kShade);
    level.raycastTarget = false;
    // Inside the pill's rounded ends; long numbers shrink to stay there.
    Text& levelText =
        Label("LevelText", level.GetTransform(), {0.5f, 0.5f}, {0, 0}, {172, 70}, "关卡 1", 44);
    levelText.bestFit = true;
    ui.LevelText = &levelText;

    UIImage& counter = Pill("KnockOuts", screen, {0, 1}, {86, -62}, {140, 64}, kShade);
    counter.raycastTarget = false;
    Shape("Fist", counter.GetTransform(), {0, 0.5f}, {34, 0}, {44, 44}, SpriteShape::Fist,
          Color::White())
        .raycastTarget = false;
    Text& count = Label("DeadEnemyCounterText", counter.GetTransform(), {0, 0.5f}, {97, 0},
                        {70, 56}, "0", 34);
    count.alignment = TextAnchor::MiddleLeft;
    count.bestFit = true;
    count.color = Color::Hex(0xffd23f);
    ui.DeadEnemyCounterText = &count;

    CoinLabel(screen);

    UIImage& gear = IconButton("SettingBTn", screen, {1, 1}, {-58, -62}, 78, SpriteShape::Gear);
    ui.SettingBTn = &CallOnClick(gear.GetGameObject(), sounds, "SettingsBtn");

    UIImage& punch = Shape("PunchSelectionBtn", screen, {0, 0}, {86, 100}, {124, 124},
                           SpriteShape::RoundedRectangle, Color::Hex(0xff8c42));
    punch.cornerRadius = 28;
    Shape("Fist", punch.GetTransform(), {0.5f, 0.5f}, {0, 8}, {70, 70}, SpriteShape::Fist,
          Color::White())
        .raycastTarget = false;
    Label("Text", punch.GetTransform(), {0.5f, 0}, {0, 18}, {124, 30}, "拳头", 24);
    ui.PunchSelectionBtn = &CallOnClick(punch.GetGameObject(), ui, "PunchSelection");
    UIImage& badge = Shape("NewPunchUnlockIndicator", punch.GetTransform(), {1, 1}, {-8, -8},
                           {40, 40}, SpriteShape::Circle, Color::Hex(0xe63946));
    badge.raycastTarget = false;
    Label("Mark", badge.GetTransform(), {0.5f, 0.5f}, {0, 0}, {40, 40}, "!", 30);
    Throb(badge.GetGameObject(), 1.2f, 0.5f);
    badge.GetGameObject().SetActive(false);
    ui.NewPunchUnlockIndicator = &badge.GetGameObject();

    UIImage& tutorial = Pill("Turorial", screen, {0.5f, 0}, {0, 250}, {420, 76}, kShade);
    tutorial.raycastTarget = false;
    Label("Text", tutorial.GetTransform(), {0.5f, 0.5f}, {0, 0}, {420, 76}, "点击敌人出拳", 40);
    Throb(tutorial.GetGameObject(), 1.06f, 0.6f);
    tutorial.GetGameObject().SetActive(false);
    ui.Turorial = &tutorial.GetGameObject();
}

/// Keeps the tutorial hand on the first enemy of the level still standing:
/// its fist touches the enemy's side at chest height, wherever the level
/// puts the enemy.
class PointAtEnemy final : public Behaviour {
    KA_COMPONENT(PointAtEnemy)
public:
    /// From the enemy's chest on the screen to the hand's pivot, in canvas units.
    Vector2 offset{48, -52};

    void VisitFields(FieldVisitor& v) override { Field(v, "offset", offset); }
    void LateUpdate() override {
        const GameManager* game = GameManager::Instance.Get();
        const LevelData* level = game ? game->CurrentLevelData.Get() : nullptr;
        Camera* camera = Camera::Main();
        auto* rect = GetGameObject().GetComponent<RectTransform>();
        const Transform* parent = GetTransform().Parent();
        auto* area = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
        if (!level || !camera || !rect || !area) return;
        // Nobody left to point at (the last one is down, or the next of a
        // one-at-a-time level is still to come): the hand waits unseen.
        bool standing = false;
        for (const Ref<Enemy>& enemy : level->Enemies)
            standing |= enemy && !enemy->Dead && enemy->GetGameObject().ActiveInHierarchy();
        Transform& t = GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
            t.GetChild(i)->GetGameObject().SetActive(standing);
        for (const Ref<Enemy>& enemy : level->Enemies) {
            if (!enemy || enemy->Dead || !enemy->GetGameObject().ActiveInHierarchy()) continue;
            const Transform* spine = enemy->GetTransform().Find("Hips/Spine");
            const Vector3 chest =
                spine ? spine->Position() : enemy->GetTransform().Position() + Vector3{0, 1.2f, 0};
            const Vector3 p = camera->WorldToScreenPoint(chest);
            if (p.z <= 0) return;
            const Rect r = area->ScreenRect();
            const float unit = r.width / std::max(area->Size().x, 1.0f);
            rect->anchoredPosition =
                Vector2{(p.x - r.Center().x) / unit, (p.y - r.Center().y) / unit} + offset;
            return;
        }
    }
};
KA_REGISTER_COMPONENT(PointAtEnemy)

/// The hand of tutorial levels: a tapping fist beside the enemy to hit.
GameObject& HandHint(Transform& screen) {
    GameObject& hand = GameObject::Create("HandTutorialForAlmariLevel", screen);
    auto& rt = hand.AddComponent<RectTransform>();
    rt.SetAnchors({0.5f, 0.5f});
    rt.anchoredPosition = {110, 40};
    rt.sizeDelta = {120, 150};
    hand.AddComponent<PointAtEnemy>();
    Shape("Fist", hand.GetTransform(), {0.5f, 1}, {0, -45}, {90, 90}, SpriteShape::Fist,
          Color::White())
        .raycastTarget = false;
    Label("Text", hand.GetTransform(), {0.5f, 0}, {0, 20}, {140, 40}, "点击", 32);
    Throb(hand, 0.85f, 0.4f);
    hand.SetActive(false);
    return hand;
}

void SettingsPanel(Transform& canvas, SoundManager& sounds, UIManager& ui) {
    UIImage& dim = Cover("SettingPanel", canvas, Color(0, 0, 0, 0.5f));
    UIImage& card = Shape("Card", Frame("Frame", dim.GetTransform()).GetTransform(), {0.5f, 0.5f},
                          {0, 0}, {440, 460}, SpriteShape::RoundedRectangle, Color::Hex(0x3d5a80));
    card.cornerRadius = 32;
    PopIn(card.GetGameObject(), 0.7f);
    Transform& c = card.GetTransform();
    Label("Title", c, {0.5f, 1}, {0, -56}, {300, 60}, "设置", 44);

    struct Switch {
        const char* name;
        const char* label;
        SpriteShape icon;
        float x;
        const char* off;
        const char* on;
        Ref<GameObject>* overlay;
    };
    const Switch switches[] = {
        {"Sound", "声音", SpriteShape::Speaker, -96, "SoundOFF", "SoundON", &sounds.SoundOffHover},
        {"Vibrate", "振动", SpriteShape::Phone, 96, "VibrateOff", "VibrateOn",
         &sounds.VibrateOffHover},
    };
    for (const Switch& s : switches) {
        UIImage& button = Shape(s.name, c, {0.5f, 0.5f}, {s.x, 36}, {132, 132},
                                SpriteShape::RoundedRectangle, Color::Hex(0x98c1d9));
        button.cornerRadius = 28;
        Shape("Icon", button.GetTransform(), {0.5f, 0.5f}, {0, 0}, {84, 84}, s.icon, kInk)
            .raycastTarget = false;
        CallOnClick(button.GetGameObject(), sounds, s.off);
        // The overlay covers the switch while it is off; a tap on it turns it on.
        UIImage& overlay =
            Cover("OffHover", button.GetTransform(), Color(0.1f, 0.1f, 0.16f, 0.55f));
        overlay.sprite = SpriteShape::RoundedRectangle;
        overlay.cornerRadius = 28;
        Shape("Cross", overlay.GetTransform(), {0.5f, 0.5f}, {0, 0}, {96, 96}, SpriteShape::Cross,
              Color::Hex(0xe63946))
            .raycastTarget = false;
        CallOnClick(overlay.GetGameObject(), sounds, s.on);
        overlay.GetGameObject().SetActive(false);
        *s.overlay = &overlay.GetGameObject();
        // A clear gap under the switch, so the word reads as its name.
        Label("Label", c, {0.5f, 0.5f}, {s.x, -72}, {160, 44}, s.label, 32);
    }

    UIImage& resume = Pill("SettingsBack", c, {0.5f, 0}, {0, 70}, {240, 76}, Color::Hex(0x7bc950));
    Label("Text", resume.GetTransform(), {0.5f, 0.5f}, {0, 0}, {240, 76}, "继续", 38);
    CallOnClick(resume.GetGameObject(), sounds, "SettingsBack");
    // Play resumes after a three-second countdown, so the player's finger is
    // ready when the enemies move again.
    CallOnClick(resume.GetGameObject(), ui, "StartTimeScaleCounter");

    // The card would cut through the tutorial's hint pill on a tall phone.
    if (ui.Turorial)
        dim.GetGameObject().AddComponent<HideWhileShown>().hidden.emplace_back(ui.Turorial.Get());
    dim.GetGameObject().SetActive(false);
    sounds.SettingPanel = &dim.GetGameObject();
}

Animator& Countdown(Transform& canvas) {
    // Dimmed and taking every touch: nothing can be aimed while time stands.
    UIImage& dim = Cover("StartTimeScaleCounter", canvas, Color(0, 0, 0, 0.25f));
    // High over the level, under the HUD: the enemies stand in the middle of
    // the picture and stay in sight while the player waits.
    Text& digits = Label("Digits", Frame("Frame", dim.GetTransform()).GetTransform(), {0.5f, 1},
                         {0, -215}, {300, 200}, "3", 150);
    digits.outlineWidth = 5;
    Animator& clock = dim.GetGameObject().AddComponent<Animator>();
    clock.updateMode = AnimatorUpdateMode::UnscaledTime;
    AnimatorLayer layer;
    layer.name = "Base";
    AnimatorState count;
    count.name = "Count";
    count.length = 3.05f;
    count.loop = false;
    for (int second = 1; second <= 2; ++second) {
        AnimationEvent tick;
        tick.time = static_cast<float>(second);
        tick.functionName = "ShowCount";
        tick.argument = AnimationEventArgument::Int;
        tick.intParameter = 3 - second;
        count.events.push_back(tick);
    }
    AnimationEvent done;
    done.time = 3.0f;
    done.functionName = "CounterAnimComplete";
    count.events.push_back(done);
    layer.states.push_back(count);
    clock.layers.push_back(layer);
    // Its CounterAnimComplete event ends the countdown.
    dim.GetGameObject().AddComponent<AnimatorEventScript>();
    auto& shown = dim.GetGameObject().AddComponent<CountdownDigits>();
    shown.digits = &digits;
    shown.clock = &clock;
    clock.SetEnabled(false);
    dim.GetGameObject().SetActive(false);
    return clock;
}

/// The star rating the orchestrator may offer after a level: the panel is
/// the controller's first child, over the rest of the interface. It is made
/// once and outlives the level, so that the store review a rating starts
/// finishes (and is remembered) across the reload that follows.
void RateUsPanel() {
    if (RateUsController::Instance) return;
    Transform& canvas = NewCanvas("RateUsCanvas");
    canvas.GetGameObject().GetComponent<Canvas>()->sortingOrder = kRateUsSortingOrder;
    DontDestroyOnLoad(canvas.GetGameObject());
    GameObject& holder = Group("RateUsController", canvas);
    RateUsController& rate = holder.AddComponent<RateUsController>();
    rate.MinStarForStore = 4;
    UIImage& dim = Cover("RatePanel", holder.GetTransform(), Color(0, 0, 0, 0.5f));
    UIImage& card = Shape("Card", Frame("Frame", dim.GetTransform()).GetTransform(), {0.5f, 0.5f},
                          {0, 0}, {460, 400}, SpriteShape::RoundedRectangle, Color::Hex(0x3d5a80));
    card.cornerRadius = 32;
    PopIn(card.GetGameObject(), 0.7f);
    Transform& c = card.GetTransform();
    Label("Title", c, {0.5f, 1}, {0, -60}, {420, 56}, "喜欢这个游戏吗?", 40);
    Label("Ask", c, {0.5f, 1}, {0, -116}, {420, 40}, "给我们打个分吧", 28);
    for (int star = 1; star <= 5; ++star) {
        UIImage& button =
            Shape("Star", c, {0.5f, 0.5f}, {-168.0f + 84.0f * static_cast<float>(star - 1), 0},
                  {74, 74}, SpriteShape::Star, Color::Hex(0xffd23f));
        CallOnClick(button.GetGameObject(), rate, "RateUsStarNumberWise", star);
    }
    UIImage& later = Pill("Later", c, {0.5f, 0}, {0, 74}, {240, 72}, kShade);
    Label("Text", later.GetTransform(), {0.5f, 0.5f}, {0, 0}, {240, 72}, "以后再说", 32);
    CallOnClick(later.GetGameObject(), rate, "CloseRateUs");
    dim.GetGameObject().SetActive(false);
}

} // namespace

void BuildGamePlayUi(UIManager& ui, SoundManager& sounds, GameManager& game,
                     PunchManager& punches) {
    Transform& canvas = NewCanvas("GamePlayCanvas");
    ui.GamePlayCanvas = &canvas.GetGameObject();
    GameObject& screen = Frame("GamePlayScreen", canvas);
    ui.GamePlayScreen = &screen;
    Hud(screen.GetTransform(), ui, sounds);
    game.HandTutorialForAlmariLevel = &HandHint(screen.GetTransform());

    SettingsPanel(canvas, sounds, ui);
    BuildListScreen(canvas, ui, punches);
    ui.StartTimeScaleCounterAnim = &Countdown(canvas);
    BuildShowcaseScreen(ui, punches);
    // Over the level and the HUD, under the rate-us panel that may follow.
    LevelCompletePop::Build(canvas);
    RateUsPanel();
    ui.RequiredLevNo = kRequiredLevNo;
    sounds._UIManager = &ui;
}

} // namespace ka
