// Every screen of the game on the phone shapes it is played on, with a
// banner at the bottom and at the top: no control the player can tap meets
// the banner's strip or leaves the notch's safe area. KA_KEEP_SCREENSHOTS
// keeps every picture (scripts/screens gathers them).

#include "ads/orchestration/ad_break_panel_handler.h"
#include "ads/orchestration/interstitial_ad_handler.h"
#include "ads/orchestration/net_checker_user.h"
#include "gameplay/punch_manager.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/ui.h"
#include "player/rate_us_controller.h"
#include "player/splash.h"
#include "player/toast_message.h"
#include "runtime/render/png_file.h"
#include "scenes/ad_layer.h"
#include "scenes/gameplay_scene.h"
#include "scenes/splash_scene.h"
#include "scenes/ui/ad_panels.h"
#include "scenes/ui/level_complete_pop.h"
#include "scenes/ui/turn_phone_screen.h"
#include "services/ad_sim_network.h"
#include "services/ads/ad_sim_overlay.h"
#include "services/consent/consent_dialog.h"
#include "support/fresh_prefs.h"
#include "support/offscreen_render.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <ostream>
#include <string>
#include <unistd.h>

namespace ka {
namespace {

struct PhoneCase {
    const char* name;
    int width, height;
    ScreenInsets insets;
};
// 16:9 with no notch, 19.5:9 with a notch and a home bar, 21:9 with a
// status bar, and a 4:3 tablet.
constexpr PhoneCase kPhones[] = {{"16x9", 540, 960, {}},
                                 {"19.5x9", 443, 960, {52, 37, 0, 0}},
                                 {"21x9", 411, 960, {26, 0, 0, 0}},
                                 {"4x3", 720, 960, {}}};

struct LayoutCase {
    PhoneCase phone;
    bool bannerOnTop;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.phone.name << (c.bannerOnTop ? " banner on top" : " banner at the bottom");
}

std::string CaseName(const testing::TestParamInfo<LayoutCase>& info) {
    std::string name = info.param.phone.name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name + (info.param.bannerOnTop ? "_top" : "_bottom");
}

class ScreenLayout : public test::OffscreenRender, public testing::WithParamInterface<LayoutCase> {
protected:
    ScreenLayout() : OffscreenRender("ka_screens_" + std::to_string(getpid())) {
        windowWidth = GetParam().phone.width;
        windowHeight = GetParam().phone.height;
    }

    void SetUp() override {
        OffscreenRender::SetUp();
        Screen::SetSafeAreaInsets(GetParam().phone.insets);
        system = &engine->AddSystem(std::make_unique<AdSimSystem>());
        overlay = &AdSimOverlay::Create(system->Stage());
        // An adaptive banner, as the game's document asks for.
        AdSimStage::Banner banner;
        banner.id = 1;
        banner.network = "AdMob";
        banner.format = "Banner";
        banner.widthDp = -1;
        banner.heightDp = 60;
        banner.anchor = {0.5f, GetParam().bannerOnTop ? 1.0f : 0.0f};
        system->Stage()->ShowBanner(banner);
    }

    /// Plays on in frames a tenth of a second apart: every frame is drawn on
    /// a software renderer at a phone's size, and the layouts only need the
    /// screens' timelines to have run.
    void Run(float seconds) {
        constexpr float kFrame = 0.1f;
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            engine->Step(std::min(kFrame, seconds - t));
    }

    /// The row the banner holds, across the whole screen, in pixels.
    Rect BannerRow() const {
        for (Button* b : FindObjectsOfType<Button>()) {
            if (b->GetGameObject().Name() != "Banner") continue;
            const Rect r = b->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
            if (r.XMax() - r.x < static_cast<float>(Screen::Width()) - 1) continue;
            return {0, r.y, static_cast<float>(Screen::Width()), r.height};
        }
        ADD_FAILURE() << "no banner on the screen";
        return {};
    }

    /// Every control the player can tap now, the adverts' own aside.
    std::vector<std::pair<std::string, Rect>> Controls() const {
        std::vector<std::pair<std::string, Rect>> controls;
        for (Button* b : FindObjectsOfType<Button>()) {
            GameObject& go = b->GetGameObject();
            if (!go.ActiveInHierarchy() || !b->Enabled()) continue;
            const RectTransform* rt = go.GetComponent<RectTransform>();
            if (!rt || rt->RootCanvas() == overlay->GetGameObject().GetComponent<Canvas>())
                continue;
            controls.emplace_back(go.Name(), rt->ScreenRect());
        }
        return controls;
    }

    /// The toast's box stays clear of the banner and takes no touch, so a tap
    /// on a card beneath it still reaches the card; on the level it also
    /// stands clear of every control (the list and the showcase have
    /// controls from top to bottom).
    void CheckToast(const std::string& screen, const std::string& message, bool clearOfControls) {
        const Rect row = BannerRow();
        int boxes = 0;
        for (Text* text : FindObjectsOfType<Text>()) {
            if (text->text != message) continue;
            ++boxes;
            const Transform* box = text->GetTransform().Parent()->Parent();
            const Rect r = box->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
            EXPECT_FALSE(Meets(r, row)) << screen << ": the toast stands clear of the banner";
            for (const Graphic* g : box->GetGameObject().GetComponentsInChildren<Graphic>(true))
                EXPECT_FALSE(g->raycastTarget)
                    << screen << ": the toast's " << g->GetGameObject().Name() << " takes touches";
            if (!clearOfControls) continue;
            for (const auto& [name, control] : Controls())
                EXPECT_FALSE(Meets(r, control)) << screen << ": the toast covers " << name;
        }
        EXPECT_EQ(boxes, 1) << screen;
    }

    static bool Meets(const Rect& a, const Rect& b) {
        return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
    }

    /// Where a box, sphere or cylinder primitive appears on the screen, in
    /// pixels: its unit shape's corners through the main camera.
    static Rect OnScreen(const Transform& t) {
        const Camera* camera = Camera::Main();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        const auto* mesh = t.GetGameObject().GetComponent<MeshRenderer>();
        const float tall = mesh && mesh->mesh == PrimitiveMesh::Cylinder ? 1.0f : 0.5f;
        for (const float x : {-0.5f, 0.5f})
            for (const float y : {-tall, tall})
                for (const float z : {-0.5f, 0.5f}) {
                    const Vector3 p = camera->WorldToScreenPoint(t.TransformPoint({x, y, z}));
                    x0 = std::min(x0, p.x);
                    x1 = std::max(x1, p.x);
                    y0 = std::min(y0, p.y);
                    y1 = std::max(y1, p.y);
                }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    /// Every control on the screen now (a greyed one too), the adverts' own aside: none
    /// meets the banner's row and each lies inside the safe area. Returns
    /// how many were checked, so a screen that did not open fails.
    int CheckControls(const std::string& screen) {
        const Rect row = BannerRow();
        const Rect safe = Screen::SafeArea();
        constexpr float kPixel = 1;
        int checked = 0;
        for (const auto& [name, r] : Controls()) {
            ++checked;
            EXPECT_FALSE(Meets(r, row))
                << screen << ": " << name << " at y " << r.y << ".." << r.YMax()
                << " meets the banner's row " << row.y << ".." << row.YMax();
            EXPECT_TRUE(r.x >= safe.x - kPixel && r.XMax() <= safe.XMax() + kPixel &&
                        r.y >= safe.y - kPixel && r.YMax() <= safe.YMax() + kPixel)
                << screen << ": " << name << " leaves the safe area";
        }
        return checked;
    }

    void Picture(const std::string& screen) {
        const std::string file = dir + "/" + screen + "-" + CaseName({GetParam(), 0}) + ".png";
        render->CaptureNextFrame(file);
        engine->Step(1.0f / 60);
        EXPECT_TRUE(render->LastCaptureWritten()) << file;
    }

    /// Opens the level's interface, past the showcase a run starts on.
    UIManager& OpenLevel() {
        RegisterGamePlayScene();
        SceneManager::LoadScene(kGamePlaySceneName);
        Run(0.8f);
        UIManager* ui = UIManager::Instance.Get();
        if (!ui) ADD_FAILURE() << "the gameplay scene did not load";
        return *ui;
    }

    /// Each punch type's arm comes in from the lower right with the thing
    /// that tells it apart (glove, web hand, gauntlet, wooden hand, bow)
    /// whole inside the picture, clear of the banner. The giant fist is
    /// meant to fill its corner.
    void CheckProp(const std::string& screen, int punch) {
        struct Prop {
            int punch;
            const char* path;
        };
        constexpr Prop kProps[] = {{0, "Boxer/Arm/Glove"},
                                   {1, "SpiderMan/Hand"},
                                   {2, "Ironman/Gauntlet"},
                                   {3, "Groot/Wood Hand"},
                                   {5, "Archery/Spine/RightArm/Bow/Bow Upper"},
                                   {5, "Archery/Spine/RightArm/Bow/Bow Lower"}};
        for (const Prop& prop : kProps) {
            if (prop.punch != punch) continue;
            const Transform* t = PunchManager::instance->GetTransform().Find(
                std::string("Arm Parent/Wobble/") + prop.path);
            ASSERT_NE(t, nullptr) << prop.path;
            const Rect r = OnScreen(*t);
            const Rect area = Screen::UiArea();
            EXPECT_TRUE(r.x >= area.x && r.XMax() <= area.XMax() && r.y >= area.y &&
                        r.YMax() <= area.YMax())
                << screen << ": " << prop.path << " at x " << r.x << ".." << r.XMax() << ", y "
                << r.y << ".." << r.YMax() << " leaves the picture's free area";
        }
    }

    AdSimSystem* system = nullptr;
    AdSimOverlay* overlay = nullptr;
};

TEST_P(ScreenLayout, ShowcaseAndHud) {
    test::FreshPrefs prefs;
    UIManager& ui = OpenLevel();
    ASSERT_TRUE(ui.PunchSelectionScreenNew->ActiveSelf()) << "a run opens on the showcase";
    Picture("showcase");
    EXPECT_GE(CheckControls("showcase"), 6) << "six punch buttons (no way back at a run's start)";
    // Between two of the showcase's throws, each type's arm aimed at the
    // show enemy, as it stands before a throw; nothing steps meanwhile.
    PunchManager& punches = *PunchManager::instance;
    for (int i = 0; i < 40 && (punches.IsPunching() || punches.IsPunchingReverse()); ++i)
        Run(0.1f);
    ASSERT_FALSE(punches.IsPunching() || punches.IsPunchingReverse());
    const int shown = punches.CurrentPunchNo;
    Transform& aim = *punches.aramParent;
    const Quaternion rest = aim.LocalRotation();
    for (int punch = 0; punch < 6; ++punch) {
        punches.SetCurrentPunch(punch);
        punches.SetPunchLookat();
        CheckProp("showcase", punch);
    }
    punches.SetCurrentPunch(shown);
    aim.SetLocalRotation(rest);

    ui.BackPunchSelectionNew();
    Run(0.6f);
    Picture("hud");
    EXPECT_GE(CheckControls("hud"), 2) << "the settings gear and the punch button";

    for (int punch = 0; punch < 6; ++punch) {
        PunchManager::instance->SetCurrentPunch(punch);
        Run(0.3f);
        const std::string screen = "punch-" + std::to_string(punch);
        Picture(screen);
        EXPECT_GE(CheckControls(screen), 2) << "the gear and the punch button";
        CheckProp(screen, punch);
    }

    // The win moment: nothing to tap, the pop stays clear of the banner.
    LevelCompletePop* pop = FindObjectsOfType<LevelCompletePop>().front();
    pop->shown->SetActive(true);
    Run(0.1f);
    Picture("win");
    EXPECT_FALSE(Meets(pop->banner->ScreenRect(), BannerRow()));
    EXPECT_GE(CheckControls("win"), 2) << "the gear and the punch button";
}

TEST_P(ScreenLayout, ListSettingsAndRating) {
    test::FreshPrefs prefs;
    UIManager& ui = OpenLevel();
    ui.BackPunchSelectionNew();
    Run(0.3f);

    ui.PunchSelection();
    Run(0.6f);
    Picture("list");
    EXPECT_GE(CheckControls("list"), 8) << "six cards, back and the showcase button";
    ui.BackPunchSelection();
    Run(0.3f);

    SoundManager::instance->SettingsBtn();
    Run(0.6f);
    Picture("settings");
    EXPECT_GE(CheckControls("settings"), 3) << "two switches and resume";
    SoundManager::instance->SettingsBack();
    Run(0.3f);

    ASSERT_TRUE(RateUsController::Instance);
    RateUsController::Instance->RateUs();
    Run(0.6f);
    Picture("rate-us");
    EXPECT_GE(CheckControls("rate-us"), 6) << "five stars and later";
}

TEST_P(ScreenLayout, NoInternetPanelAndToast) {
    test::FreshPrefs prefs;
    OpenLevel().BackPunchSelectionNew();
    EnsureAdLayer();
    ASSERT_TRUE(NetCheckerUser::Instance && NetCheckerUser::Instance->NoInternet);
    NetCheckerUser::Instance->NoInternet->SetActive(true);
    Run(0.4f);
    Picture("no-internet");
    EXPECT_GE(CheckControls("no-internet"), 1) << "retry";
    NetCheckerUser::Instance->NoInternet->SetActive(false);

    ToastMessage::ShowMessage("进度无法保存", 1.0f);
    Run(0.5f);
    Picture("toast");
    CheckToast("toast over the level", "进度无法保存", true);
    Run(0.6f);

    // The list and the showcase are where the video buttons say there is
    // no advert.
    UIManager& ui = *UIManager::Instance;
    ui.PunchSelection();
    Run(0.6f);
    ToastMessage::ShowMessage("No Ad Availble!");
    Run(0.4f);
    Picture("toast-list");
    CheckToast("toast over the list", "No Ad Availble!", false);
    Run(0.7f);
    ui.BackPunchSelection();
    ui.PunchSelectionNew();
    Run(0.6f);
    ToastMessage::ShowMessage("No Ad Availble!");
    Run(0.4f);
    Picture("toast-showcase");
    CheckToast("toast over the showcase", "No Ad Availble!", false);
}

TEST_P(ScreenLayout, AdvertsAndTheOrchestratorsPanels) {
    test::FreshPrefs prefs;
    OpenLevel().BackPunchSelectionNew();
    const AdPanels panels = EnsureAdPanels();
    ASSERT_TRUE(panels.interstitial && panels.adBreak);
    panels.interstitial->InterBreakPanel->SetActive(true);
    Run(0.3f);
    Picture("ad-loading");
    CheckControls("ad-loading");
    panels.interstitial->InterBreakPanel->SetActive(false);
    panels.adBreak->AdBreakPanel->SetActive(true);
    Run(0.3f);
    Picture("ad-break");
    CheckControls("ad-break");
    panels.adBreak->AdBreakPanel->SetActive(false);

    AdSimStage& stage = *system->Stage();
    struct Format {
        const char* name;
        const char* placement;
        float rewardCountdown;
    };
    constexpr Format kFormats[] = {{"Interstitial", "GameOverScreen_Interstitial", 0},
                                   {"Rewarded", "PunchSelectionScreen_Rewarded_Ad", 5},
                                   {"App Open", "GameResume_AppOpen", 0}};
    for (const Format& f : kFormats) {
        AdSimStage::FullScreen ad;
        ad.network = "AdMob";
        ad.format = f.name;
        ad.placement = f.placement;
        ad.closeDelay = 0.5f;
        ad.rewarded = f.rewardCountdown > 0;
        ad.rewardCountdown = f.rewardCountdown;
        ASSERT_TRUE(stage.Present(ad, Time::UnscaledTime()));
        Run(0.8f);
        Picture(std::string("advert-") + (f.rewardCountdown > 0 ? "rewarded" : f.placement));
        ASSERT_NE(overlay->CloseButton(), nullptr) << f.name;
        CheckControls(f.name);
        const Rect close =
            overlay->CloseButton()->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
        const Rect safe = Screen::SafeArea();
        EXPECT_TRUE(close.y >= safe.y && close.YMax() <= safe.YMax() + 1)
            << f.name << ": the close button keeps out of the notch";
        stage.Dismiss();
        Run(0.1f);
    }

    // A square banner in the middle of the screen, as the document places
    // them, covers no control; a collapsible banner opens over the level
    // until its X is tapped, and the interface keeps to the collapsed row.
    AdSimStage::Banner square;
    square.id = 2;
    square.network = "MAX";
    square.format = "Square Banner";
    square.widthDp = 300;
    square.heightDp = 250;
    square.anchor = {0.5f, 0.5f};
    stage.ShowBanner(square);
    Run(0.2f);
    Picture("advert-square-banner");
    for (Button* b : FindObjectsOfType<Button>()) {
        if (b->GetGameObject().Name() != "Banner") continue;
        const Rect r = b->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
        if (r.XMax() - r.x >= static_cast<float>(Screen::Width()) - 1) continue;
        for (const auto& [name, control] : Controls())
            EXPECT_FALSE(Meets(r, control)) << "the square banner covers " << name;
    }
    stage.RemoveBanner(2);
    AdSimStage::Banner collapsible;
    collapsible.id = 1;
    collapsible.network = "AdMob";
    collapsible.format = "Banner";
    collapsible.widthDp = -1;
    collapsible.heightDp = 60;
    collapsible.anchor = {0.5f, GetParam().bannerOnTop ? 1.0f : 0.0f};
    collapsible.expanded = true;
    collapsible.expandedUntil = 1e9;
    const Rect area = Screen::UiArea();
    stage.ShowBanner(collapsible);
    Run(0.2f);
    Picture("advert-collapsible");
    EXPECT_EQ(Screen::UiArea(), area) << "the interface does not jump for an expanded banner";
}

TEST_P(ScreenLayout, SplashAndAgePanel) {
    test::FreshPrefs prefs;
    RegisterSplashScene();
    SceneManager::LoadScene(kSplashSceneName);
    // The logo has popped up by 3 s.
    Run(3.0f);
    Picture("splash");
    Run(1.4f);
    ASSERT_EQ(FindObjectsOfType<Splash>().size(), 1u);
    Picture("age");
    EXPECT_GE(CheckControls("age"), 3) << "the tick, the privacy policy and continue";
}

TEST_P(ScreenLayout, ConsentFormAndItsOptions) {
    test::FreshPrefs prefs;
    bool answered = false;
    ConsentDialog& dialog = ConsentDialog::Open({1, 2, 3, 4, 7, 9, 10}, false,
                                                [&](std::vector<int>) { answered = true; });
    Run(0.3f);
    Picture("consent");
    EXPECT_EQ(CheckControls("consent"), 3) << "accept, decline and manage options";
    dialog.ManageOptions();
    Run(0.3f);
    Picture("consent-options");
    EXPECT_EQ(CheckControls("consent options"), 7 + 2) << "a switch per purpose, back and save";
    dialog.Decline();
    EXPECT_TRUE(answered);
}

class SidewaysScreen : public test::OffscreenRender {
protected:
    SidewaysScreen() : OffscreenRender("ka_screens_sideways_" + std::to_string(getpid())) {
        windowWidth = 960;
        windowHeight = 540;
    }
};

TEST_F(SidewaysScreen, APhoneHeldSidewaysIsAskedToTurnAndNothingBeneathTakesATap) {
    test::FreshPrefs prefs;
    TurnPhoneScreen& turn = TurnPhoneScreen::Build();
    RegisterGamePlayScene();
    SceneManager::LoadScene(kGamePlaySceneName);
    for (int i = 0; i < 30; ++i)
        engine->Step(1.0f / 60);
    ASSERT_TRUE(turn.cover->ActiveInHierarchy());
    const Rect r = turn.cover->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(r, Canvas::ScreenRect()) << "over the whole screen";
    const Image sideways = Capture("turn-phone.png");
    const uint8_t* middle = sideways.PixelFromBottom(480, 100);
    EXPECT_LT(std::abs(middle[2] - 0x80), 24) << "the turn screen's blue, not the game";

    Screen::SetSize(540, 960);
    engine->Step(1.0f / 60);
    EXPECT_FALSE(turn.cover->ActiveSelf()) << "upright again, the game shows";
}

std::vector<LayoutCase> AllCases() {
    std::vector<LayoutCase> cases;
    for (const PhoneCase& phone : kPhones)
        for (const bool top : {false, true})
            cases.push_back({phone, top});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenLayout, testing::ValuesIn(AllCases()), CaseName);

} // namespace
} // namespace ka
