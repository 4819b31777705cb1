#include "scenes/ui/punch_selection_screens.h"

#include "gameplay/punch_manager.h"
#include "level/ui_manager.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/prefab.h"
#include "platform/tween_animation.h"
#include "player/punch_selection.h"
#include "player/punch_selection_new.h"
#include "scenes/ui/widgets.h"

#include <cassert>
#include <string>

namespace ka {
namespace {

const Color kInk = Color::Hex(0x2b2d42);
const Color kGold = Color::Hex(0xffd23f);

// The stage stands at the right of the punching arm, outside the gameplay
// camera's view and clear of the level ahead.
constexpr Vector3 kStage{4.6f, 0, -6.4f};
constexpr Vector3 kShowcaseCamera{6.3f, 3.3f, 2.1f};
// Looks just left of the podium's foot: the figure stands a little left of
// the middle, above the punch buttons, so the arm coming in from the right
// keeps its glove, gauntlet or bow inside the picture.
constexpr Vector3 kShowcaseLookAt{4.1f, 0.2f, -6.4f};

/// While the showcase is open, the punch controller throws the punch in
/// force at the show enemy every so often: the player sees what a punch
/// type does before choosing it.
class ShowcasePunches final : public Behaviour {
    KA_COMPONENT(ShowcasePunches)
public:
    Ref<PunchManager> punches;
    float firstAfter = 0.6f; ///< seconds of game time after opening
    float every = 1.8f;

    void VisitFields(FieldVisitor& v) override {
        Field(v, "punches", punches);
        Field(v, "firstAfter", firstAfter);
        Field(v, "every", every);
    }
    static void RegisterMethods(MethodTable<ShowcasePunches>& t) {
        t.Add("Throw", &ShowcasePunches::Throw);
    }
    void OnEnable() override { InvokeRepeating("Throw", firstAfter, every); }
    void OnDisable() override {
        CancelInvoke("Throw");
        // A throw still on its way would land after the level is back.
        if (punches) punches->CancelInvoke("DoPunch");
    }
    void LateUpdate() override {
        // The aim marker is a floor ring: at the show enemy's chest it reads
        // as a hoop round the waist. The demonstration shows no aim.
        PunchManager* p = punches.Get();
        if (p && p->crosshair && p->crosshair->GetGameObject().ActiveSelf())
            p->crosshair->GetGameObject().SetActive(false);
    }
    void Throw() {
        PunchManager* p = punches.Get();
        if (p && !p->IsPunching() && !p->IsPunchingReverse())
            p->PunchInSelectionScreen(p->CurrentPunchNo);
    }
};
KA_REGISTER_COMPONENT(ShowcasePunches)

std::string LevelLabel(int levelNumber) {
    return "关卡 " + std::to_string(levelNumber + 1);
}

/// A lock over a slot: dimmed, a padlock at `lockAt` and the level it opens
/// at, at `levelAt`.
GameObject& LockBadge(Transform& parent, int punch, Vector2 lockAt, float lockSize, Vector2 levelAt,
                      int fontSize) {
    const UIImage& slot = *parent.GetGameObject().GetComponent<UIImage>();
    UIImage& lock = Cover("LockLevel", parent, Color(0.1f, 0.1f, 0.16f, 0.62f));
    lock.sprite = slot.sprite;
    lock.cornerRadius = slot.cornerRadius;
    lock.raycastTarget = false;
    Shape("Lock", lock.GetTransform(), {0.5f, 0.5f}, lockAt, {lockSize, lockSize},
          SpriteShape::Lock, Color::White())
        .raycastTarget = false;
    Label("Level", lock.GetTransform(), {0.5f, 0.5f}, levelAt, {200, 40},
          LevelLabel(kRequiredLevNo[static_cast<std::size_t>(punch)]), fontSize);
    lock.GetGameObject().SetActive(false);
    return lock.GetGameObject();
}

/// The round emblem of a punch type: its colour and its own icon.
void Emblem(Transform& parent, int punch, Vector2 pos, float size) {
    const PunchLook& look = kPunchLooks[static_cast<std::size_t>(punch)];
    UIImage& disc = Shape("Emblem", parent, {0.5f, 0.5f}, pos, {size, size}, SpriteShape::Circle,
                          Color::Hex(look.colour));
    disc.raycastTarget = false;
    Shape("Icon", disc.GetTransform(), {0.5f, 0.5f}, {0, 0}, {size * 0.62f, size * 0.62f},
          look.icon, Color::White())
        .raycastTarget = false;
}

GameObject& BackButton(Transform& parent, const char* name) {
    UIImage& back = Shape(name, parent, {0, 1}, {62, -74}, {76, 76}, SpriteShape::Circle,
                          Color(0.17f, 0.18f, 0.26f, 0.7f));
    Shape("Arrow", back.GetTransform(), {0.5f, 0.5f}, {0, 0}, {44, 44}, SpriteShape::ArrowLeft,
          Color::White())
        .raycastTarget = false;
    return back.GetGameObject();
}

void Title(Transform& parent, const char* text) {
    UIImage& pill = Shape("Title", parent, {0.5f, 1}, {0, -74}, {320, 72},
                          SpriteShape::RoundedRectangle, Color(0.17f, 0.18f, 0.26f, 0.7f));
    pill.cornerRadius = 36;
    pill.raycastTarget = false;
    Label("Text", pill.GetTransform(), {0.5f, 0.5f}, {0, 0}, {320, 72}, text, 38);
    SlideInY(pill.GetGameObject(), 60, -74);
}

void Stage(PunchManager& punches) {
    GameObject& stage = GameObject::Create("ShowcaseStage");
    stage.GetTransform().SetPosition(kStage);
    GameObject& podium = GameObject::Create("Podium", stage.GetTransform());
    podium.GetTransform().SetLocalPosition({0, 0.06f, 0});
    podium.GetTransform().SetLocalScale({2.6f, 0.06f, 2.6f});
    auto& r = podium.AddComponent<MeshRenderer>();
    r.mesh = PrimitiveMesh::Cylinder;
    r.material.color = Color::Hex(0xffd6a5);
    if (const GameObject* show = Prefabs::Get("ShowEnemy")) {
        GameObject& enemy = Instantiate(*show, &stage.GetTransform());
        enemy.GetTransform().SetLocalPosition({0, 0.12f, 0});
        // Between the arm that punches it and the camera that shows it.
        enemy.GetTransform().SetEulerAngles({0, -40, 0});
    }
    // The scripted punch aims at the show enemy's chest.
    if (punches.punchPosition) punches.punchPosition->SetPosition(kStage + Vector3{0, 1.3f, 0});
}

} // namespace

void BuildListScreen(Transform& canvas, UIManager& ui, PunchManager& punches) {
    UIImage& screen = Cover("PunchSelectionScreen", canvas, Color(0.16f, 0.2f, 0.26f, 0.94f));
    // Closed while it is built: opening it is what counts.
    screen.GetGameObject().SetActive(false);
    PunchSelection& list = screen.GetGameObject().AddComponent<PunchSelection>();
    list._UIManager = &ui;
    list._PunchManager = &punches;
    list.RequiredLevNo = kRequiredLevNo;
    Transform& s = Frame("Frame", screen.GetTransform()).GetTransform();
    Title(s, "选择拳头");
    CallOnClick(BackButton(s, "Back"), list, "Back");

    for (int i = 0; i < kPunchTypeCount; ++i) {
        // Three rows centred between the title and the showcase button, so
        // the shortest screen (16:9 under a banner) still parts them.
        const Vector2 at{i % 2 == 0 ? -122.0f : 122.0f,
                         215.0f - 206.0f * static_cast<float>(i / 2)};
        UIImage& hover =
            Shape("Hover", s, {0.5f, 0.5f}, at, {236, 206}, SpriteShape::RoundedRectangle, kGold);
        hover.cornerRadius = 30;
        hover.raycastTarget = false;
        hover.GetGameObject().SetActive(false);
        UIImage& card = Shape("Punch", s, {0.5f, 0.5f}, at, {220, 190},
                              SpriteShape::RoundedRectangle, Color::Hex(0xf1faee));
        card.cornerRadius = 24;
        Transform& c = card.GetTransform();
        Emblem(c, i, {0, 12}, 96);
        Text& name = Label("Name", c, {0.5f, 0}, {0, 28}, {200, 40},
                           std::string(kPunchLooks[static_cast<std::size_t>(i)].name), 30);
        name.color = kInk;
        name.outlineWidth = 0;
        GameObject& lock = LockBadge(c, i, {0, 14}, 60, {0, 70}, 26);
        // A punch the video unlocks is not owned yet: the card is veiled,
        // with the badge inside its corner.
        UIImage& video = Cover("LockVideo", c, Color(0.1f, 0.1f, 0.16f, 0.38f));
        video.sprite = SpriteShape::RoundedRectangle;
        video.cornerRadius = 24;
        video.raycastTarget = false;
        UIImage& badge = Shape("Badge", video.GetTransform(), {1, 1}, {-60, -28}, {100, 40},
                               SpriteShape::RoundedRectangle, Color::Hex(0x7bc950));
        badge.cornerRadius = 20;
        badge.raycastTarget = false;
        Shape("Play", badge.GetTransform(), {0, 0.5f}, {22, 0}, {22, 22}, SpriteShape::Play,
              Color::White())
            .raycastTarget = false;
        Label("Text", badge.GetTransform(), {0.5f, 0.5f}, {12, 0}, {70, 36}, "解锁", 24);
        video.GetGameObject().SetActive(false);

        list.PunchBtn.emplace_back(&CallOnClick(card.GetGameObject(), list, "SelectPunch", i));
        list.Hover.emplace_back(&hover.GetGameObject());
        list.LockVideo.emplace_back(&video.GetGameObject());
        list.LockLevel.emplace_back(&lock);
    }

    // The showcase unlocks reached punches for free; it returns here.
    UIImage& showcase = Shape("Showcase", s, {0.5f, 0}, {0, 86}, {300, 84},
                              SpriteShape::RoundedRectangle, Color::Hex(0xff8c42));
    showcase.cornerRadius = 42;
    Shape("Star", showcase.GetTransform(), {0, 0.5f}, {48, 0}, {46, 46}, SpriteShape::Star,
          Color::White())
        .raycastTarget = false;
    Label("Text", showcase.GetTransform(), {0.5f, 0.5f}, {24, 0}, {220, 60}, "展示台", 36);
    CallOnClick(showcase.GetGameObject(), ui, "PunchSelectionNew");
    SlideInY(showcase.GetGameObject(), -100, 86);

    // Built here rather than loaded, so a wrong length is this code's fault.
    assert(list.CheckFields().empty());
    ui.PunchSelectionScreen = &screen.GetGameObject();
}

void BuildShowcaseScreen(UIManager& ui, PunchManager& punches) {
    GameObject& cameraObject = GameObject::Create("PunchSelectionCam");
    cameraObject.GetTransform().SetPosition(kShowcaseCamera);
    cameraObject.GetTransform().LookAt(kShowcaseLookAt);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 55;
    camera.backgroundColor = Color::Hex(0xffe8d6);
    cameraObject.SetActive(false);
    ui.PunchSelectionCam = &cameraObject;
    Stage(punches);

    Transform& canvas = NewCanvas("PunchSelectionScreenNew");
    // Closed while it is built: its first opening ever shows the hand.
    canvas.GetGameObject().SetActive(false);
    canvas.GetGameObject().GetComponent<Canvas>()->sortingOrder = 1;
    // Every touch on the showcase belongs to its buttons, never to the arm.
    Cover("Blocker", canvas, Color(0, 0, 0, 0));
    Transform& frame = Frame("Frame", canvas).GetTransform();
    PunchSelectionNew& showcase = canvas.GetGameObject().AddComponent<PunchSelectionNew>();
    showcase._UIManager = &ui;
    showcase._PunchManager = &punches;
    showcase.RequiredLevNo = kRequiredLevNo;
    canvas.GetGameObject().AddComponent<ShowcasePunches>().punches = &punches;
    Title(frame, "选择你的拳头");
    GameObject& back = BackButton(frame, "PunchScreenBackBtn");
    CallOnClick(back, ui, "BackPunchSelectionNew");
    ui.PunchScreenBackBtn = &back;

    constexpr float kSize = 124;
    for (int i = 0; i < kPunchTypeCount; ++i) {
        const Vector2 at{-160.0f + 160.0f * static_cast<float>(i % 3),
                         318.0f - 178.0f * static_cast<float>(i / 3)};
        UIImage& glow = Shape("GlowParticle", frame, {0.5f, 0}, at, {kSize + 52, kSize + 52},
                              SpriteShape::Circle, Color(1, 0.86f, 0.3f, 0.7f));
        glow.raycastTarget = false;
        auto& shimmer = glow.GetGameObject().AddComponent<TweenAnimation>();
        shimmer.animationType = TweenAnimationType::UniformScale;
        shimmer.endValueFloat = 1.15f;
        shimmer.duration = 0.6f;
        shimmer.loops = -1;
        shimmer.loopType = LoopType::Yoyo;
        shimmer.easeType = Ease::InOutSine;
        shimmer.ignoreTimeScale = true;
        glow.GetGameObject().SetActive(false);

        UIImage& button = Shape("Punch", frame, {0.5f, 0}, at, {kSize, kSize}, SpriteShape::Circle,
                                Color::White());
        Transform& b = button.GetTransform();
        Emblem(b, i, {0, 0}, kSize - 12);
        Label("Name", b, {0.5f, 0}, {0, -18}, {180, 36},
              std::string(kPunchLooks[static_cast<std::size_t>(i)].name), 26);
        GameObject& lock = LockBadge(b, i, {0, 12}, 50, {0, -26}, 24);
        UIImage& selected = Shape("SelectedImage", b, {1, 1}, {-12, -12}, {44, 44},
                                  SpriteShape::Circle, Color::Hex(0x7bc950));
        selected.raycastTarget = false;
        Shape("Check", selected.GetTransform(), {0.5f, 0.5f}, {0, 0}, {30, 30}, SpriteShape::Check,
              Color::White())
            .raycastTarget = false;
        selected.GetGameObject().SetActive(false);
        auto& shake = button.GetGameObject().AddComponent<TweenAnimation>();
        shake.animationType = TweenAnimationType::ShakeScale;
        shake.endValueFloat = 0.18f;
        shake.duration = 0.35f;
        shake.vibrato = 14;
        shake.autoPlay = false;
        shake.autoKill = false;

        showcase.PunchBtn.emplace_back(
            &CallOnClick(button.GetGameObject(), showcase, "SelectPunch", i));
        showcase.LockLevel.emplace_back(&lock);
        showcase.BtnAnim.emplace_back(&shake);
        showcase.GlowParticle.emplace_back(&glow.GetGameObject());
        showcase.SelectedImage.emplace_back(&selected.GetGameObject());
    }

    // Points at the first slot on the very first opening.
    GameObject& hand = GameObject::Create("HandTutorial", frame);
    auto& handRect = hand.AddComponent<RectTransform>();
    handRect.SetAnchors({0.5f, 0});
    handRect.anchoredPosition = {-160, 450};
    handRect.sizeDelta = {200, 110};
    Label("Text", hand.GetTransform(), {0.5f, 1}, {0, -20}, {220, 44}, "点这里", 34);
    Label("Arrow", hand.GetTransform(), {0.5f, 0}, {0, 24}, {60, 50}, "▼", 44);
    auto& bob = hand.AddComponent<TweenAnimation>();
    bob.animationType = TweenAnimationType::UniformScale;
    bob.endValueFloat = 1.12f;
    bob.duration = 0.45f;
    bob.loops = -1;
    bob.loopType = LoopType::Yoyo;
    bob.easeType = Ease::InOutSine;
    bob.ignoreTimeScale = true;
    hand.SetActive(false);
    showcase.HandTutorial = &hand;

    assert(showcase.CheckFields().empty());
    ui.PunchSelectionScreenNew = &canvas.GetGameObject();
}

} // namespace ka
