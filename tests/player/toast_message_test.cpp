/*
 * Shows toasts from the real prefab file and checks their text, place and lifetime. ShowMessage
 * puts a copy of the template into the active scene, and the helpers find such copies by name and
 * walk down their children to the box and the text. Run moves the clock in 60 Hz frames, and
 * checks sit just before and just after the moment a toast should go.
 */
#include "player/toast_message.h"

#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/ui.h"
#include "runtime/assets_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

class ToastTest : public ::testing::Test {
protected:
    Engine engine;

    void SetUp() override {
        // At the size the canvas is authored in, one canvas unit is one pixel, so screen
        // rectangles can be compared with canvas positions directly.
        Screen::SetSize(540, 960);
        // Loaded afresh for each test, since the last one replaces this template with a broken
        // one.
        const PrefabResult loaded =
            Prefabs::LoadFile(AssetsDirectory() / "prefabs" / "toast_message.json");
        ASSERT_TRUE(loaded) << loaded.error;
    }
    void Run(float seconds) {
        // The margin keeps rounding in the summed steps from adding a frame: 0.5 s should give 30
        // steps.
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60)
            engine.Step(1.0f / 60);
    }
    /// The live copies, oldest first.
    static std::vector<GameObject*> Copies() {
        std::vector<GameObject*> out;
        // Fetch the list again after each Run; a pointer kept from before may belong to a toast
        // that has since gone.
        for (const auto& go : SceneManager::ActiveScene().Objects())
            if (go->Name() == "ToastMessagePrefab(Clone)" && go->ActiveInHierarchy())
                out.push_back(go.get());
        return out;
    }
    static RectTransform& Box(GameObject* copy) {
        return *copy->GetTransform().GetChild(0)->GetGameObject().GetComponent<RectTransform>();
    }
    static std::string TextOf(GameObject* copy) {
        // The text sits three levels below the copy: box, holder, then the text object. A change
        // to the prefab's nesting breaks this path.
        Transform& holder = *copy->GetTransform().GetChild(0)->GetChild(0);
        return holder.GetChild(0)->GetGameObject().GetComponent<Text>()->text;
    }
};

TEST_F(ToastTest, ADefaultToastShowsAboveTheBottomCentreForOneSecond) {
    ToastMessage::ShowMessage("No Ad Availble!");
    Run(0.5f);
    ASSERT_EQ(Copies().size(), 1u);
    GameObject* toast = Copies()[0];
    EXPECT_EQ(TextOf(toast), "No Ad Availble!");
    RectTransform& box = Box(toast);
    EXPECT_EQ(box.anchorMin, Vector2(0.5f, 0));
    EXPECT_EQ(box.anchorMax, Vector2(0.5f, 0));
    EXPECT_EQ(box.anchoredPosition, Vector2(0.5f, 100));
    // On screen by itself: a root canvas of its own lays it out, above the
    // bottom row the screens' own controls hold (150 units).
    const Rect on = box.ScreenRect();
    // Half of 540 plus the offset of 0.5 gives 270.5. Vertically, the offset of 100 is counted
    // from the top of the 150-unit row, which gives 250.
    EXPECT_NEAR(on.Center().x, 270.5f, 1);
    EXPECT_NEAR(on.Center().y, 150 + 100, 1);
    // 0.95 s in all, so the toast still shows; the next 0.1 s takes it past its one second.
    Run(0.45f);
    EXPECT_EQ(Copies().size(), 1u);
    Run(0.1f);
    EXPECT_TRUE(Copies().empty());
}

TEST_F(ToastTest, TwoToastsShowTogetherAtOnePlaceAndEachGoesAfterItsOwnTime) {
    ToastMessage::ShowMessage("first", 1.0f);
    Run(0.5f);
    // Starts at 0.5 s and lasts 2 s, so it should go at 2.5 s.
    ToastMessage::ShowMessage("second", 2.0f);
    Run(0.1f);
    std::vector<GameObject*> shown = Copies();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(TextOf(shown[0]), "first") << "each copy keeps the text it was made with";
    EXPECT_EQ(TextOf(shown[1]), "second");
    const Vector2 first = Box(shown[0]).ScreenRect().Center();
    const Vector2 second = Box(shown[1]).ScreenRect().Center();
    // Equal centres show that a second toast is neither stacked on nor shifted by the first.
    EXPECT_NEAR(first.x, second.x, 0.01f);
    EXPECT_NEAR(first.y, second.y, 0.01f);
    Run(0.5f); // 1.1 s: the first has gone
    shown = Copies();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(TextOf(shown[0]), "second");
    Run(1.3f); // 2.4 s: still 0.1 s to go
    EXPECT_EQ(Copies().size(), 1u);
    Run(0.2f);
    EXPECT_TRUE(Copies().empty());
}

TEST_F(ToastTest, PositionAndDurationByName) {
    struct Case {
        ToastMessage::Position position;
        ToastMessage::Time time;
        Vector2 anchor, at;
        float seconds;
    };
    const Case kCases[] = {
        {ToastMessage::Position::top, ToastMessage::Time::threeSecond, {0.5f, 1}, {0.5f, -100}, 3},
        {ToastMessage::Position::bottom, ToastMessage::Time::twoSecond, {0.5f, 0}, {0.5f, 100}, 2},
        {ToastMessage::Position::top, ToastMessage::Time::oneSecond, {0.5f, 1}, {0.5f, -100}, 1},
        // Any other duration value lasts three seconds.
        {ToastMessage::Position::top,
         static_cast<ToastMessage::Time>(7),
         {0.5f, 1},
         {0.5f, -100},
         3},
    };
    for (const Case& c : kCases) {
        const float seconds = c.seconds;
        ToastMessage::ShowMessage("hello", c.position, c.time);
        Run(0.1f);
        ASSERT_EQ(Copies().size(), 1u) << seconds;
        RectTransform& box = Box(Copies()[0]);
        EXPECT_EQ(box.anchorMin, c.anchor) << seconds;
        EXPECT_EQ(box.anchorMax, c.anchor) << seconds;
        EXPECT_EQ(box.anchoredPosition, c.at) << seconds;
        // For a 3 s toast the checks fall at 0.1, 2.9 and 3.1 s. The last one also leaves the
        // scene empty, so the next case again finds exactly one copy.
        Run(seconds - 0.2f);
        EXPECT_EQ(Copies().size(), 1u) << seconds;
        Run(0.2f);
        EXPECT_TRUE(Copies().empty()) << seconds;
    }
}

TEST_F(ToastTest, WithoutItsTemplateNothingShows) {
    // The file as a broken edit left it: loading it again replaces the template.
    ASSERT_TRUE(Prefabs::LoadText(R"({"name": "ToastMessagePrefab"})",
                                  (AssetsDirectory() / "prefabs" / "toast_message.json").string()));
    ToastMessage::ShowMessage("lost");
    Run(0.1f);
    // Copies goes by name and active state, so even a bare copy with no box or text would be found
    // here.
    EXPECT_TRUE(Copies().empty());
}

} // namespace
} // namespace ka
