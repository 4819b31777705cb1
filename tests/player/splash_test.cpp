#include "player/splash.h"

#include "ads/orchestration/remote_values.h"
#include "gameplay/punch_manager.h"
#include "level/sound_manager.h"
#include "platform/browser.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "platform/tween_animation.h"
#include "platform/ui.h"
#include "progress/data_manager.h"
#include "progress/fetch_user_levels.h"
#include "runtime/animation/animator_system.h"
#include "runtime/assets_directory.h"
#include "runtime/audio/audio_system.h"
#include "runtime/tween/tween_system.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;
// Events land on whole frames, so a moment may be off by up to a frame and a half, 0.025 s.
constexpr float kTolerance = 1.5f * kFrame;

/// Passes every call on to the store beneath and notes the game times at
/// which "VeryFirstTime" is read: only the app-open step reads it, so that
/// is when the splash decides between the age panel and the advert.
class ReadWatch final : public PrefStore {
public:
    explicit ReadWatch(std::shared_ptr<PrefStore> inner) : m_innerShare(std::move(inner)) {}
    std::vector<float> veryFirstTimeReads;

    int32_t GetInt(std::string_view key, int32_t fallback) const override {
        // The read is noted from a const method, hence the cast. Unscaled time keeps the moment
        // right even when the time scale is 0.
        if (key == "VeryFirstTime")
            const_cast<ReadWatch*>(this)->veryFirstTimeReads.push_back(Time::UnscaledTime());
        return m_inner.GetInt(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback) const override {
        return m_inner.GetFloat(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return m_inner.GetString(key, fallback);
    }
    void SetInt(std::string_view key, int32_t value) override { m_inner.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { m_inner.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        m_inner.SetString(key, value);
    }
    // Not noted in the list, so a test can ask whether "VeryFirstTime" exists without changing the
    // count of reads.
    bool HasKey(std::string_view key) const override { return m_inner.HasKey(key); }
    void DeleteKey(std::string_view key) override { m_inner.DeleteKey(key); }
    void DeleteAll() override { m_inner.DeleteAll(); }
    bool Save() override { return m_inner.Save(); }
    std::vector<PrefEntry> List() const override { return m_inner.List(); }

private:
    std::shared_ptr<PrefStore> m_innerShare;
    // Bound from the member above, which must stay declared first: members are initialised in
    // order of declaration.
    PrefStore& m_inner = *m_innerShare;
};

struct RecordingOpener final : UrlOpener {
    std::vector<std::string> opened;
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
};

/// The splash as its scene wires it: the real player rig and sound player,
/// three aim points, the logo and the age panel, on a stepped clock. The
/// gameplay scene is a stand-in that notes when it is built.
class SplashTest : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;
    // Wraps the store owned by the fixture above, so it has to be declared after it.
    std::shared_ptr<ReadWatch> watch = std::make_shared<ReadWatch>(prefs.Shared());
    Splash* splash = nullptr;
    PunchManager* punches = nullptr;
    std::optional<float> loadedAt; // unscaled seconds
    // 0 means that no frame has run yet; RunTo fills it in after the first step.
    float startedAt = 0;

    void SetUp() override {
        Services().Set<PrefStore>(watch);
        // Build dereferences the "SoundManager" and "Player" prefabs without a check, so a failed
        // load must end the test here.
        ASSERT_EQ(Prefabs::LoadDirectory(AssetsDirectory() / "prefabs"),
                  std::vector<std::string>{});
        SceneManager::Register("GamePlay", [this](Scene&) { loadedAt = Time::UnscaledTime(); });
        // A distinct punch type, which the timeline test expects to see in all three throws.
        PlayerPrefs::SetInt("CurrentPunch", 3);
    }

    // Kept apart from SetUp so that a test can store preferences, such as "VeryFirstTime", before
    // the splash objects exist. It steps no frame itself.
    void Build() {
        GameObject& data = GameObject::Create("DataManager");
        data.AddComponent<FetchUserLevels>();
        data.AddComponent<DataManager>()._FetchUserLevels = data.GetComponent<FetchUserLevels>();
        GameObject::Create("RemoteValues").AddComponent<RemoteValues>();
        SoundManager& sounds =
            *Instantiate(*Prefabs::Get("SoundManager")).GetComponent<SoundManager>();
        sounds.isSplash = true;
        GameObject& player = Instantiate(*Prefabs::Get("Player"));
        punches = player.GetComponent<PunchManager>();
        punches->isSplash = true;
        punches->_SoundManager = &sounds;

        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        Transform& c = canvas.GetTransform();
        auto widget = [&](const char* name, Transform& parent) -> GameObject& {
            GameObject& go = GameObject::Create(name, parent);
            go.AddComponent<RectTransform>();
            return go;
        };
        GameObject& splashObject = GameObject::Create("Splash");
        splash = &splashObject.AddComponent<Splash>();
        splash->_PunchManager = punches;
        splash->_SoundManager = &sounds;
        // The splash and the punch manager share this transform, so a test can see a new aim as a
        // change of its position.
        splash->PunchPos = punches->punchPosition;
        splash->ArmVibratorTween = punches->ArmVibratorTween;
        for (int i = 0; i < 3; ++i) {
            GameObject& aim = GameObject::Create("Pos" + std::to_string(i));
            // The points lie at x = -2, 0 and 2. They must differ, because the timeline test
            // recognises a new aim by the position having changed.
            aim.GetTransform().SetPosition({-2.0f + 2.0f * static_cast<float>(i), 1.2f, 5});
            splash->Pos.emplace_back(&aim.GetTransform());
        }
        UIImage& bar = widget("LoadingBar", c).AddComponent<UIImage>();
        bar.type = ImageType::Filled;
        bar.fillAmount = 0;
        splash->loadingBar = &bar;
        GameObject& logo = widget("Logo", c);
        logo.SetActive(false);
        splash->Logo = &logo;

        GameObject& panel = widget("AgePanel", c);
        panel.SetActive(false);
        splash->AgePanel = &panel;
        Button& conti = widget("ContinueButton", panel.GetTransform()).AddComponent<Button>();
        conti.interactable = false;
        UiCall confirm;
        confirm.target = splash;
        // The method is found by this string, so it has to match the method's spelling exactly.
        confirm.method = "AgeComfirmPress";
        conti.onClick.push_back(confirm);
        splash->ContiBtn = &conti;
        GameObject& tick = widget("Tick", panel.GetTransform());
        tick.SetActive(false);
        splash->tickImage = &tick;
        // Four pictures for the four whole slider values 0 to 3, with the one for the starting
        // value 0 shown.
        for (int i = 0; i < 4; ++i) {
            GameObject& picture = widget(("Age" + std::to_string(i)).c_str(), panel.GetTransform());
            picture.SetActive(i == 0);
            splash->AgeImage.emplace_back(&picture);
        }
        Slider& slider = widget("AgeSlider", panel.GetTransform()).AddComponent<Slider>();
        slider.maxValue = 3;
        slider.wholeNumbers = true;
        UiCall changed;
        changed.target = splash;
        changed.method = "OnSliderChange";
        slider.onValueChanged.push_back(changed);
        splash->AgeSlider = &slider;
    }

    /// Steps frames until `until` unscaled seconds after the splash started
    /// (in its first frame), calling `each` after every frame, and stops
    /// early when the gameplay scene has replaced the splash.
    void RunTo(float until, const std::function<void()>& each = {}) {
        // The limit counts from the splash's start, not from this call: RunTo(3.4) followed by
        // RunTo(3.6) adds 0.2 s. The small margin keeps rounding in the summed frame times from
        // adding an extra frame.
        while (!loadedAt && (startedAt == 0 || Since() < until - 1e-4f)) {
            engine.Step(kFrame);
            if (startedAt == 0) startedAt = Time::UnscaledTime();
            // Skipped once the gameplay scene has loaded, because the callbacks read splash
            // objects that the load has replaced.
            if (!loadedAt && each) each();
        }
    }
    float Since() const { return Time::UnscaledTime() - startedAt; }
    // The list of played sounds grows over the test, so callers compare two counts rather than
    // expect a total.
    static int Clicks() {
        int n = 0;
        for (const PlayedSound& s : AudioSystem::Get().Played())
            n += s.clip == "click";
        return n;
    }
};

TEST_F(SplashTest, ALaterRunPunchesThreeTimesShowsTheLogoAsksForTheAdvertAndLoadsTheGame) {
    // Marks the first run as past, so the splash goes to the advert and no age panel stops the
    // clock.
    PlayerPrefs::SetInt("VeryFirstTime", 1);
    Build();
    std::vector<float> aims, throws;
    std::vector<int> thrownTypes;
    std::optional<float> logoAt;
    bool wobbling = true;
    // Starting values for spotting changes: an aim or a throw is recorded in the frame where its
    // position first differs from the last one seen.
    Vector3 aim = splash->PunchPos->Position(), thrown = punches->PunchTarget();
    float fillAtHalf = -1;
    RunTo(6, [&] {
        if (splash->PunchPos->Position() != aim) {
            aim = splash->PunchPos->Position();
            aims.push_back(Since());
        }
        if (punches->PunchTarget() != thrown) {
            thrown = punches->PunchTarget();
            throws.push_back(Since());
            thrownTypes.push_back(punches->CurrentPunchNo);
        }
        if (!logoAt && splash->Logo->ActiveSelf()) {
            logoAt = Since();
            // Read in the very frame the logo appears, so an arm that stopped later would fail the
            // test.
            wobbling = punches->ArmVibratorTween->IsPlaying();
        }
        // Sampled once, at half of the 3.5 s fill, where the bar should stand near 0.5; -1 marks
        // it as not yet taken.
        if (fillAtHalf < 0 && Since() >= 1.75f) fillAtHalf = splash->loadingBar->fillAmount;
    });
    ASSERT_EQ(aims.size(), 3u);
    ASSERT_EQ(throws.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Aims are expected at 1.0, 1.5 and 2.0 s, and each throw 0.2 s after its aim, so at 1.2,
        // 1.7 and 2.2 s.
        EXPECT_NEAR(aims[i], 1.0f + 0.5f * static_cast<float>(i), kTolerance) << i;
        EXPECT_NEAR(throws[i], aims[i] + 0.2f, kTolerance) << i;
    }
    EXPECT_EQ(thrownTypes, std::vector<int>(3, 3)) << "the stored punch type is thrown";
    ASSERT_TRUE(logoAt);
    EXPECT_NEAR(*logoAt, 2.5f, kTolerance);
    EXPECT_FALSE(wobbling) << "the arm stops wobbling with the logo";
    EXPECT_NEAR(fillAtHalf, 0.5f, 0.02f);
    ASSERT_EQ(watch->veryFirstTimeReads.size(), 1u);
    // The watch notes absolute times, so the start is subtracted before comparing with 4 s.
    EXPECT_NEAR(watch->veryFirstTimeReads[0] - startedAt, 4.0f, kTolerance);
    ASSERT_TRUE(loadedAt);
    EXPECT_NEAR(*loadedAt - startedAt, 4.6f, 2 * kTolerance);
}

TEST_F(SplashTest, TheLoadingBarFillsForThreeAndAHalfSecondsAndStopsJustShortOfFull) {
    PlayerPrefs::SetInt("VeryFirstTime", 1);
    Build();
    float last = 0;
    bool rising = true;
    RunTo(3.4f, [&] {
        rising = rising && splash->loadingBar->fillAmount >= last;
        last = splash->loadingBar->fillAmount;
    });
    EXPECT_TRUE(rising);
    EXPECT_GT(last, 0.95f);
    // 3.4 s and 3.6 s lie on either side of the end of the fill at 3.5 s.
    RunTo(3.6f);
    const float final = splash->loadingBar->fillAmount;
    EXPECT_LT(final, 1);
    EXPECT_GT(final, 0.98f);
    // Stays short of the load at about 4.6 s, after which the bar could no longer be read.
    RunTo(4.4f);
    // An exact comparison is right here: a single further write would be likely to change the
    // value.
    EXPECT_EQ(splash->loadingBar->fillAmount, final) << "the routine has ended";
}

TEST_F(SplashTest, TheFirstRunFreezesUnderTheAgePanelAndLoadsAboutHalfASecondAfterConfirming) {
    Build();
    // 3.95 s and 4.05 s enclose the decision at 4 s, so the panel must appear between the two
    // checks.
    RunTo(3.95f);
    EXPECT_FALSE(splash->AgePanel->ActiveSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("VeryFirstTime"));
    RunTo(4.05f);
    EXPECT_TRUE(splash->AgePanel->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0);
    // Read from the store beneath the watch, so this check does not add to the single read
    // expected at the end.
    EXPECT_EQ(prefs.Store().GetInt("VeryFirstTime", 0), 1) << "stored as the panel shows";
    const float fill = splash->loadingBar->fillAmount;

    // RunTo counts unscaled time and so still ends, although the scaled clock stands at 0.
    RunTo(12); // the player takes their time
    EXPECT_FALSE(loadedAt) << "the scaled wait stands still";
    EXPECT_EQ(splash->loadingBar->fillAmount, fill);

    // The continue button starts disabled and the tick enables it, so the tick has to come before
    // the press.
    splash->TickBtn();
    splash->ContiBtn->Press();
    const float confirmedAt = Since();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(splash->AgePanel->ActiveSelf());
    RunTo(14);
    ASSERT_TRUE(loadedAt);
    // The wait before loading is the same 0.6 s as in a later run, from 4.0 to 4.6 s, but here it
    // passes only after the confirmation restores the time scale.
    EXPECT_NEAR(*loadedAt - startedAt - confirmedAt, 0.6f, 2 * kTolerance);
    EXPECT_EQ(watch->veryFirstTimeReads.size(), 1u);
}

TEST_F(SplashTest, ThePanelOnceReachedNeverReturnsEvenIfTheAppClosedUnderIt) {
    Build();
    RunTo(4.05f);
    ASSERT_TRUE(splash->AgePanel->ActiveSelf());
    // The app is closed here; what the next run will read is on disk.
    std::string error;
    // A second store opened on the same directory sees what has reached the disk, not what the
    // running one holds in memory.
    auto nextRun = SqlitePrefStore::Open(prefs.DataDirectory(), error);
    ASSERT_TRUE(nextRun) << error;
    EXPECT_EQ(nextRun->GetInt("VeryFirstTime", 0), 1);
    // Panel and time scale are reset by hand, then the app-open step is called again to stand for
    // the next run.
    splash->AgePanel->SetActive(false);
    Time::SetTimeScale(1);
    splash->ShowAppOpen();
    EXPECT_FALSE(splash->AgePanel->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(SplashTest, TheContinueButtonFollowsTheTickFromTheFirstTap) {
    Build();
    RunTo(0.1f);
    const int clicks = Clicks();
    for (bool shown : {true, false, true}) {
        splash->TickBtn();
        EXPECT_EQ(splash->tickImage->ActiveSelf(), shown);
        EXPECT_EQ(splash->ContiBtn->interactable, shown);
    }
    RunTo(0.2f);
    EXPECT_EQ(Clicks() - clicks, 3);
    // A scene that opens with the tick shown and the button off: the first
    // tap clears the tick and keeps the button off.
    splash->ContiBtn->interactable = false;
    splash->TickBtn();
    EXPECT_FALSE(splash->tickImage->ActiveSelf());
    EXPECT_FALSE(splash->ContiBtn->interactable);
}

TEST_F(SplashTest, TheSliderPicksThePictureAndTheReportedAgeGroup) {
    struct Case {
        float value;
        const char* group;
    };
    constexpr Case kCases[] = {{0, "<13"}, {1, "13-16"}, {2, "16-18"}, {3, ">18"}};
    Build();
    RunTo(0.1f);
    for (const Case& c : kCases) {
        // Setting the value runs OnSliderChange through the call wired in Build, which swaps the
        // pictures.
        splash->AgeSlider->SetValue(c.value);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(splash->AgeImage[i]->ActiveSelf(), i == static_cast<int>(c.value)) << c.value;
        // Shown again for each case, so that the hidden panel checked below is the work of this
        // confirmation.
        splash->AgePanel->SetActive(true);
        splash->AgeComfirmPress();
        EXPECT_EQ(splash->AgeGroupView(), c.group);
        EXPECT_FALSE(splash->AgePanel->ActiveSelf());
    }
    // The slider value is truncated; anything past the table is the last group.
    EXPECT_EQ(Splash::AgeGroupFor(1.9f), "13-16");
    // Neither end is clamped to its nearest group: -1 gives the last group, not the first.
    EXPECT_EQ(Splash::AgeGroupFor(7), ">18");
    EXPECT_EQ(Splash::AgeGroupFor(-1), ">18");
}

TEST_F(SplashTest, ThePrivacyPolicyLinkOpensThePolicyPage) {
    auto opener = std::make_shared<RecordingOpener>();
    Services().Set<UrlOpener>(opener);
    Build();
    RunTo(0.1f);
    const int clicks = Clicks();
    ASSERT_TRUE(splash->CallMethod("PrivacyPolicyPress"));
    // Frames pass before the clicks are counted, so a sound started by the call has time to reach
    // the list.
    RunTo(0.2f);
    EXPECT_EQ(opener->opened, std::vector<std::string>{std::string(AppLinks::kPrivacyPolicyUrl)});
    EXPECT_EQ(Clicks() - clicks, 1);
}

} // namespace
} // namespace ka
