/*
 * Exercises the UI from layout to clicks by stepping a real engine and checking what widgets
 * report. The fixture puts one canvas on a 540 by 960 screen, so a layout unit is a pixel until a
 * test changes the size. Input goes in through scripted touches, and frames must be stepped before
 * it shows in clicks, tints or slider values; layout, raycast and text checks read their results
 * directly. Clicks are recorded by one small component and the touches game code sees by another,
 * which lets a test compare the order of the two. Screen settings outlive a test, so whatever
 * changes them puts them back.
 */
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefab.h"
#include "platform/ui.h"
#include "runtime/input/input_system.h"
#include "runtime/ui/ui_font.h"
#include "runtime/ui/ui_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ka {
namespace {

// A target for calls written in data.
class ClickSink final : public Component {
    KA_COMPONENT(ClickSink)
public:
    // Each call is stored as text with its argument, so one comparison checks which methods ran,
    // in what order and with what values.
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Pick(int32_t n) { calls.push_back("Pick " + std::to_string(n)); }
    // The cast drops the fraction, so this log alone cannot tell 2 from 2.4; the slider test also
    // checks the floats themselves.
    void Age(float v) { calls.push_back("Age " + std::to_string(static_cast<int>(v))); }
    // Ties the names used in data to member functions. The method string of a UiCall has to match
    // one of these names, so renaming an entry means changing the tests and the prefab text that
    // use it.
    static void RegisterMethods(MethodTable<ClickSink>& t) {
        t.Add("Hit", &ClickSink::Hit).Add("Pick", &ClickSink::Pick).Add("Age", &ClickSink::Age);
    }
};
KA_REGISTER_COMPONENT(ClickSink)

// Game code reading the first touch, as the punch controller does.
class TouchProbe final : public Component {
    KA_COMPONENT(TouchProbe)
public:
    // Gets one entry for each touch that begins, so its length also tells how many presses the
    // game has seen.
    std::vector<bool> beganOverUi;
    // Optional and owned by the test. When set, it is shared with the button's listener so that
    // both write into one sequence.
    std::vector<std::string>* journal = nullptr;
    void Update() override {
        // GetTouch(0) needs a touch to exist, so frames without one end here.
        if (Input::TouchCount() == 0) return;
        Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Began)
            beganOverUi.push_back(EventSystem::IsPointerOverGameObject(t.fingerId));
        if (journal && t.phase == TouchPhase::Ended) journal->push_back("game sees release");
    }
};
KA_REGISTER_COMPONENT(TouchProbe)

class UiTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no object or canvas carries over
    // from one test to the next.
    Engine engine;
    GameObject* canvasObject = nullptr;

    void SetUp() override {
        // At this size the canvas scale is 1, which is what lets the tests write expected
        // rectangles and touch points in the same numbers as the layout.
        Screen::SetSize(540, 960);
        canvasObject = &GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
    }
    // The size is set through a static call and is not part of the fixture, so a test that resizes
    // the screen would otherwise leave its size behind.
    void TearDown() override { Screen::SetSize(540, 960); }

    // Both anchors are set to the same point, so sizeDelta is the widget's full size. The pivot is
    // left at its default, the centre: anchor {0.5, 0.5}, position {0, 0} and size {200, 100} give
    // x 170 to 370 and y 430 to 530. A test that wants a stretched or edge-pinned widget changes
    // the anchors or pivot afterwards.
    GameObject& Widget(const char* name, Transform& parent, Vector2 anchor, Vector2 pos,
                       Vector2 size) {
        GameObject& go = GameObject::Create(name, parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors(anchor);
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return go;
    }
    GameObject& Widget(const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
        return Widget(name, canvasObject->GetTransform(), anchor, pos, size);
    }
    UiSystem& Ui() { return *UiSystem::Find(); }
    // Down in one frame, up in the next, as the input system reports a tap.
    void Tap(Vector2 at) {
        // Two frames are needed, one for the press and one for the release; a click is only
        // complete after the second.
        ScriptedTouches::Tap(at);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }
};

TEST_F(UiTest, AnchoredWidgetsFollowTheWindowSize) {
    // A settings button pinned 20 units in from the top right corner, and a
    // bar stretched along the bottom edge.
    GameObject& gear = Widget("Gear", {1, 1}, {-20, -20}, {100, 100});
    gear.GetComponent<RectTransform>()->pivot = {1, 1};
    gear.AddComponent<UIImage>().sprite = SpriteShape::Gear;
    GameObject& bar = Widget("Bar", {0, 0}, {0, 0}, {0, 80});
    auto* barRect = bar.GetComponent<RectTransform>();
    // With the anchors apart, sizeDelta is added to the distance between them: the width is 0 plus
    // the whole 540 units, while the height stays at 80 because both anchors have y 0.
    barRect->anchorMax = {1, 0};
    barRect->pivot = {0.5f, 0};
    bar.AddComponent<UIImage>();

    struct Case {
        int w, h;
        Rect gear, bar;
    };
    // The second screen is twice the first, so every expected number doubles. For the gear, 540 -
    // 20 - 100 gives x 420, and 1080 - 40 - 200 gives 840.
    const Case cases[] = {
        {540, 960, {420, 840, 100, 100}, {0, 0, 540, 80}},
        {1080, 1920, {840, 1680, 200, 200}, {0, 0, 1080, 160}},
    };
    for (const Case& c : cases) {
        // No frame is stepped after the resize, so the rectangles and raycasts below have to
        // follow the new size at once.
        Screen::SetSize(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(gear.GetComponent<RectTransform>()->ScreenRect(), c.gear);
        EXPECT_EQ(barRect->ScreenRect(), c.bar);
        // The bar is probed one pixel inside its far top corner, (539, 79) on the small screen, so
        // a bar that failed to stretch would be missed.
        Vector2 inGear = c.gear.Center(), inBar{c.bar.XMax() - 1, c.bar.YMax() - 1};
        EXPECT_EQ(EventSystem::Raycast(inGear), gear.GetComponent<Graphic>());
        EXPECT_EQ(EventSystem::Raycast(inBar), bar.GetComponent<Graphic>());
        EXPECT_EQ(EventSystem::Raycast({c.gear.x - 2, c.gear.y - 2}), nullptr);
        EXPECT_EQ(EventSystem::Raycast({c.bar.x + 5, c.bar.YMax() + 2}), nullptr);
    }
}

TEST_F(UiTest, ScaleAndNestingCarryToChildren) {
    // A panel scaled to 2 about its centre carries its child with it, as a
    // pop tween on the panel should.
    GameObject& panel = Widget("Panel", {0.5f, 0.5f}, {0, 0}, {200, 100});
    GameObject& child = Widget("Child", panel.GetTransform(), {1, 1}, {0, 0}, {20, 20});
    panel.GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(panel.GetComponent<RectTransform>()->ScreenRect(), (Rect{70, 380, 400, 200}));
    // The scaled panel's top right corner is at (470, 580). The child is centred there and its 20
    // units become 40, so it starts 20 lower on each axis, at (450, 560).
    EXPECT_EQ(child.GetComponent<RectTransform>()->ScreenRect(), (Rect{450, 560, 40, 40}));
}

TEST_F(UiTest, ButtonClicksOnlyWhenInteractableAndReleasedOverIt) {
    GameObject& go = Widget("Button", {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto& image = go.AddComponent<UIImage>();
    auto& button = go.AddComponent<Button>();
    auto& sink = canvasObject->AddComponent<ClickSink>();
    // This call is the data form of a handler: a target, a method name and a fixed argument. The
    // listener added below is the code form, and a single click has to run both.
    UiCall call;
    call.target = &sink;
    call.method = "Pick";
    call.argument = UiCallArg::Int;
    call.intArgument = 3;
    button.onClick.push_back(call);
    std::vector<std::string> journal;
    button.OnClick().AddListener([&] { journal.push_back("click"); });
    // The probe sits on an object outside the canvas and stands in for the game, which runs its
    // own Update on the same touches.
    auto& probe = GameObject::Create("Game").AddComponent<TouchProbe>();
    probe.journal = &journal;
    const Vector2 centre{270, 480};

    Tap(centre);
    EXPECT_EQ(sink.calls, std::vector<std::string>{"Pick 3"});
    EXPECT_EQ(journal, (std::vector<std::string>{"click", "game sees release"}))
        << "the click comes before the game's Update of the same frame";
    EXPECT_EQ(probe.beganOverUi, std::vector<bool>{true}) << "the game is told to leave it";

    button.interactable = false;
    Tap(centre);
    EXPECT_EQ(sink.calls.size(), 1u) << "a button that is not interactable ignores the click";
    EXPECT_EQ(probe.beganOverUi, (std::vector<bool>{true, true})) << "but it still keeps the touch";
    EXPECT_EQ(image.Tint(), button.colors.disabledColor);

    button.interactable = true;
    // Pressing and releasing are split here so that the pressed tint can be read while the finger
    // is still down.
    ScriptedTouches::Press(centre);
    Frames(1);
    EXPECT_EQ(image.Tint(), button.colors.pressedColor);
    ScriptedTouches::MoveTo({10, 10}, 0, 0);
    ScriptedTouches::Release(0.1f);
    // The release is scripted 0.1 s ahead, which is 6 frames at 60 per second; ten frames leave
    // room for it and for the tint to return to normal.
    Frames(10);
    EXPECT_EQ(sink.calls.size(), 1u) << "released away from the button";
    EXPECT_EQ(image.Tint(), button.colors.normalColor);

    go.SetActive(false);
    Tap(centre);
    EXPECT_EQ(sink.calls.size(), 1u);
    // The third true comes from the press that slid off the button, since that press also began
    // over it. Only the last tap, made with the button inactive, adds false.
    EXPECT_EQ(probe.beganOverUi, (std::vector<bool>{true, true, true, false}))
        << "an inactive widget is not there: the touch is the game's";
}

TEST_F(UiTest, PointerOverAnswersPerFinger) {
    GameObject& panel = Widget("Panel", {0.5f, 0.5f}, {0, 0}, {200, 200});
    panel.AddComponent<UIImage>();
    // Anchored to the top edge and moved down 50, the label covers y 880 to 940, clear of the
    // panel, which ends at y 580. The second finger therefore has only the label under it.
    GameObject& label = Widget("Label", {0.5f, 1}, {0, -50}, {200, 60});
    label.AddComponent<Text>().raycastTarget = false;

    ScriptedTouches::Press({270, 480}, 0, 0);
    ScriptedTouches::Press({270, 910}, 0, 1); // on the label only
    Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1)) << "the label does not block rays";
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(2)) << "no such finger";

    // A press that began on the panel stays the UI's when the finger slides off.
    ScriptedTouches::MoveTo({10, 10}, 0, 0, 0);
    // The answer is settled where a press begins and kept for as long as the finger is down.
    // Finger 0 stays true off the panel and finger 1 becomes true once it is over it.
    Frames(2);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    // Over the panel now, but the press began over the game.
    ScriptedTouches::MoveTo({270, 470}, 0, 0, 1);
    Frames(2);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));

    ScriptedTouches::Release(0, 0);
    ScriptedTouches::Release(0, 1);
    Frames(3);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0)) << "lifted fingers are forgotten";
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
}

TEST_F(UiTest, HigherSortingOrderCanvasTakesTheTouch) {
    GameObject& front = GameObject::Create("Popup");
    front.AddComponent<RectTransform>();
    front.AddComponent<Canvas>().sortingOrder = 10;
    GameObject& cover = Widget("Cover", front.GetTransform(), {0.5f, 0.5f}, {0, 0}, {540, 960});
    auto& coverImage = cover.AddComponent<UIImage>();
    // Made after the popup, in the lower canvas: drawn and hit below it.
    Widget("Button", {0.5f, 0.5f}, {0, 0}, {200, 100}).AddComponent<UIImage>();
    EXPECT_EQ(EventSystem::Raycast({270, 480}), &coverImage);
    // The new order counts for the very next raycast, with no frame stepped in between.
    front.GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_NE(EventSystem::Raycast({270, 480}), &coverImage);
}

TEST_F(UiTest, CopiedPanelsCallTheirOwnCopies) {
    // A prefab-like panel whose button calls a component inside the panel.
    GameObject& panel = Widget("PunchSelectionScreen", {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto& sink = panel.AddComponent<ClickSink>();
    GameObject& go = Widget("Back", panel.GetTransform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    go.AddComponent<UIImage>();
    auto& button = go.AddComponent<Button>();
    UiCall call;
    // The target lies inside the panel that gets copied, so the copy's call has to point at the
    // copy's own ClickSink. If it kept the old target, the original's log would fill instead.
    call.target = &sink;
    call.method = "Hit";
    button.onClick.push_back(call);
    int codeClicks = 0;
    button.OnClick().AddListener([&] { ++codeClicks; });
    // The original and its copy occupy the same place. With the original switched off before
    // copying, only the copy can take the tap; the copy starts inactive too and has to be switched
    // on.
    panel.SetActive(false);

    GameObject& copy = Instantiate(panel, &canvasObject->GetTransform());
    copy.SetActive(true);
    Tap({270, 480});
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(copy.GetComponent<ClickSink>()->calls, std::vector<std::string>{"Hit"});
    EXPECT_EQ(codeClicks, 0) << "handlers added from code stay with the original";
}

TEST_F(UiTest, WidgetsLoadFromPrefabData) {
    const PrefabResult loaded = Prefabs::LoadText(R"({
      "name": "SettingsCanvas",
      "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 5}},
                     {"type": "ClickSink"}],
      "children": [{"name": "SoundOFF", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": {"x": 1, "y": 0},
            "anchorMax": {"x": 1, "y": 0}, "pivot": {"x": 1, "y": 0},
            "anchoredPosition": {"x": -10, "y": 10}, "sizeDelta": {"x": 80, "y": 60}}},
        {"type": "UIImage", "fields": {"sprite": "Speaker", "color": {"r": 1, "g": 0.5, "b": 0, "a": 0.5},
            "type": "Filled", "fillAmount": 0.25}},
        {"type": "Button", "fields": {"onClick": [
            {"target": ".#ClickSink", "method": "Pick", "argument": "Int", "intArgument": 4}]}}]}]
    })",
                                                  "settings.json");
    ASSERT_TRUE(loaded) << loaded.error;
    GameObject& hud = Instantiate(*loaded.root);
    Transform* button = hud.GetTransform().Find("SoundOFF");
    ASSERT_NE(button, nullptr);
    // Anchor and pivot are both the bottom right corner, so the right edge is at 540 - 10 = 530,
    // and 80 units of width put the left edge at 450.
    EXPECT_EQ(button->GetGameObject().GetComponent<RectTransform>()->ScreenRect(),
              (Rect{450, 10, 80, 60}));
    auto* image = button->GetGameObject().GetComponent<UIImage>();
    EXPECT_EQ(image->sprite, SpriteShape::Speaker);
    EXPECT_EQ(image->color, Color(1, 0.5f, 0, 0.5f));
    // This is the centre of the button, past the quarter of the image that is drawn (x 450 to
    // 470). Touches are tested against the whole rectangle and not the filled part.
    Tap({490, 40});
    // The button is on the child and the ClickSink on the root, so this also shows that the target
    // path in the data was resolved within the new instance.
    EXPECT_EQ(hud.GetComponent<ClickSink>()->calls, std::vector<std::string>{"Pick 4"});
}

TEST_F(UiTest, WholeNumberSliderRoundsClampsAndReportsChanges) {
    GameObject& go = Widget("AgeSlider", {0.5f, 0.5f}, {0, 0}, {400, 40});
    go.AddComponent<UIImage>();
    GameObject& fill = Widget("Fill", go.GetTransform(), {0, 0}, {0, 0}, {0, 0});
    auto& slider = go.AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 3;
    slider.wholeNumbers = true;
    slider.fillRect = fill.GetComponent<RectTransform>();
    auto& sink = canvasObject->AddComponent<ClickSink>();
    UiCall call;
    call.target = &sink;
    call.method = "Age"; // argument None: the new value is passed
    slider.onValueChanged.push_back(call);
    std::vector<float> seen;
    slider.OnValueChanged().AddListener([&](float v) { seen.push_back(v); });

    struct Case {
        float set, expected;
    };
    // Values are rounded and then held between 0 and 3. 2.49 rounds to 2, which the slider already
    // has, and 0.4 rounds to the 0 left by -2, so six calls produce four reports.
    const Case cases[] = {{1.4f, 1}, {1.6f, 2}, {2.49f, 2}, {7, 3}, {-2, 0}, {0.4f, 0}};
    for (const Case& c : cases) {
        slider.SetValue(c.set);
        EXPECT_EQ(slider.Value(), c.expected) << c.set;
    }
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 0})) << "only changes are reported";
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"Age 1", "Age 2", "Age 3", "Age 0"}));

    // Dragging: the slider spans x 70..470; 62% of the way is 1.86 -> 2.
    ScriptedTouches::Press({70 + 400 * 0.62f, 480});
    Frames(1);
    EXPECT_EQ(slider.Value(), 2);
    ScriptedTouches::MoveTo({1000, 480}, 0, 0);
    Frames(2);
    EXPECT_EQ(slider.Value(), 3) << "dragging past the end clamps";
    // The fill is driven through its right anchor, as a share of the range: value 3 of 3 gives 1,
    // the full width of the slider.
    EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 1);
}

TEST_F(UiTest, LevelLabelLaysOutCjkGlyphsInsideItsRectangle) {
    GameObject& go = Widget("LevelText", {0.5f, 1}, {0, -60}, {300, 80});
    auto& label = go.AddComponent<Text>();
    label.text = "关卡 12";
    label.fontSize = 48;
    UiResources& res = Ui().Resources();
    // A null font would leave nothing to lay out, so the test stops here and does not go on to
    // index an empty list.
    ASSERT_NE(res.Font(), nullptr);
    auto quads = res.LayoutText(label);
    ASSERT_EQ(quads.size(), 4u) << "four inked glyphs; the space has none";
    Rect r = go.GetComponent<RectTransform>()->ScreenRect();
    // The starting values lie far outside the screen, so the first glyph replaces both and the
    // loop ends with the extent of the whole text.
    float left = 1e9f, right = -1e9f;
    for (const auto& q : quads) {
        EXPECT_TRUE(r.Contains({q.rect.x, q.rect.y}) && r.Contains({q.rect.XMax(), q.rect.YMax()}));
        left = std::min(left, q.rect.x);
        right = std::max(right, q.rect.XMax());
    }
    EXPECT_NEAR((left + right) / 2, r.Center().x, 4) << "centred";
    // The first glyph is a real CJK outline: it has ink in the atlas.
    const UiAtlas& atlas = res.Atlas();
    float s = static_cast<float>(atlas.Size());
    int ink = 0;
    // Atlas coordinates run from 0 to 1, so they are multiplied by the atlas size to get pixels.
    // Counting those above 128 tells a drawn character from an empty cell.
    for (int y = static_cast<int>(quads[0].uv.v0 * s); y < static_cast<int>(quads[0].uv.v1 * s);
         ++y)
        for (int x = static_cast<int>(quads[0].uv.u0 * s); x < static_cast<int>(quads[0].uv.u1 * s);
             ++x)
            ink += atlas.At(x, y) > 128 ? 1 : 0;
    EXPECT_GT(ink, 100);

    // A missing font file is named in the error, with what to install.
    std::string error;
    EXPECT_EQ(UiFont::LoadFirst({"no/such/font.ttc"}, &error), nullptr);
    EXPECT_NE(error.find("no/such/font.ttc"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-wqy-microhei"), std::string::npos) << error;

    // Wrapping: in a narrow box the label breaks between its characters.
    go.GetComponent<RectTransform>()->sizeDelta = {60, 200};
    auto wrapped = res.LayoutText(label);
    ASSERT_EQ(wrapped.size(), 4u);
    EXPECT_GT(wrapped[0].rect.y, wrapped[1].rect.YMax() - 1) << "second character on a new line";
}

TEST_F(UiTest, AClosingMarkNeverStartsALineNorAnOpeningOneEndsIt) {
    GameObject& go = Widget("Body", {0.5f, 0.5f}, {0, 0}, {1000, 400});
    auto& label = go.AddComponent<Text>();
    label.fontSize = 40;
    label.alignment = TextAnchor::UpperLeft;
    UiResources& res = Ui().Resources();
    ASSERT_NE(res.Font(), nullptr);
    // Room for four characters and not five: four advances, measured
    // from one glyph's start to the fifth's on a line that does not wrap.
    label.text = "一二三四五";
    label.wrap = false;
    const auto line = res.LayoutText(label);
    ASSERT_EQ(line.size(), 5u);
    // The 2 extra units keep rounding from pushing the fourth character down, and are far too few
    // to let in a fifth.
    go.GetComponent<RectTransform>()->sizeDelta = {line[4].rect.x - line[0].rect.x + 2, 400};
    label.wrap = true;
    struct Case {
        const char* text;
        std::size_t firstLine; ///< glyphs on the first line
    };
    // In the second case four characters would fit, but the full stop would then start line two,
    // so the fourth goes down with it and three remain. In the last, the bracket is the fourth
    // character and would end the line, so it moves down as well.
    constexpr Case kCases[] = {
        {"一二三四五", 4},   // plain CJK fills the line
        {"一二三四。", 3},   // the full stop takes the last character with it
        {"一二三四，五", 3}, // so does a comma
        {"一二三（四", 3},   // an opening bracket goes down with what it opens
    };
    for (const Case& c : kCases) {
        label.text = c.text;
        const auto quads = res.LayoutText(label);
        ASSERT_GE(quads.size(), 5u) << c.text;
        // Glyphs on one line have tops at different heights, so a glyph counts as being on the
        // first line while its top is within half the font size, 20 units, of the first one's.
        std::size_t first = 0;
        while (first < quads.size() &&
               std::fabs(quads[first].rect.YMax() - quads[0].rect.YMax()) < label.fontSize * 0.5f)
            ++first;
        EXPECT_EQ(first, c.firstLine) << c.text;
    }
}

TEST_F(UiTest, AScreenFrameKeepsToTheSafeAreaAndClearOfTheAdvertsStrips) {
    GameObject& frame = Widget("Frame", {0.5f, 0.5f}, {0, 0}, {10, 10});
    // With this fit the rectangle comes from the screen, and the 10 by 10 size given above has no
    // effect.
    frame.GetComponent<RectTransform>()->fit = ScreenFit::UiArea;
    GameObject& button = Widget("Button", frame.GetTransform(), {0.5f, 0}, {0, 50}, {100, 100});
    struct Case {
        ScreenInsets safe;
        float topStrip, bottomStrip;
        Rect frame;
    };
    // Insets are listed top, bottom, left, right, and the strips are added to them. In the fifth
    // case x is 10 and the width 540 - 10 - 20 = 510; y is 37 and the height 960 - 37 - 52 - 90 =
    // 781. When the strips overlap, the bottom edge holds and the height stops at 0.
    constexpr Case kCases[] = {
        {{}, 0, 0, {0, 0, 540, 960}},
        {{}, 0, 75, {0, 75, 540, 885}},                // a bottom banner
        {{}, 90, 0, {0, 0, 540, 870}},                 // a top banner
        {{52, 37, 0, 0}, 0, 75, {0, 112, 540, 796}},   // above the home bar's banner
        {{52, 37, 10, 20}, 90, 0, {10, 37, 510, 781}}, // under the notch's banner
        {{}, 600, 600, {0, 600, 540, 0}},              // strips larger than the screen
    };
    for (const Case& c : kCases) {
        Screen::SetSafeAreaInsets(c.safe);
        Screen::SetAdStrips(c.topStrip, c.bottomStrip);
        const Rect r = frame.GetComponent<RectTransform>()->ScreenRect();
        EXPECT_EQ(r, c.frame) << c.topStrip << " " << c.bottomStrip << " " << c.safe.top;
        EXPECT_FLOAT_EQ(button.GetComponent<RectTransform>()->ScreenRect().y, c.frame.y)
            << "the frame's children move with it";
    }
    // Insets and strips are static screen state that TearDown does not touch, so they are cleared
    // here for the tests that follow.
    Screen::SetSafeAreaInsets({});
    Screen::SetAdStrips(0, 0);
}

TEST_F(UiTest, AFramesMarginsKeepRowsFreeInsideItsAreaAndNeverTurnItInsideOut) {
    GameObject& frame = Widget("Frame", {0.5f, 0.5f}, {0, 0}, {10, 10});
    RectTransform& rt = *frame.GetComponent<RectTransform>();
    rt.fit = ScreenFit::UiArea;
    rt.fitMarginBottom = 150;
    rt.fitMarginTop = 170;
    struct Case {
        float topStrip, bottomStrip;
        Rect frame;
    };
    // Margins come on top of the strips. With a 75 unit bottom strip, y is 75 + 150 = 225 and the
    // height 960 - 225 - 170 = 565. In the last case the bottom edge at 500 is above the top one
    // at 440, so the height is 0 and not -60.
    constexpr Case kCases[] = {
        {0, 0, {0, 150, 540, 640}},
        {0, 75, {0, 225, 540, 565}},  // above a bottom banner and the row
        {90, 0, {0, 150, 540, 550}},  // below a top banner and the row
        {350, 350, {0, 500, 540, 0}}, // rows larger than what is left
    };
    for (const Case& c : kCases) {
        Screen::SetAdStrips(c.topStrip, c.bottomStrip);
        EXPECT_EQ(rt.ScreenRect(), c.frame) << c.topStrip << " " << c.bottomStrip;
    }
    Screen::SetAdStrips(0, 0);
}

TEST_F(UiTest, ACanvasExpandsAlongTheLongerSideAndNeverGetsNarrower) {
    struct Case {
        int width, height;
        Vector2 units; ///< the canvas in layout units
    };
    // The scale is the smaller of width / 540 and height / 960, so neither side drops below its
    // design size. For 443 by 960 it is 443 / 540 = 0.82, and 960 / 0.82 gives 1170 units of
    // height.
    constexpr Case kCases[] = {
        {540, 960, {540, 960}},  {1080, 1920, {540, 960}}, // 16:9 at any size
        {443, 960, {540, 1170}}, {411, 960, {540, 1261}},  // 19.5:9 and 21:9: taller
        {720, 960, {720, 960}},                            // 4:3: wider
        {960, 540, {1707, 960}},                           // sideways
    };
    for (const Case& c : kCases) {
        Screen::SetSize(c.width, c.height);
        const Vector2 size = canvasObject->GetComponent<RectTransform>()->Size();
        EXPECT_NEAR(size.x, c.units.x, 1) << c.width << "x" << c.height;
        EXPECT_NEAR(size.y, c.units.y, 1) << c.width << "x" << c.height;
    }
}

TEST_F(UiTest, BestFitLabelsShrinkToStayOnOneLineInsideTheirRectangle) {
    GameObject& go = Widget("LevelText", {0.5f, 1}, {0, -60}, {176, 76});
    auto& label = go.AddComponent<Text>();
    label.fontSize = 44;
    label.bestFit = true;
    UiResources& res = Ui().Resources();
    ASSERT_NE(res.Font(), nullptr);
    const Rect r = go.GetComponent<RectTransform>()->ScreenRect();
    // The tallest glyph stands in for the font size actually used, which the layout does not hand
    // back directly.
    auto height = [](const std::vector<UiResources::GlyphQuad>& quads) {
        float h = 0;
        for (const auto& q : quads)
            h = std::max(h, q.rect.height);
        return h;
    };
    label.text = "关卡 1";
    const float fullSize = height(res.LayoutText(label));
    for (const char* text : {"关卡 100000", "关卡 1234567", "关卡 2147483647"}) {
        label.text = text;
        const auto quads = res.LayoutText(label);
        ASSERT_FALSE(quads.empty()) << text;
        float bottom = 1e9f, top = -1e9f;
        for (const auto& q : quads) {
            EXPECT_TRUE(r.Contains({q.rect.x, q.rect.y}) &&
                        r.Contains({q.rect.XMax(), q.rect.YMax()}))
                << text << ": a glyph outside the rectangle";
            bottom = std::min(bottom, q.rect.y);
            top = std::max(top, q.rect.YMax());
        }
        // A second line would add roughly another line's height to this span, so staying under one
        // and a half glyph heights means the text was shrunk and not wrapped.
        EXPECT_LT(top - bottom, fullSize * 1.5f) << text << ": one line";
        EXPECT_LT(height(quads), fullSize) << text << ": smaller";
    }
    label.text = "关卡 12";
    // The same label was shrunk just before, so this shows that each layout starts again from
    // fontSize and does not keep the smaller size.
    EXPECT_FLOAT_EQ(height(res.LayoutText(label)), fullSize) << "what fits keeps its size";
}

TEST_F(UiTest, FilledImageIsCutAtItsFillAmount) {
    GameObject& go = Widget("LoadingBar", {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto& bar = go.AddComponent<UIImage>();
    bar.sprite = SpriteShape::RoundedRectangle;
    bar.type = ImageType::Filled;
    struct Case {
        float fill, right;
    };
    // The bar spans x 70 to 470, so a fill of 0.25 ends at 70 + 0.25 * 400 = 170.
    for (const Case& c : {Case{0.25f, 170}, Case{1, 470}, Case{0, 70}}) {
        bar.fillAmount = c.fill;
        UiDrawList list;
        Ui().BuildDrawList(list);
        // Starting at the bar's left edge lets a fill of 0 pass even when nothing at all is drawn.
        float right = 70;
        for (const UiVertex& v : list.vertices)
            right = std::max(right, v.x);
        EXPECT_FLOAT_EQ(right, c.right) << c.fill;
    }
}

TEST_F(UiTest, TweensFadeAndSlideWidgetsAndDieWithThem) {
    GameObject& go = Widget("Toast", {0.5f, 0}, {0, -100}, {300, 60});
    auto& image = go.AddComponent<UIImage>();
    image.color = Color(1, 0, 0, 0);
    auto* rt = go.GetComponent<RectTransform>();
    UiTweens::ToAlpha(image, 1, 1).SetEase(Ease::Linear);
    UiTweens::ToAnchorPosY(*rt, 100, 1).SetEase(Ease::Linear);
    // Only this handle is kept, to ask later whether the tween still runs. It lasts 1 s and about
    // 0.53 s have passed by then, so it can be inactive only because its widget went.
    Tween fill = UiTweens::ToFillAmount(image, 0, 1);
    Frames(30);
    // Thirty frames are half of the one second, and with linear easing each value is halfway:
    // alpha at 0.5 and y midway between -100 and 100. The tolerances allow for a frame of
    // difference.
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
    EXPECT_EQ(image.color.r, 1) << "a fade leaves the colour alone";
    EXPECT_NEAR(rt->anchoredPosition.y, 0, 4);
    EXPECT_EQ(rt->anchoredPosition.x, 0);
    // The pivot is the centre of a 60 unit high widget, so y 0 on the bottom anchor puts the lower
    // edge at -30.
    EXPECT_NEAR(rt->ScreenRect().y, -30, 4) << "the layout follows the tween";
    Destroy(go);
    Frames(2);
    EXPECT_FALSE(fill.IsActive()) << "the tween dies with its widget";
}

} // namespace
} // namespace ka
