#include "scenes/splash_scene.h"

#include "gameplay/arm_script.h"
#include "gameplay/punch_manager.h"
#include "level/sound_manager.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/mesh_renderer.h"
#include "platform/prefab.h"
#include "player/splash.h"
#include "player/ui_animator.h"
#include "scenes/game_content.h"
#include "scenes/stage.h"
#include "scenes/ui/hide_while_shown.h"
#include "scenes/ui/widgets.h"

#include <array>
#include <cmath>
#include <string>

namespace ka {
namespace {

const Color kCard = Color::Hex(0x3d5a80);
const Color kGold = Color::Hex(0xffd23f);
const Color kInk = Color::Hex(0x2b2d42);

/// The show enemies stand left to right at these x, all with their chest
/// this far from the arm's shoulder; the punches go in this order.
constexpr std::array<float, 3> kEnemyX{-1.7f, 0, 1.7f};
constexpr float kReach = 10.2f;
constexpr float kChestHeight = 1.25f;
/// How far past the chest the punches aim, as a part of the reach. A
/// stretching arm closes a fixed part of the gap each frame and has gone
/// about 92% of the way when the next punch is thrown half a second later,
/// which turns the same long arm to the next enemy: aimed this far past, the
/// fist has gone through the first enemy by then and lands inside the next.
constexpr float kReachPast = 0.09f;

/// A floor and a back wall: the enemies fall onto something.
void StageSet() {
    GameObject& set = GameObject::Create("SplashStage");
    Transform& s = set.GetTransform();
    Floor(s, {0, 0, 4}, {1.2f, 1, 2});
    Solid(s, "Back Wall", PrimitiveMesh::Box, Color::Hex(0xf6c6d0), {0, 2, 12}, {12, 4, 0.4f},
          "Wall")
        .AddComponent<BoxCollider>();
    Solid(s, "Podium", PrimitiveMesh::Cylinder, Color::Hex(0xffd6a5), {0, 0.03f, 4.6f},
          {5.4f, 0.03f, 2.4f});
}

UIImage& Pill(const char* name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
              Color colour) {
    UIImage& pill = Shape(name, parent, anchor, pos, size, SpriteShape::RoundedRectangle, colour);
    pill.cornerRadius = size.y / 2;
    return pill;
}

/// The game's name, popping in when the punches are over.
GameObject& Logo(Transform& canvas) {
    UIImage& plate = Pill("Logo", canvas, {0.5f, 1}, {0, -190}, {480, 150}, kCard);
    plate.raycastTarget = false;
    Transform& p = plate.GetTransform();
    Shape("Fist", p, {0, 0.5f}, {70, 0}, {86, 86}, SpriteShape::Fist, kGold).raycastTarget = false;
    Text& name = Label("Name", p, {0.5f, 0.5f}, {44, 16}, {370, 70}, "KNOCKABOUT", 52);
    name.color = kGold;
    name.wrap = false;
    name.outlineWidth = 4;
    name.outlineColor = kInk;
    Label("Tagline", p, {0.5f, 0.5f}, {44, -40}, {370, 36}, "一拳一个!", 28);
    PopIn(plate.GetGameObject(), 0.2f, 0.45f);
    plate.GetGameObject().SetActive(false);
    return plate.GetGameObject();
}

/// The loading bar under its label, in one group the age panel can hide.
UIImage& LoadingBar(Transform& canvas) {
    Transform& group = Group("Loading", canvas).GetTransform();
    Label("Text", group, {0.5f, 0}, {0, 168}, {300, 44}, "加载中…", 30);
    UIImage& track = Pill("LoadingTrack", group, {0.5f, 0}, {0, 118}, {400, 30}, kCard);
    track.raycastTarget = false;
    UIImage& fill =
        Pill("LoadingBar", track.GetTransform(), {0.5f, 0.5f}, {0, 0}, {388, 20}, kGold);
    fill.raycastTarget = false;
    fill.type = ImageType::Filled;
    fill.fillAmount = 0;
    return fill;
}

struct AgeGroupLook {
    const char* text;
    Color colour;
};
constexpr std::array<AgeGroupLook, 4> kAgeGroups{{{"<13", Color::Hex(0x7bc950)},
                                                  {"13-16", Color::Hex(0x4fa3d9)},
                                                  {"16-18", Color::Hex(0xff8c42)},
                                                  {">18", Color::Hex(0xe56b6f)}}};

/// The first run's question: the age group on a slider with a picture per
/// group, the privacy-policy tick and the continue button. It opens with
/// the tick clear and the button off, so the player has to tick first.
void AgePanel(Transform& canvas, Splash& splash) {
    UIImage& dim = Cover("AgePanel", canvas, Color(0, 0, 0, 0.55f));
    // The card is taller than the gap between the logo and the loading bar.
    auto& clear = dim.GetGameObject().AddComponent<HideWhileShown>();
    if (splash.Logo) clear.hidden.emplace_back(splash.Logo.Get());
    if (Transform* loading = canvas.Find("Frame/Loading"))
        clear.hidden.emplace_back(&loading->GetGameObject());
    UIImage& card = Shape("Card", Frame("Frame", dim.GetTransform()).GetTransform(), {0.5f, 0.5f},
                          {0, 0}, {470, 640}, SpriteShape::RoundedRectangle, kCard);
    card.cornerRadius = 34;
    PopIn(card.GetGameObject(), 0.6f, 0.35f);
    Transform& c = card.GetTransform();
    Label("Title", c, {0.5f, 1}, {0, -60}, {420, 60}, "你多大了?", 44);

    for (std::size_t i = 0; i < kAgeGroups.size(); ++i) {
        UIImage& picture = Shape("AgeImage", c, {0.5f, 1}, {0, -210}, {190, 190},
                                 SpriteShape::Circle, kAgeGroups[i].colour);
        picture.raycastTarget = false;
        Label("Group", picture.GetTransform(), {0.5f, 0.5f}, {0, 0}, {190, 90}, kAgeGroups[i].text,
              54);
        auto& pop = picture.GetGameObject().AddComponent<UIAnimator>();
        pop.isImage = false;
        pop.ScaleXY = true;
        pop.PopingEffect = true;
        pop.StartScale = 1;
        pop.EndScale = 1.12f;
        pop.ScaleEase = Ease::OutQuad;
        pop.ScaleTime = 0.3f;
        picture.GetGameObject().SetActive(i == 0);
        splash.AgeImage.emplace_back(&picture.GetGameObject());
    }

    // A track, a fill up to the value and a round handle; values 0 to 3.
    UIImage& track =
        Pill("AgeSlider", c, {0.5f, 0.5f}, {0, -30}, {360, 18}, Color(0.1f, 0.12f, 0.2f, 0.6f));
    Slider& slider = track.GetGameObject().AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 3;
    slider.wholeNumbers = true;
    UIImage& fill = Pill("Fill", track.GetTransform(), {0, 0.5f}, {0, 0}, {0, 18}, kGold);
    fill.raycastTarget = false;
    RectTransform& fillRect = *fill.GetGameObject().GetComponent<RectTransform>();
    fillRect.pivot = {0, 0.5f};
    slider.fillRect = &fillRect;
    UIImage& handle = Shape("Handle", track.GetTransform(), {0, 0.5f}, {0, 0}, {52, 52},
                            SpriteShape::Circle, Color::White());
    handle.raycastTarget = false;
    slider.handleRect = handle.GetGameObject().GetComponent<RectTransform>();
    slider.UpdateVisuals();
    UiCall changed;
    changed.target = &splash;
    changed.method = "OnSliderChange";
    slider.onValueChanged.push_back(changed);
    splash.AgeSlider = &slider;
    for (std::size_t i = 0; i < kAgeGroups.size(); ++i) {
        const float x = -180 + 120 * static_cast<float>(i);
        Label("Step", c, {0.5f, 0.5f}, {x, -76}, {110, 36}, kAgeGroups[i].text, 24);
    }

    UIImage& box = Shape("TickBox", c, {0.5f, 0}, {-188, 190}, {50, 50},
                         SpriteShape::RoundedRectangle, Color::White());
    box.cornerRadius = 10;
    CallOnClick(box.GetGameObject(), splash, "TickBtn");
    UIImage& tick = Shape("Tick", box.GetTransform(), {0.5f, 0.5f}, {0, 0}, {40, 40},
                          SpriteShape::Check, Color::Hex(0x2a9d4b));
    tick.raycastTarget = false;
    tick.GetGameObject().SetActive(false);
    splash.tickImage = &tick.GetGameObject();
    Text& agree = Label("Agree", c, {0.5f, 0}, {-50, 190}, {200, 44}, "我已阅读并同意", 26);
    agree.wrap = false;
    agree.alignment = TextAnchor::MiddleLeft;
    // The link: a touch target behind its text.
    UIImage& link = Shape("PrivacyPolicy", c, {0.5f, 0}, {120, 190}, {130, 50},
                          SpriteShape::Rectangle, Color(1, 1, 1, 0));
    Text& linkText =
        Label("Text", link.GetTransform(), {0.5f, 0.5f}, {0, 0}, {130, 44}, "隐私政策", 26);
    linkText.color = kGold;
    Shape("Underline", link.GetTransform(), {0.5f, 0.5f}, {0, -18}, {104, 3},
          SpriteShape::Rectangle, kGold)
        .raycastTarget = false;
    CallOnClick(link.GetGameObject(), splash, "PrivacyPolicyPress");

    UIImage& conti = Pill("ContiBtn", c, {0.5f, 0}, {0, 84}, {260, 84}, Color::Hex(0x7bc950));
    Label("Text", conti.GetTransform(), {0.5f, 0.5f}, {0, 0}, {260, 84}, "继续", 40);
    Button& button = CallOnClick(conti.GetGameObject(), splash, "AgeComfirmPress");
    button.interactable = false;
    splash.ContiBtn = &button;

    dim.GetGameObject().SetActive(false);
    splash.AgePanel = &dim.GetGameObject();
}

void Build(Scene&) {
    if (!LoadGameTemplates() || !Prefabs::Get("SplashEnemy")) {
        Log::Error("scene", "Splash: the game's templates did not load; going straight to play");
        SceneManager::LoadSceneAsync("GamePlay");
        return;
    }
    // Player data first: the punch controller reads the stored punch type.
    EnsureRunWideObjects();
    Camera& camera = BuildCameraAndLight();
    StageSet();

    SoundManager& sounds = *Instantiate(*Prefabs::Get("SoundManager")).GetComponent<SoundManager>();
    sounds.isSplash = true;

    GameObject& player = Instantiate(*Prefabs::Get("Player"));
    PunchManager& punches = *player.GetComponent<PunchManager>();
    punches.isSplash = true;
    punches.mainCamera = &camera;
    punches._SoundManager = &sounds;
    for (ArmScript* fist : player.GetComponentsInChildren<ArmScript>(true))
        fist->_SoundManager = &sounds;

    GameObject& splashObject = GameObject::Create("Splash");
    Splash& splash = splashObject.AddComponent<Splash>();
    splash._PunchManager = &punches;
    splash._SoundManager = &sounds;
    splash.PunchPos = punches.punchPosition;
    splash.ArmVibratorTween = punches.ArmVibratorTween;
    const Vector3 shoulder =
        punches.aramParent ? punches.aramParent->Position() : player.GetTransform().Position();
    for (std::size_t i = 0; i < kEnemyX.size(); ++i) {
        const float dx = kEnemyX[i] - shoulder.x, dy = kChestHeight - shoulder.y;
        const float dz = std::sqrt(kReach * kReach - dx * dx - dy * dy);
        const Vector3 chest{kEnemyX[i], kChestHeight, shoulder.z + dz};
        GameObject& enemy = Instantiate(*Prefabs::Get("SplashEnemy"));
        enemy.SetName("SplashEnemy " + std::to_string(i + 1));
        enemy.GetTransform().SetPosition({chest.x, 0, chest.z});
        // Each turned a little toward the camera's middle.
        enemy.GetTransform().SetEulerAngles({0, 180 - 12 * (static_cast<float>(i) - 1), 0});
        GameObject& aim =
            GameObject::Create("Pos " + std::to_string(i + 1), splashObject.GetTransform());
        aim.GetTransform().SetPosition(shoulder + (chest - shoulder) * (1 + kReachPast));
        splash.Pos.emplace_back(&aim.GetTransform());
    }

    Transform& canvas = NewCanvas("SplashCanvas");
    Transform& frame = Frame("Frame", canvas).GetTransform();
    splash.Logo = &Logo(frame);
    splash.loadingBar = &LoadingBar(frame);
    AgePanel(canvas, splash);
}

} // namespace

void RegisterSplashScene() {
    SceneManager::Register(kSplashSceneName, Build);
}

} // namespace ka
