/*
 * Builds an on-screen overlay in code and gives it its behaviour: a count of finished touches, a
 * settings panel with a slider, and a punch button that bounces when clicked. BuildSandboxHud
 * makes the canvas, puts the SandboxHud component on it and then hands that component references
 * to the widgets as they are created. Buttons reach the component by method name, through a UiCall
 * and the table filled in RegisterMethods. Update turns the release count and the slider's value
 * into text, while opening or closing the panel also stops or restarts game time.
 */
#include "scenes/ui/sandbox_hud.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "scenes/ui/widgets.h"

#include <string>

namespace ka {
namespace {

/// Counts releases that reach the game (not over a widget) on the counter,
/// and shows the settings slider's value.
class SandboxHud final : public Behaviour {
    KA_COMPONENT(SandboxHud)
public:
    Ref<Text> counterText;
    Ref<Text> sliderText;
    Ref<Slider> slider;
    Ref<GameObject> settingsPanel;
    Ref<RectTransform> punchButton;
    int32_t releases = 0;

    void VisitFields(FieldVisitor& v) override {
        Field(v, "counterText", counterText);
        Field(v, "sliderText", sliderText);
        Field(v, "slider", slider);
        Field(v, "settingsPanel", settingsPanel);
        Field(v, "punchButton", punchButton);
        Field(v, "releases", releases);
    }
    void Update() override {
        // Whether a touch counts is settled where it starts, not where it ends. With one finger, a
        // press on the gear that slides off and lifts over the play area adds nothing, while a
        // press on the play area adds one even if it lifts over a button.
        for (const Touch& t : Input::Touches())
            if (t.phase == TouchPhase::Began)
                m_beganOverUi = EventSystem::IsPointerOverGameObject(t.fingerId);
            else if (t.phase == TouchPhase::Ended && !m_beganOverUi)
                ++releases;
        if (counterText) counterText->text = std::to_string(releases);
        // The slider counts from zero and the shown levels from one, so a value of 11 reads as 关卡
        // 12.
        if (sliderText && slider)
            sliderText->text = "关卡 " + std::to_string(static_cast<int>(slider->Value()) + 1);
    }
    void OpenSettings() { SetPanel(true); }
    void CloseSettings() { SetPanel(false); }
    void PopPunchButton() {
        // Two yoyo loops make one bounce: 0.12 s up to 1.15, then 0.12 s back to the starting
        // scale.
        if (punchButton)
            Tweens::Scale(punchButton->GetTransform(), 1.15f, 0.12f).SetLoops(2, LoopType::Yoyo);
    }
    static void RegisterMethods(MethodTable<SandboxHud>& t) {
        // Buttons store these strings, not function pointers, so a name changed here must also
        // change in the ButtonCalling calls below.
        t.Add("OpenSettings", &SandboxHud::OpenSettings)
            .Add("CloseSettings", &SandboxHud::CloseSettings)
            .Add("PopPunchButton", &SandboxHud::PopPunchButton);
    }

private:
    // Keeps the panel and game time in step. Closing sets the time scale to 1 whatever it was
    // before opening, and the scale changes even when no panel is set.
    void SetPanel(bool on) {
        if (GameObject* p = settingsPanel.Get()) p->SetActive(on);
        Time::SetTimeScale(on ? 0.0f : 1.0f);
    }
    bool m_beganOverUi = false;
};
KA_REGISTER_COMPONENT(SandboxHud)

Button& ButtonCalling(Graphic& g, SandboxHud& hud, const char* method) {
    // Adds a Button without looking for one already there, so call this once per object.
    Button& b = g.GetGameObject().AddComponent<Button>();
    UiCall call;
    call.target = &hud;
    call.method = method;
    b.onClick.push_back(call);
    return b;
}

} // namespace

void BuildSandboxHud() {
    Transform& canvas = NewCanvas("GamePlayCanvas");
    SandboxHud& hud = canvas.GetGameObject().AddComponent<SandboxHud>();
    Transform& frame = Frame("Frame", canvas).GetTransform();

    Label("LevelText", frame, {0.5f, 1}, {0, -60}, {260, 80}, "关卡 1", 48);
    UIImage& fist = Widget<UIImage>("Fist", frame, {0, 1}, {45, -60}, {48, 48});
    fist.sprite = SpriteShape::Fist;
    // Touches pass through the picture, so a release that began on it can still count.
    fist.raycastTarget = false;
    Text& counter = Label("DeadEnemyCounterText", frame, {0, 1}, {110, -60}, {70, 50}, "0", 36);
    counter.alignment = TextAnchor::MiddleLeft;
    counter.color = Color::Hex(0xffd23f);
    hud.counterText = &counter;

    UIImage& gear = Widget<UIImage>("SettingBTn", frame, {1, 1}, {-50, -60}, {60, 60});
    gear.sprite = SpriteShape::Gear;
    ButtonCalling(gear, hud, "OpenSettings");

    UIImage& punch = Widget<UIImage>("PunchSelectionBtn", frame, {0, 0}, {80, 90}, {110, 110});
    punch.sprite = SpriteShape::RoundedRectangle;
    punch.cornerRadius = 24;
    punch.color = Color::Hex(0xff8c42);
    ButtonCalling(punch, hud, "PopPunchButton");
    hud.punchButton = punch.GetRectTransform();
    UIImage& icon = Widget<UIImage>("Icon", punch.GetTransform(), {0.5f, 0.5f}, {0, 0}, {66, 66});
    icon.sprite = SpriteShape::Fist;
    // The icon lies over its button and must not take the touches meant for it.
    icon.raycastTarget = false;
    UIImage& badge = Widget<UIImage>("NewPunchUnlockIndicator", punch.GetTransform(), {1, 1},
                                     {-6, -6}, {30, 30});
    badge.sprite = SpriteShape::Circle;
    badge.color = Color::Hex(0xe63946);

    // The settings panel: a dimmed screen that takes every touch, a card
    // with a whole-number slider and a close button.
    UIImage& dim = Widget<UIImage>("SettingPanel", frame, {0, 0}, {0, 0}, {0, 0});
    // Stretching replaces the zero size given above, so the panel fills the frame.
    dim.GetRectTransform()->Stretch();
    dim.color = Color(0, 0, 0, 0.45f);
    hud.settingsPanel = &dim.GetGameObject();
    UIImage& card = Widget<UIImage>("Card", dim.GetTransform(), {0.5f, 0.5f}, {0, 0}, {420, 300});
    card.sprite = SpriteShape::RoundedRectangle;
    card.cornerRadius = 28;
    card.color = Color::Hex(0x3d5a80);
    hud.sliderText =
        &Label("SliderText", card.GetTransform(), {0.5f, 1}, {0, -70}, {360, 60}, "", 40);
    UIImage& track =
        Widget<UIImage>("AgeSlider", card.GetTransform(), {0.5f, 0}, {0, 110}, {320, 24});
    track.sprite = SpriteShape::RoundedRectangle;
    track.cornerRadius = 12;
    track.color = Color::Hex(0x293241);
    Slider& slider = track.GetGameObject().AddComponent<Slider>();
    slider.maxValue = 11;
    slider.wholeNumbers = true;
    UIImage& fill = Widget<UIImage>("Fill", track.GetTransform(), {0, 0}, {0, 0}, {0, 0});
    fill.sprite = SpriteShape::RoundedRectangle;
    fill.cornerRadius = 12;
    fill.color = Color::Hex(0x98c1d9);
    fill.raycastTarget = false;
    // Anchors from (0, 0) to (0, 1) give the fill the track's full height and no width of its own;
    // the pivot on the left edge makes it widen to the right.
    fill.GetRectTransform()->anchorMax = {0, 1};
    fill.GetRectTransform()->pivot = {0, 0.5f};
    UIImage& handle = Widget<UIImage>("Handle", track.GetTransform(), {0, 0.5f}, {0, 0}, {44, 44});
    handle.sprite = SpriteShape::Circle;
    handle.raycastTarget = false;
    slider.fillRect = fill.GetRectTransform();
    slider.handleRect = handle.GetRectTransform();
    // This is the maximum set above, so the text first reads 关卡 12.
    slider.SetValueWithoutNotify(11);
    hud.slider = &slider;
    UIImage& close = Widget<UIImage>("Close", card.GetTransform(), {1, 1}, {-10, -10}, {44, 44});
    close.sprite = SpriteShape::Cross;
    ButtonCalling(close, hud, "CloseSettings");
    // Hidden directly rather than through CloseSettings, so that building the HUD leaves the time
    // scale alone.
    dim.GetGameObject().SetActive(false);
}

} // namespace ka
